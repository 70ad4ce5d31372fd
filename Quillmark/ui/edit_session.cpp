/*
 * Implements EditSession; definitions exist only for the four value types instantiated at the end.
 * begin records the value from read_. end asks step_ for a Step and hands the start value, the
 * current value and the setter to the project manager's registerUndoableChange. The bridge's
 * loaded signal restarts an edit under way from the loaded value, then calls the control's load
 * handler.
 */
#include "Quillmark/ui/edit_session.hpp"

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::ui {

template <typename Value>
EditSession<Value>::EditSession(ProjectManagerBridge& projectManager, std::function<Value()> read,
                                StepSource step, QObject* parent)
    : QObject(parent),
      projectManager_(projectManager),
      read_(std::move(read)),
      step_(std::move(step)) {
    connect(&projectManager_, &ProjectManagerBridge::loaded, this, [this] {
        restart();
        if (loadHandler_) {
            loadHandler_();
        }
    });
}

// Delegates: the binding's getter reads the value, and always() files the same named step, writing
// through the binding's setter.
template <typename Value>
EditSession<Value>::EditSession(ProjectManagerBridge& projectManager, Binding<Value> value,
                                std::string actionName, QObject* parent)
    : EditSession(projectManager, value.get, always(std::move(actionName), value.set), parent) {}

template <typename Value>
void EditSession<Value>::begin() {
    editing_ = true;
    startValue_ = read_();
}

template <typename Value>
void EditSession<Value>::end() {
    // An end without a begin, or a second end, files nothing.
    if (!editing_) {
        return;
    }
    editing_ = false;
    // A StepSource that returns none ends the edit without filing a step.
    if (const std::optional<Step> step = step_()) {
        projectManager_.manager().registerUndoableChange(step->actionName, startValue_, read_(),
                                                         step->setter);
    }
}

template <typename Value>
void EditSession<Value>::setEditing(bool editing) {
    if (editing) {
        begin();
    } else {
        end();
    }
}

template <typename Value>
void EditSession<Value>::restart() {
    // Outside an edit the start value is left as it is; the next begin reads it afresh anyway.
    if (editing_) {
        startValue_ = read_();
    }
}

template class EditSession<std::string>;
template class EditSession<std::optional<std::string>>;
template class EditSession<double>;
template class EditSession<std::int64_t>;

}  // namespace quillmark::ui
