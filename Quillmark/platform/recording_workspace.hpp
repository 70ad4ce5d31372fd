#pragma once

#include <string>
#include <vector>

#include "Quillmark/platform/workspace.hpp"

namespace quillmark::platform {

// A workspace for tests: records each request and reports success.
class RecordingWorkspace : public Workspace {
  public:
    bool revealFile(const std::string& path) override;
    bool openUrl(const std::string& url) override;

    const std::vector<std::string>& revealedFiles() const { return revealedFiles_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  private:
    std::vector<std::string> revealedFiles_;
    std::vector<std::string> openedUrls_;
};

}  // namespace quillmark::platform
