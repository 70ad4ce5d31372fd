// One edit of a control as one named undo step: begin keeps the value the edit starts with, end
// files the step from it to the value at the end (none when they are equal). A load ends the edit
// under way without a step; an edit still under way then restarts from the loaded value.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Quillmark/ui/binding.hpp"

namespace quillmark::ui {

class ProjectManagerBridge;

template <typename Value>
class EditSession : public QObject {
  public:
    // What an ending edit files: the step's name, and what its undo and redo call.
    struct Step {
        std::string actionName;
        std::function<void(Value)> setter;
    };
    // The step as the edit ends, or none when there is nothing to file it for.
    using StepSource = std::function<std::optional<Step>()>;
    // The same step at the end of every edit.
    static StepSource always(std::string actionName, std::function<void(Value)> setter) {
        return [step = Step{std::move(actionName), std::move(setter)}] {
            return std::optional<Step>(step);
        };
    }

    EditSession(ProjectManagerBridge& projectManager, std::function<Value()> read, StepSource step,
                QObject* parent);
    // The step is named actionName and writes through the binding.
    EditSession(ProjectManagerBridge& projectManager, Binding<Value> value, std::string actionName,
                QObject* parent);

    void begin();
    void end();
    // Begins the edit when the flag a tracker reports is true, ends it when it is false.
    void setEditing(bool editing);
    // The edit under way goes on from the value as it stands now, with no step for what went on.
    void restart();
    bool isEditing() const { return editing_; }
    // The value the edit under way started (or restarted) with.
    const Value& startValue() const { return startValue_; }

    // What the control does on a load, once the session has restarted.
    void setLoadHandler(std::function<void()> handler) { loadHandler_ = std::move(handler); }

  private:
    ProjectManagerBridge& projectManager_;
    std::function<Value()> read_;
    StepSource step_;
    std::function<void()> loadHandler_;
    Value startValue_{};
    bool editing_ = false;
};

extern template class EditSession<std::string>;
extern template class EditSession<std::optional<std::string>>;
extern template class EditSession<double>;
extern template class EditSession<std::int64_t>;

}  // namespace quillmark::ui
