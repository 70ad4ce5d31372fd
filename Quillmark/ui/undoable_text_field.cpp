/*
 * Keeps a line edit and one text binding in step both ways: each change of the field's text writes
 * the binding at once, and each change signal of the controller copies the binding back into the
 * field. A focus watcher opens the edit session when the field gains focus and ends it when the
 * field loses focus.
 */
#include "Quillmark/ui/undoable_text_field.hpp"

#include <QHBoxLayout>
#include <QLineEdit>

#include "Quillmark/ui/field_focus_watcher.hpp"
#include "Quillmark/ui/field_row.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::ui {

UndoableTextField::UndoableTextField(const QString& label, Binding<std::string> value,
                                     std::string actionName, ProjectManagerBridge& projectManager,
                                     QWidget* parent)
    : QWidget(parent),
      value_(std::move(value)),
      projectManager_(projectManager),
      session_(new EditSession<std::string>(projectManager, value_, std::move(actionName), this)),
      field_(new QLineEdit(this)) {
    makeFieldRow(this, label, field_)->addWidget(field_, 1);

    refresh();
    // Every change of the text goes straight into the model.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::string typed = text.toStdString();
        // refresh's own setText also emits textChanged; this comparison keeps that echo from
        // writing the same text back.
        if (typed != value_.get()) {
            value_.set(typed);
        }
    });
    connect(&projectManager_, &ProjectManagerBridge::changed, this, [this] { refresh(); });
    focus_ = new FieldFocusWatcher(
        field_, [this] { session_->begin(); }, [this] { session_->end(); });
}

UndoableTextField::~UndoableTextField() {
    delete focus_;
}

void UndoableTextField::refresh() {
    const QString shown = QString::fromStdString(value_.get());
    if (field_->text() != shown) {
        // setText puts the cursor at the end, so the old position is saved and restored to keep
        // the caret in place when an undo changes the text under it.
        const int cursor = field_->cursorPosition();
        field_->setText(shown);
        field_->setCursorPosition(cursor);
    }
}

}  // namespace quillmark::ui
