#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Quillmark/platform/dialogs.hpp"

namespace quillmark::platform {

// Dialogs for tests. Every request is recorded. A request is answered at once (inside the show
// call) from the queued answers of its kind; with none queued it waits until the test answers it.
class ScriptedDialogs : public Dialogs {
  public:
    void showOpenPanel(OpenPanelRequest request, OpenCompletion completion) override;
    void showSavePanel(SavePanelRequest request, SaveCompletion completion) override;
    void showAlert(AlertRequest request, AlertCompletion completion) override;

    // Answers queued ahead; nullopt cancels the panel.
    void queueOpenAnswer(std::optional<std::vector<std::string>> paths);
    void queueSaveAnswer(std::optional<SavePanelResult> result);
    void queueAlertAnswer(int buttonIndex);

    // Answer the oldest waiting request of each kind; false when none waits.
    bool answerOpen(std::optional<std::vector<std::string>> paths);
    bool answerSave(std::optional<SavePanelResult> result);
    bool answerAlert(int buttonIndex);

    // Everything asked for so far, in order.
    const std::vector<OpenPanelRequest>& openRequests() const { return openRequests_; }
    const std::vector<SavePanelRequest>& saveRequests() const { return saveRequests_; }
    const std::vector<AlertRequest>& alertRequests() const { return alertRequests_; }
    std::size_t waitingCount() const;

  private:
    std::vector<OpenPanelRequest> openRequests_;
    std::vector<SavePanelRequest> saveRequests_;
    std::vector<AlertRequest> alertRequests_;
    std::deque<std::optional<std::vector<std::string>>> openAnswers_;
    std::deque<std::optional<SavePanelResult>> saveAnswers_;
    std::deque<int> alertAnswers_;
    std::deque<OpenCompletion> waitingOpen_;
    std::deque<SaveCompletion> waitingSave_;
    std::deque<AlertCompletion> waitingAlert_;
};

}  // namespace quillmark::platform
