#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Quillmark/platform/workspace.hpp"

namespace quillmark::platform {

// A workspace for tests: records each request and ends it at once with answer, or, while
// keepsRequestsRunning, keeps it running until the test ends it, as a slow opener would.
class RecordingWorkspace : public Workspace {
  public:
    void revealFile(const std::string& path, Done done) override;
    void openUrl(const std::string& url, Done done) override;

    Outcome answer = Outcome::taken();
    bool keepsRequestsRunning = false;
    // Ends every running request with this outcome.
    void answerRunning(const Outcome& outcome);
    std::size_t running() const { return running_.size(); }

    const std::vector<std::string>& revealedFiles() const { return revealedFiles_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  private:
    void answerOrKeep(Done done);

    std::vector<std::string> revealedFiles_;
    std::vector<std::string> openedUrls_;
    std::vector<Done> running_;
};

}  // namespace quillmark::platform
