// Keeps the window's shortcuts off the keys that a focused text field edits with (Ctrl+Backspace,
// Delete, Ctrl+A and the rest of the desktop's editing keys), and keeps the Delete key's shortcut
// to the views that delete their selection with it. An alternative editing key that a menu
// command has (Ctrl+E, End on X11) runs the command. Undo and Redo are left to the fields.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace quillmark::ui {

class EditingKeyGuard : public QObject {
  public:
    // Watches every key of the application while it lives.
    explicit EditingKeyGuard(QObject* parent = nullptr);
    ~EditingKeyGuard() override;

    // Marks a view in which the Delete key is the "Delete Selected" command.
    static void markDeleteKeyView(QWidget* view);
    static bool isDeleteKeyView(const QWidget* view);

    // Whether a text widget that can be edited uses this key itself.
    static bool isEditingKey(const QKeyEvent& key);
    // Whether the field needs the key even where a menu command has it: typing, Backspace and
    // Delete under any modifier, and the desktop's first key for an editing command.
    static bool isNeededEditingKey(const QKeyEvent& key);
    static bool isEditableTextWidget(const QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quillmark::ui
