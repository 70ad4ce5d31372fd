#include "Quillmark/ui/editing_key_guard.hpp"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <array>

namespace quillmark::ui {

namespace {

constexpr const char* deleteKeyProperty = "quillmarkDeleteKeyView";

// The standard keys with which line edits and text edits change or move through their text.
constexpr std::array editingKeys = {
    QKeySequence::Delete,
    QKeySequence::Backspace,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteCompleteLine,
    QKeySequence::Cut,
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::SelectAll,
    QKeySequence::Deselect,
    QKeySequence::MoveToNextChar,
    QKeySequence::MoveToPreviousChar,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::MoveToNextLine,
    QKeySequence::MoveToPreviousLine,
    QKeySequence::MoveToNextPage,
    QKeySequence::MoveToPreviousPage,
    QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine,
    QKeySequence::MoveToStartOfBlock,
    QKeySequence::MoveToEndOfBlock,
    QKeySequence::MoveToStartOfDocument,
    QKeySequence::MoveToEndOfDocument,
    QKeySequence::SelectNextChar,
    QKeySequence::SelectPreviousChar,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::SelectNextLine,
    QKeySequence::SelectPreviousLine,
    QKeySequence::SelectNextPage,
    QKeySequence::SelectPreviousPage,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,
    QKeySequence::SelectStartOfDocument,
    QKeySequence::SelectEndOfDocument,
    QKeySequence::InsertParagraphSeparator,
    QKeySequence::InsertLineSeparator,
};

// Whether the key is the desktop's first key for one of the editing commands; an alternative
// (Ctrl+E for End on X11) is not one a text field needs while a menu command has it.
bool isFirstEditingBinding(const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    for (QKeySequence::StandardKey standard : editingKeys) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(standard);
        if (!bindings.isEmpty() && bindings.front() == pressed) {
            return true;
        }
    }
    return false;
}

// Whether an enabled command of the focused widget's window has this key.
bool isWindowCommandKey(const QKeyEvent& key, const QWidget* focus) {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* action : focus->window()->findChildren<QAction*>()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            return true;
        }
    }
    return false;
}

// Typing, with or without Shift, and Backspace and Delete under any modifier: a field's own keys.
bool isTypingOrErasing(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) {
        return true;
    }
    return (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) &&
           key.key() < Qt::Key_Escape;
}

bool isDeleteKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Delete && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

EditingKeyGuard::EditingKeyGuard(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

EditingKeyGuard::~EditingKeyGuard() {
    qApp->removeEventFilter(this);
}

void EditingKeyGuard::markDeleteKeyView(QWidget* view) {
    view->setProperty(deleteKeyProperty, true);
}

bool EditingKeyGuard::isDeleteKeyView(const QWidget* view) {
    return view && view->property(deleteKeyProperty).toBool();
}

bool EditingKeyGuard::isEditingKey(const QKeyEvent& key) {
    // The document's Undo and Redo stay with the menu (or with the field where it takes them).
    if (key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo)) {
        return false;
    }
    for (QKeySequence::StandardKey standard : editingKeys) {
        if (key.matches(standard)) {
            return true;
        }
    }
    return isTypingOrErasing(key);
}

bool EditingKeyGuard::isNeededEditingKey(const QKeyEvent& key) {
    return isTypingOrErasing(key) || isFirstEditingBinding(key);
}

bool EditingKeyGuard::isEditableTextWidget(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return !spin->isReadOnly();
    }
    return false;
}

bool EditingKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    // The override travels from the focused widget up to its window; decide once, where it starts.
    QWidget* focus = QApplication::focusWidget();
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || (focus ? receiver != focus : !receiver->isWindow())) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool textFieldKey = isEditableTextWidget(focus) && isEditingKey(*key);
    if (textFieldKey && !isNeededEditingKey(*key) && isWindowCommandKey(*key, focus)) {
        // Kept from the field, which would take it too: the menu command's shortcut runs.
        return true;
    }
    // Outside the views marked for it (the glyph grid) the Delete key deletes nothing.
    const bool strayDelete = isDeleteKey(*key) && !isDeleteKeyView(focus);
    if (textFieldKey || strayDelete) {
        // Accepted here, the key goes to the focused widget instead of a shortcut.
        key->accept();
        return true;
    }
    return false;
}

}  // namespace quillmark::ui
