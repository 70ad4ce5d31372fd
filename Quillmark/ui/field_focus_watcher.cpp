#include "Quillmark/ui/field_focus_watcher.hpp"

#include <QKeyEvent>
#include <QLineEdit>

#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::ui {

FieldFocusWatcher::FieldFocusWatcher(QLineEdit* field, ProjectManagerBridge& projectManager,
                                     std::function<void()> focusGained,
                                     std::function<void()> focusLost)
    : QObject(field), focusGained_(std::move(focusGained)), focusLost_(std::move(focusLost)) {
    field->installEventFilter(this);
    connect(&projectManager, &ProjectManagerBridge::loaded, this, [this] {
        if (editing_) {
            focusGained_();
        }
    });
}

bool FieldFocusWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
            // Also the focus a window gives its field when it opens starts an edit.
            if (!editing_) {
                editing_ = true;
                focusGained_();
            }
            break;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                editing_) {
                editing_ = false;
                focusLost_();
            }
            break;
        }
        case QEvent::ShortcutOverride: {
            // Left unaccepted, the key goes to the menu's Undo or Redo.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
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
