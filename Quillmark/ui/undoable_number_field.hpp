// A labelled number field bound to one number of the document. The text it shows is kept apart
// from the model: each text that reads as a number is written at once, others change nothing;
// one focus period is one named undo step, registered when the field loses focus.
#pragma once

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/ui/binding.hpp"
#include "Quillmark/ui/field_focus_watcher.hpp"
#include "Quillmark/ui/field_row.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::ui {

// Traits give the value type, how a text reads and how a value is shown.
template <typename Traits>
class UndoableNumberField : public QWidget {
  public:
    using Value = typename Traits::Value;

    UndoableNumberField(const QString& label, Binding<Value> value, std::string actionName,
                        ProjectManagerBridge& projectManager, QWidget* parent = nullptr)
        : QWidget(parent),
          value_(std::move(value)),
          actionName_(std::move(actionName)),
          projectManager_(projectManager),
          field_(new QLineEdit(this)) {
        QHBoxLayout* layout = makeFieldRow(this, label, field_);
        layout->addStretch(1);
        layout->addWidget(field_);
        field_->setFixedWidth(80);
        field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        QObject::connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!holdTextChange_) {
                textValueChanged(text.toStdString());
            }
        });
        setTextValue(Traits::format(value_.get()));
        QObject::connect(&projectManager_, &ProjectManagerBridge::changed, this, [this] {
            if (!focus_->isEditing()) {
                setTextValue(Traits::format(value_.get()));
            }
        });
        focus_ = new FieldFocusWatcher(
            field_, [this] { focusGained(); }, [this] { focusLost(); });
    }

    // The watcher goes first: a focused field that is destroyed loses its focus.
    ~UndoableNumberField() override { delete focus_; }

    QLineEdit* lineEdit() const { return field_; }

  private:
    // The text shown changed, whoever changed it: a text that reads goes into the model.
    void textValueChanged(const std::string& text) {
        if (const std::optional<Value> number = Traits::parse(text)) {
            value_.set(*number);
        }
    }

    void setTextValue(const std::string& text) { field_->setText(QString::fromStdString(text)); }

    void focusGained() { editingStartValue_ = value_.get(); }

    void focusLost() {
        const Value current = value_.get();
        // The text returns to the model value; it is read again only after the step is filed.
        const QString shown = QString::fromStdString(Traits::format(current));
        const bool textChanges = field_->text() != shown;
        holdTextChange_ = true;
        field_->setText(shown);
        holdTextChange_ = false;
        projectManager_.manager().registerUndoableChange(actionName_, editingStartValue_, current,
                                                         undoSetter());
        if (textChanges) {
            textValueChanged(shown.toStdString());
        }
    }

    // What an undo or redo step calls: the model value, then the field's text.
    std::function<void(Value)> undoSetter() {
        return [set = value_.set, self = QPointer<UndoableNumberField>(this)](Value v) {
            set(v);
            if (self) {
                self->setTextValue(Traits::format(v));
            }
        };
    }

    Binding<Value> value_;
    std::string actionName_;
    ProjectManagerBridge& projectManager_;
    Value editingStartValue_{};
    QLineEdit* field_;
    FieldFocusWatcher* focus_ = nullptr;
    bool holdTextChange_ = false;
};

}  // namespace quillmark::ui
