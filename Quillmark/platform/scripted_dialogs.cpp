/*
 * Test dialogs built on two templates. answerOrWait gives a show call the oldest queued answer of
 * its kind, or else parks the completion. answerWaiting later hands an answer to the oldest parked
 * completion. Each kind has its own request log, answer queue and waiting queue, so answers never
 * cross kinds.
 */
#include "Quillmark/platform/scripted_dialogs.hpp"

#include <utility>

namespace quillmark::platform {

namespace {

// Hands the oldest queued answer to completion, or parks completion until the test answers.
template <typename Answer, typename Completion>
void answerOrWait(std::deque<Answer>& answers, std::deque<Completion>& waiting,
                  Completion completion) {
    // With answers queued, the completion runs inside the show call, before it returns.
    if (answers.empty()) {
        waiting.push_back(std::move(completion));
        return;
    }
    // The answer is popped before the completion runs. A completion that opens another dialog of
    // the same kind therefore gets the next answer, not this one again.
    Answer answer = std::move(answers.front());
    answers.pop_front();
    completion(std::move(answer));
}

template <typename Answer, typename Completion>
bool answerWaiting(std::deque<Completion>& waiting, Answer answer) {
    if (waiting.empty()) return false;
    // The completion leaves the queue before it runs, so it may park a new request of its kind
    // without being answered twice.
    Completion completion = std::move(waiting.front());
    waiting.pop_front();
    completion(std::move(answer));
    return true;
}

}  // namespace

void ScriptedDialogs::showOpenPanel(OpenPanelRequest request, OpenCompletion completion) {
    openRequests_.push_back(std::move(request));
    answerOrWait(openAnswers_, waitingOpen_, std::move(completion));
}

void ScriptedDialogs::showSavePanel(SavePanelRequest request, SaveCompletion completion) {
    saveRequests_.push_back(std::move(request));
    answerOrWait(saveAnswers_, waitingSave_, std::move(completion));
}

void ScriptedDialogs::showAlert(AlertRequest request, AlertCompletion completion) {
    alertRequests_.push_back(std::move(request));
    answerOrWait(alertAnswers_, waitingAlert_, std::move(completion));
}

void ScriptedDialogs::queueOpenAnswer(std::optional<std::vector<std::string>> paths) {
    openAnswers_.push_back(std::move(paths));
}

void ScriptedDialogs::queueSaveAnswer(std::optional<SavePanelResult> result) {
    saveAnswers_.push_back(std::move(result));
}

void ScriptedDialogs::queueAlertAnswer(int buttonIndex) {
    alertAnswers_.push_back(buttonIndex);
}

bool ScriptedDialogs::answerOpen(std::optional<std::vector<std::string>> paths) {
    return answerWaiting(waitingOpen_, std::move(paths));
}

bool ScriptedDialogs::answerSave(std::optional<SavePanelResult> result) {
    return answerWaiting(waitingSave_, std::move(result));
}

bool ScriptedDialogs::answerAlert(int buttonIndex) {
    return answerWaiting(waitingAlert_, buttonIndex);
}

std::size_t ScriptedDialogs::waitingCount() const {
    // Counts parked completions only; queued answers not yet used are not included.
    return waitingOpen_.size() + waitingSave_.size() + waitingAlert_.size();
}

}  // namespace quillmark::platform
