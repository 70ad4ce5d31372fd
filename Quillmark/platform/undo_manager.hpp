#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quillmark::platform {

// Document undo history: named steps and groups; a step registered while undoing becomes the redo
// step, one registered while redoing becomes the undo step again. Main thread only.
class UndoManager {
  public:
    using Action = std::function<void()>;
    enum class Event { registered, undone, redone, cleared };
    using Observer = std::function<void(Event)>;

    UndoManager() = default;
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Adds a step owned by target. Outside undo/redo it goes onto the undo stack (into the open
    // group, or as a group of its own) and empties the redo stack; while undoing it goes onto the
    // redo stack, while redoing onto the undo stack.
    void registerUndo(const void* target, Action action);

    // Names the open group, or the most recent step when no group is open.
    void setActionName(std::string name);

    // Nested groups fold into the outermost one, which undoes as one step with one name.
    // A group that ends up with no step is dropped.
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return openLevel_; }

    bool canUndo() const;
    bool canRedo() const;
    std::string undoActionName() const;  // empty when nothing to undo
    std::string redoActionName() const;  // empty when nothing to redo
    // How many steps Undo can take back now (an open group with a step counts as one).
    std::size_t undoDepth() const;

    // Close any open group, then run the top group's actions, newest first. Nothing happens when
    // there is nothing to do or an undo or redo is already running.
    void undo();
    void redo();

    bool isUndoing() const { return state_ == State::undoing; }
    bool isRedoing() const { return state_ == State::redoing; }

    void removeAllActions();
    // Removes every step owned by target; groups left empty disappear.
    void removeAllActions(const void* target);

    // Observers hear each top-level registration, each finished undo or redo and each clearing.
    std::size_t addObserver(Observer observer);
    void removeObserver(std::size_t id);

  private:
    struct Step {
        const void* target;
        Action action;
    };
    struct Group {
        std::vector<Step> steps;
        std::string name;
    };
    enum class State { idle, undoing, redoing };

    void runTopGroup(std::vector<Group>& from, std::vector<Group>& to, State state, Event event);
    void closeAllGroups();
    void notify(Event event);

    std::vector<Group> undoStack_;
    std::vector<Group> redoStack_;
    Group openGroup_;
    int openLevel_ = 0;
    State state_ = State::idle;
    Group* collecting_ = nullptr;  // the inverse group being built by a running undo or redo
    bool clearedWhileRunning_ = false;
    std::map<std::size_t, Observer> observers_;
    std::size_t nextObserverId_ = 1;
};

}  // namespace quillmark::platform
