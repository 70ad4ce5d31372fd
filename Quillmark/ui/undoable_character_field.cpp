#include "Quillmark/ui/undoable_character_field.hpp"

#include <QHBoxLayout>
#include <QLineEdit>

#include "Quillmark/core/document/project_manager.hpp"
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
      actionName_(std::move(actionName)),
      projectManager_(projectManager),
      field_(new QLineEdit(this)) {
    makeFieldRow(this, label, field_)->addWidget(field_, 1);
    refresh();
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { edited(text); });
    connect(&projectManager_, &ProjectManagerBridge::changed, this, [this] { refresh(); });
    focus_ = new FieldFocusWatcher(
        field_, projectManager_, [this] { focusGained(); }, [this] { focusLost(); });
}

UndoableCharacterField::~UndoableCharacterField() {
    delete focus_;
}

void UndoableCharacterField::edited(const QString& text) {
    if (refreshing_) {
        return;
    }
    std::optional<std::string> character;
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
    if (field_->text() != shown) {
        refreshing_ = true;
        field_->setText(shown);
        refreshing_ = false;
    }
}

void UndoableCharacterField::focusGained() {
    editingStartValue_ = value_.get();
}

void UndoableCharacterField::focusLost() {
    projectManager_.manager().registerUndoableChange(actionName_, editingStartValue_, value_.get(),
                                                     value_.set);
}

}  // namespace quillmark::ui
