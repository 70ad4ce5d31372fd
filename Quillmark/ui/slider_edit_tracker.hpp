// Turns what the user does to a slider into edits, each reported as begun and ended: one mouse
// press to its release is one edit, whatever the slider does meanwhile (a drag, a jump to a
// middle click, page steps repeated while the groove is held); a key or a wheel turn outside a
// press is an edit of its own. It also lets a click give the slider the keyboard focus.
#pragma once

#include <QObject>
#include <functional>

class QSlider;

namespace quillmark::ui {

class SliderEditTracker : public QObject {
  public:
    // editingChanged(true) comes before the slider moves, editingChanged(false) after.
    SliderEditTracker(QSlider* slider, std::function<void(bool editing)> editingChanged);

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
