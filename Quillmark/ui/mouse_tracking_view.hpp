// A host for drawn content that takes the raw presses, drags and releases of the left, right and
// middle buttons itself and reports them, in its own coordinates (origin top left, y down), to
// three callbacks. The hosted content never sees these events.
#pragma once

#include <QPointF>
#include <QWidget>
#include <functional>

namespace quillmark::ui {

// The button of a press: left the primary, right the secondary, middle any other button.
enum class MouseButton { left, right, middle };

class MouseTrackingView : public QWidget {
    Q_OBJECT

  public:
    struct Callbacks {
        std::function<void(QPointF location, MouseButton button)> onMouseDown;
        std::function<void(QPointF location)> onMouseDragged;
        std::function<void()> onMouseUp;
    };

    // Takes ownership of content, which fills the view.
    MouseTrackingView(Callbacks callbacks, QWidget* content, QWidget* parent = nullptr);

    // The owner was re-evaluated: events from now on reach these callbacks.
    void setCallbacks(Callbacks callbacks);
    // Replaces the hosted content (the old one is deleted); the same widget again changes nothing.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    static MouseButton buttonOf(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void handleMouseDown(QMouseEvent* event);

    Callbacks callbacks_;
    QWidget* content_ = nullptr;
};

}  // namespace quillmark::ui
