/*
 * Keeps a QLineEdit and an optional-string binding in step: each text change is cut to its first
 * grapheme and stored, and every edit or project change rewrites the text from the stored value.
 * Gaining and losing focus begin and end an EditSession, so the edits in between form one undo
 * step.
 */
#include "Quillmark/ui/undoable_character_field.hpp"

#include <QHBoxLayout>
#include <QLineEdit>

#include "Quillmark/platform/unicode.hpp"
#include "Quillmark/ui/field_focus_watcher.hpp"
#include "Quillmark/ui/field_row.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::ui {

UndoableCharacterField::UndoableCharacterField(const QString& label,
                                               Binding<std::optional<std::string>> value,
                                               std::string actionName,
                                               ProjectManagerBridge& projectManager,
                                               QWidget* parent)
    : QWidget(parent),
      value_(std::move(value)),
      projectManager_(projectManager),
      session_(new EditSession<std::optional<std::string>>(projectManager, value_,
                                                           std::move(actionName), this)),
      field_(new QLineEdit(this)) {
    makeFieldRow(this, label, field_)->addWidget(field_, 1);
    refresh();
    // The handler is connected after the first refresh, and refreshing_ drops the signals raised
    // by the field's own setText.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { edited(text); });
    connect(&projectManager_, &ProjectManagerBridge::changed, this, [this] { refresh(); });
    focus_ = new FieldFocusWatcher(
        field_, [this] { session_->begin(); }, [this] { session_->end(); });
}

UndoableCharacterField::~UndoableCharacterField() {
    delete focus_;
}

void UndoableCharacterField::edited(const QString& text) {
    if (refreshing_) {
        return;
    }
    std::optional<std::string> character;
    // Empty text stores no character. Typing "ab" stores "a", and refresh then cuts the field back
    // to "a".
    if (!text.isEmpty()) {
        character = platform::unicode::firstGrapheme(text.toStdString());
    }
    if (character != value_.get()) {
        value_.set(character);
    }
    refresh();
}

void UndoableCharacterField::refresh() {
    const std::optional<std::string> stored = value_.get();
    const QString shown = stored ? QString::fromStdString(*stored) : QString();
    // Only a text that differs is replaced, under refreshing_, so edited ignores the change it
    // causes.
    if (field_->text() != shown) {
        refreshing_ = true;
        field_->setText(shown);
        refreshing_ = false;
    }
}

}  // namespace quillmark::ui
