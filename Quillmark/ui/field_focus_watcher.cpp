/*
 * An event filter on one line edit turns its focus events into one focusGained_ and one focusLost_
 * per edit, with focused_ keeping the two paired. It also swallows the Undo and Redo shortcut
 * overrides so the menu handles them.
 */
#include "Quillmark/ui/field_focus_watcher.hpp"

#include <QKeyEvent>
#include <QLineEdit>

namespace quillmark::ui {

FieldFocusWatcher::FieldFocusWatcher(QLineEdit* field, std::function<void()> focusGained,
                                     std::function<void()> focusLost)
    : QObject(field), focusGained_(std::move(focusGained)), focusLost_(std::move(focusLost)) {
    // With the field as parent, the watcher is deleted along with it.
    field->installEventFilter(this);
}

bool FieldFocusWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
            // Also the focus a window gives its field when it opens starts an edit.
            if (!focused_) {
                focused_ = true;
                focusGained_();
            }
            break;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus lost to another window or a popup leaves focused_ true, so the FocusIn on
            // return does not call focusGained_ a second time.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                focused_) {
                focused_ = false;
                focusLost_();
            }
            break;
        }
        case QEvent::ShortcutOverride: {
            // Left unaccepted, the key goes to the menu's Undo or Redo.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                // Filtering the event out keeps the line edit from accepting the override, so the
                // key goes on as a shortcut.
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillmark::ui
