/*
 * Keeps an undo stack and a redo stack of named groups of steps, each step an action tagged with a
 * target pointer. When idle, a step joins the open group while grouping is nested, else forms its
 * own group, and any such step clears redo. undo and redo close open groups and pop the top group.
 * Its steps run newest first while what they register is collected into an inverse group, pushed
 * onto the other stack. Observers hear each change.
 */
#include "Quillmark/platform/undo_manager.hpp"

#include <algorithm>
#include <utility>

namespace quillmark::platform {

void UndoManager::registerUndo(const void* target, Action action) {
    Step step{target, std::move(action)};
    // During undo or redo, steps go into the inverse being built: redo is not cleared and no event
    // is sent.
    if (state_ != State::idle) {
        collecting_->steps.push_back(std::move(step));
        return;
    }
    if (openLevel_ > 0) {
        openGroup_.steps.push_back(std::move(step));
    } else {
        // Outside grouping each registration is a group of its own, unnamed until setActionName.
        undoStack_.push_back(Group{{}, {}});
        undoStack_.back().steps.push_back(std::move(step));
    }
    redoStack_.clear();
    notify(Event::registered);
}

void UndoManager::setActionName(std::string name) {
    if (state_ != State::idle) {
        collecting_->name = std::move(name);
    } else if (openLevel_ > 0) {
        openGroup_.name = std::move(name);
    } else if (!undoStack_.empty()) {
        undoStack_.back().name = std::move(name);
    }
}

void UndoManager::beginUndoGrouping() {
    // While an undo or redo runs, everything it registers already forms one group.
    if (state_ != State::idle) return;
    // Nested begins only count, and the group starts fresh at the outermost one: begin, begin,
    // register A, end, register B, end gives one group {A, B}.
    if (openLevel_++ == 0) openGroup_ = Group{};
}

void UndoManager::endUndoGrouping() {
    if (state_ != State::idle || openLevel_ == 0) return;
    if (--openLevel_ > 0) return;
    // An outermost end with no registrations leaves the stacks as they were.
    if (!openGroup_.steps.empty()) undoStack_.push_back(std::move(openGroup_));
    openGroup_ = Group{};
}

void UndoManager::closeAllGroups() {
    if (openLevel_ == 0) return;
    // Forcing the level to 1 lets a single endUndoGrouping commit the open group however deep the
    // nesting was.
    openLevel_ = 1;
    endUndoGrouping();
}

bool UndoManager::canUndo() const {
    // An open group counts as undoable, since undo closes it before running.
    return !undoStack_.empty() || !openGroup_.steps.empty();
}

bool UndoManager::canRedo() const {
    return !redoStack_.empty();
}

std::size_t UndoManager::undoDepth() const {
    return undoStack_.size() + (openGroup_.steps.empty() ? 0 : 1);
}

std::string UndoManager::undoActionName() const {
    if (!openGroup_.steps.empty()) return openGroup_.name;
    return undoStack_.empty() ? std::string() : undoStack_.back().name;
}

std::string UndoManager::redoActionName() const {
    return redoStack_.empty() ? std::string() : redoStack_.back().name;
}

void UndoManager::undo() {
    if (state_ != State::idle) return;
    closeAllGroups();
    runTopGroup(undoStack_, redoStack_, State::undoing, Event::undone);
}

void UndoManager::redo() {
    if (state_ != State::idle) return;
    closeAllGroups();
    runTopGroup(redoStack_, undoStack_, State::redoing, Event::redone);
}

void UndoManager::runTopGroup(std::vector<Group>& from, std::vector<Group>& to, State state,
                              Event event) {
    if (from.empty()) return;
    Group group = std::move(from.back());
    from.pop_back();

    Group inverse;
    collecting_ = &inverse;
    state_ = state;
    clearedWhileRunning_ = false;
    // Restores idle state even if an action throws out of the loop.
    struct Reset {
        UndoManager* manager;
        ~Reset() {
            manager->state_ = State::idle;
            manager->collecting_ = nullptr;
        }
    } reset{this};
    // Steps run newest first: group {A, B} runs B then A, and if these register B' and A', the
    // inverse {B', A'} later runs A' then B'.
    for (auto step = group.steps.rbegin(); step != group.steps.rend(); ++step) step->action();

    // The inverse of a group is one group under the same name; an empty one is not kept.
    inverse.name = group.name;
    // clearedWhileRunning_ is set when an action calls removeAllActions(), so that clear also
    // discards the inverse.
    if (!inverse.steps.empty() && !clearedWhileRunning_) to.push_back(std::move(inverse));
    state_ = State::idle;
    collecting_ = nullptr;
    notify(event);
}

void UndoManager::removeAllActions() {
    undoStack_.clear();
    redoStack_.clear();
    openGroup_.steps.clear();
    // Empties the inverse being collected too, so nothing registered before the clear survives the
    // current run.
    if (collecting_ != nullptr) collecting_->steps.clear();
    clearedWhileRunning_ = state_ != State::idle;
    notify(Event::cleared);
}

void UndoManager::removeAllActions(const void* target) {
    auto strip = [target](Group& group) {
        std::erase_if(group.steps, [target](const Step& step) { return step.target == target; });
    };
    auto stripStack = [&strip](std::vector<Group>& stack) {
        for (Group& group : stack) strip(group);
        std::erase_if(stack, [](const Group& group) { return group.steps.empty(); });
    };
    // Groups left empty by stripping are erased, so undoDepth and canUndo do not count them.
    stripStack(undoStack_);
    stripStack(redoStack_);
    strip(openGroup_);
    // Unlike the full clear, this keeps an inverse that still holds other targets' steps.
    if (collecting_ != nullptr) strip(*collecting_);
    notify(Event::cleared);
}

std::size_t UndoManager::addObserver(Observer observer) {
    // Ids only increase, so a removed observer's id is not handed out again.
    std::size_t id = nextObserverId_++;
    observers_.emplace(id, std::move(observer));
    return id;
}

void UndoManager::removeObserver(std::size_t id) {
    observers_.erase(id);
}

void UndoManager::notify(Event event) {
    // A copy, so an observer may add or remove observers.
    auto observers = observers_;
    // Because of the copy, an observer removed during this loop still receives this event.
    for (auto& [id, observer] : observers) observer(event);
}

}  // namespace quillmark::platform
