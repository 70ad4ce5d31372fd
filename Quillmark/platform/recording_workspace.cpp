#include "Quillmark/platform/recording_workspace.hpp"

namespace quillmark::platform {

void RecordingWorkspace::revealFile(const std::string& path, std::function<void()> notShown) {
    revealedFiles_.push_back(path);
    if (revealFails && notShown) {
        notShown();
    }
}

bool RecordingWorkspace::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    return true;
}

}  // namespace quillmark::platform
