#include "Quillmark/ui/undoable_text_field.hpp"

#include <QHBoxLayout>
#include <QLineEdit>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/ui/field_focus_watcher.hpp"
#include "Quillmark/ui/field_row.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::ui {

UndoableTextField::UndoableTextField(const QString& label, Binding<std::string> value,
                                     std::string actionName, ProjectManagerBridge& projectManager,
                                     QWidget* parent)
    : QWidget(parent),
      value_(std::move(value)),
      actionName_(std::move(actionName)),
      projectManager_(projectManager),
      field_(new QLineEdit(this)) {
    makeFieldRow(this, label, field_)->addWidget(field_, 1);

    refresh();
    // Every change of the text goes straight into the model.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::string typed = text.toStdString();
        if (typed != value_.get()) {
            value_.set(typed);
        }
    });
    connect(&projectManager_, &ProjectManagerBridge::changed, this, [this] { refresh(); });
    focus_ = new FieldFocusWatcher(
        field_, projectManager_, [this] { focusGained(); }, [this] { focusLost(); });
}

UndoableTextField::~UndoableTextField() {
    delete focus_;
}

void UndoableTextField::refresh() {
    const QString shown = QString::fromStdString(value_.get());
    if (field_->text() != shown) {
        const int cursor = field_->cursorPosition();
        field_->setText(shown);
        field_->setCursorPosition(cursor);
    }
}

void UndoableTextField::focusGained() {
    editingStartValue_ = value_.get();
}

void UndoableTextField::focusLost() {
    const std::string current = value_.get();
    auto setter = value_.set;
    projectManager_.manager().registerUndoableChange(actionName_, editingStartValue_, current,
                                                     setter);
}

}  // namespace quillmark::ui
