// Turns what the user does to a slider into edits, each reported as begun and ended: one mouse
// press to its release is one edit, whatever the slider does meanwhile (a drag, a jump to a
// middle click, page steps repeated while the groove is held); a key or a wheel turn outside a
// press is an edit of its own. It also keeps a click from taking the keyboard focus. A load ends
// the edit under way without a step, and a press still held begins a new edit from the loaded
// value.
#pragma once

#include <QObject>
#include <functional>

class QSlider;

namespace quillmark::ui {

class ProjectManagerBridge;

class SliderEditTracker : public QObject {
  public:
    // editingChanged(true) comes before the slider moves, editingChanged(false) after; after a
    // load in the middle of an edit, editingChanged(true) comes again.
    SliderEditTracker(QSlider* slider, ProjectManagerBridge& projectManager,
                      std::function<void(bool editing)> editingChanged);

    bool isEditing() const { return pressed_ || dragging_ || stepPending_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void endStep();

    std::function<void(bool)> editingChanged_;
    bool pressed_ = false;      // a mouse button is down on the slider
    bool dragging_ = false;     // a drag the slider reported without such a press
    bool stepPending_ = false;  // a key or wheel edit, ended on the next turn of the event loop
};

}  // namespace quillmark::ui
