#pragma once

#include <string>
#include <vector>

#include "Quillmark/platform/workspace.hpp"

namespace quillmark::platform {

// A workspace for tests: records each request and reports success, or for revealing, when told,
// that nothing could show the file.
class RecordingWorkspace : public Workspace {
  public:
    void revealFile(const std::string& path, std::function<void()> notShown) override;
    bool revealFails = false;
    bool openUrl(const std::string& url) override;

    const std::vector<std::string>& revealedFiles() const { return revealedFiles_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  private:
    std::vector<std::string> revealedFiles_;
    std::vector<std::string> openedUrls_;
};

}  // namespace quillmark::platform
