#include "Quillmark/ui/slider_edit_tracker.hpp"

#include <QMouseEvent>
#include <QSlider>

namespace quillmark::ui {

SliderEditTracker::SliderEditTracker(QSlider* slider, std::function<void(bool)> editingChanged)
    : QObject(slider), editingChanged_(std::move(editingChanged)) {
    // Reachable with Tab, and a click gives it the focus, so the arrow keys then move it.
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->installEventFilter(this);
    // A drag that the slider reports without a mouse press of ours (accessibility, tests).
    connect(slider, &QSlider::sliderPressed, this, [this] {
        if (!pressed_ && !dragging_) {
            endStep();
            dragging_ = true;
            editingChanged_(true);
        }
    });
    connect(slider, &QSlider::sliderReleased, this, [this] {
        if (dragging_) {
            dragging_ = false;
            editingChanged_(false);
        }
    });
}

void SliderEditTracker::endStep() {
    if (stepPending_) {
        stepPending_ = false;
        editingChanged_(false);
    }
}

bool SliderEditTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!pressed_ && !dragging_) {
                endStep();
                pressed_ = true;
                editingChanged_(true);
            }
            break;
        case QEvent::MouseButtonRelease:
            // The slider moves no further on a release; the edit ends when the last button is up.
            if (pressed_ && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                pressed_ = false;
                editingChanged_(false);
            }
            break;
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (!pressed_ && !dragging_ && !stepPending_) {
                stepPending_ = true;
                editingChanged_(true);
                QMetaObject::invokeMethod(
                    this, [this] { endStep(); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::Hide:
            // A slider hidden under the pointer gets no release.
            if (pressed_) {
                pressed_ = false;
                editingChanged_(false);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillmark::ui
