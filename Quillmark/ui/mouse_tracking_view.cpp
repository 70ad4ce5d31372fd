/*
 * A QWidget keeps one content widget in a zero-margin layout and makes that content transparent to
 * the mouse, so all presses, moves and releases arrive here. Each press, double click, move with a
 * button down and release is accepted and forwarded to the matching callback from callbacks_.
 */
#include "Quillmark/ui/mouse_tracking_view.hpp"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace quillmark::ui {

MouseTrackingView::MouseTrackingView(Callbacks callbacks, QWidget* content, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCursor(Qt::OpenHandCursor);
    // A right press would otherwise also ask this view's parents for a context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setContent(content);
}

void MouseTrackingView::setCallbacks(Callbacks callbacks) {
    callbacks_ = std::move(callbacks);
}

void MouseTrackingView::setContent(QWidget* content) {
    if (content == content_) {
        return;
    }
    if (content_) {
        layout()->removeWidget(content_);
        // The old content is owned and deleted here, so callers must not keep using it.
        delete content_;
    }
    content_ = content;
    if (content_) {
        content_->setParent(this);
        // The content lets mouse events fall through, so this view receives them.
        content_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(content_);
        content_->show();
    }
}

MouseButton MouseTrackingView::buttonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::left;
        case Qt::RightButton:
            return MouseButton::right;
        default:
            // Every button other than left and right, such as back or forward, is reported as
            // middle.
            return MouseButton::middle;
    }
}

void MouseTrackingView::handleMouseDown(QMouseEvent* event) {
    // Accepting the event keeps it from reaching the parent widgets.
    event->accept();
    // A copy: the callback may hand this view new callbacks while it runs.
    if (auto onMouseDown = callbacks_.onMouseDown) {
        onMouseDown(event->position(), buttonOf(event->button()));
    }
}

void MouseTrackingView::mousePressEvent(QMouseEvent* event) {
    handleMouseDown(event);
}

// A second click in quick succession is a press like any other.
void MouseTrackingView::mouseDoubleClickEvent(QMouseEvent* event) {
    handleMouseDown(event);
}

void MouseTrackingView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Hover moves with no button held are not drags.
    if (event->buttons() == Qt::NoButton) {
        return;
    }
    if (auto onMouseDragged = callbacks_.onMouseDragged) {
        onMouseDragged(event->position());
    }
}

void MouseTrackingView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A copy, as with the press callback.
    if (auto onMouseUp = callbacks_.onMouseUp) {
        onMouseUp();
    }
}

}  // namespace quillmark::ui
