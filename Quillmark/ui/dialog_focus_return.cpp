#include "Quillmark/ui/dialog_focus_return.hpp"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <algorithm>

#include "Quillmark/ui/editing_key_guard.hpp"

namespace quillmark::ui {

namespace {

// A widget of the window that can have the focus now.
bool canHaveFocus(const QWidget* widget, const QWidget* window) {
    return widget != nullptr && widget->window() == window && widget->isVisible() &&
           widget->isEnabled();
}

// The first widget inside container, in the window's Tab order, that Tab would give the focus,
// other than a text field: typing after a dialog never lands in a field it did not leave.
QWidget* firstInTabOrder(QWidget* container) {
    QWidget* window = container->window();
    for (QWidget* next = container->nextInFocusChain(); next != nullptr && next != container;
         next = next->nextInFocusChain()) {
        if (container->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) &&
            next->focusProxy() == nullptr && canHaveFocus(next, window) &&
            !EditingKeyGuard::isEditableTextWidget(next)) {
            return next;
        }
    }
    return nullptr;
}

}  // namespace

DialogFocusReturn::DialogFocusReturn(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

DialogFocusReturn::~DialogFocusReturn() {
    qApp->removeEventFilter(this);
}

bool DialogFocusReturn::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate) {
        if (watched->isWidgetType() && pendingFor(static_cast<QWidget*>(watched)) != nullptr) {
            windowActivated(static_cast<QWidget*>(watched));
        }
        return false;
    }
    // A window the desktop shows or hides (unminimized, minimized) opens or closes nothing.
    if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous()) {
        return false;
    }
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow() || dialog->parentWidget() == nullptr) {
        return false;
    }
    if (type == QEvent::Show) {
        dialogShown(dialog);
    } else {
        dialogHidden(dialog);
    }
    return false;
}

DialogFocusReturn::Place DialogFocusReturn::placeOf(QWidget* window, QWidget* opener) {
    Place place;
    place.window = window;
    QWidget* focus = window->focusWidget();
    place.widget = focus;
    QWidget* container = focus != nullptr ? focus->parentWidget() : opener;
    if (focus == window) {
        container = nullptr;
    }
    for (; container != nullptr && container != window; container = container->parentWidget()) {
        place.containers.emplace_back(container);
    }
    return place;
}

QWidget* DialogFocusReturn::target(const Place& place) {
    QWidget* window = place.window;
    // A view that took the focus for what the dialog did keeps it.
    QWidget* now = window->focusWidget();
    if (now != place.widget && now != place.given && canHaveFocus(now, window)) {
        return now;
    }
    if (canHaveFocus(place.widget, window)) {
        return place.widget;
    }
    // Its nearest container that is still shown gives the neighbour, else the window takes it.
    for (const QPointer<QWidget>& container : place.containers) {
        if (container && container->window() == window && container->isVisible()) {
            QWidget* neighbour = firstInTabOrder(container);
            return neighbour != nullptr ? neighbour : window;
        }
    }
    return window;
}

void DialogFocusReturn::giveBack(Place& place) {
    if (!place.window) {
        return;
    }
    QWidget* to = target(place);
    place.given = to;
    if (place.window->focusWidget() != to || (place.window->isActiveWindow() && !to->hasFocus())) {
        to->setFocus(Qt::ActiveWindowFocusReason);
    }
}

DialogFocusReturn::Place* DialogFocusReturn::pendingFor(const QWidget* window) {
    auto found = std::find_if(pending_.begin(), pending_.end(),
                              [window](const Place& place) { return place.window == window; });
    return found == pending_.end() ? nullptr : &*found;
}

void DialogFocusReturn::dropPending(const QWidget* window) {
    std::erase_if(pending_,
                  [window](const Place& place) { return !place.window || place.window == window; });
}

void DialogFocusReturn::dialogShown(QDialog* dialog) {
    std::erase_if(open_, [](const OpenDialog& open) { return !open.dialog; });
    if (std::any_of(open_.begin(), open_.end(),
                    [dialog](const OpenDialog& open) { return open.dialog == dialog; })) {
        return;
    }
    QWidget* opener = dialog->parentWidget();
    QWidget* window = opener->window();
    // A dialog that follows another over the window returns the focus to where it was before
    // the first, unless the first one's answer gave it to a view.
    Place place = placeOf(window, opener);
    if (Place* before = pendingFor(window)) {
        if (target(*before) == before->given) {
            place = *before;
        }
        dropPending(window);
    }
    open_.push_back({dialog, std::move(place)});
}

void DialogFocusReturn::dialogHidden(QDialog* dialog) {
    auto found = std::find_if(open_.begin(), open_.end(),
                              [dialog](const OpenDialog& open) { return open.dialog == dialog; });
    if (found == open_.end()) {
        return;
    }
    Place place = std::move(found->place);
    open_.erase(found);
    if (!place.window) {
        return;
    }
    QWidget* window = place.window;
    dropPending(window);
    // Given now, the window has its focus widget when it becomes active again; given again
    // then, as what the dialog's answer did (a load that replaced a view) has happened by then.
    giveBack(place);
    pending_.push_back(std::move(place));
    QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(window)] {
        if (Place* left = window ? pendingFor(window) : nullptr) {
            giveBack(*left);
            if (window->isActiveWindow()) {
                dropPending(window);
            }
        }
    });
}

void DialogFocusReturn::windowActivated(QWidget* window) {
    if (Place* place = pendingFor(window)) {
        giveBack(*place);
        dropPending(window);
    }
}

}  // namespace quillmark::ui
