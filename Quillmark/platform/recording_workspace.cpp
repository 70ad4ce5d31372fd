/*
 * Logs each path and address it is given. Then it either answers at once with the answer field or
 * parks the completion, until answerRunning ends every parked one.
 */
#include "Quillmark/platform/recording_workspace.hpp"

#include <utility>

namespace quillmark::platform {

void RecordingWorkspace::revealFile(const std::string& path, Done done) {
    revealedFiles_.push_back(path);
    answerOrKeep(std::move(done));
}

void RecordingWorkspace::openUrl(const std::string& url, Done done) {
    openedUrls_.push_back(url);
    answerOrKeep(std::move(done));
}

void RecordingWorkspace::answerOrKeep(Done done) {
    if (keepsRequestsRunning) {
        running_.push_back(std::move(done));
    } else if (done) {
        done(answer);
    }
}

void RecordingWorkspace::answerRunning(const Outcome& outcome) {
    // Moving the list out first lets a completion start a new request that parks in a fresh list.
    std::vector<Done> ending = std::move(running_);
    running_.clear();
    for (Done& done : ending) {
        if (done) done(outcome);
    }
}

}  // namespace quillmark::platform
