#include "Quillmark/platform/recording_workspace.hpp"

namespace quillmark::platform {

bool RecordingWorkspace::revealFile(const std::string& path) {
    revealedFiles_.push_back(path);
    return true;
}

bool RecordingWorkspace::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    return true;
}

}  // namespace quillmark::platform
