// A labelled number field bound to one number of the document. The text it shows is kept apart
// from the model: each text that reads as an accepted number is written at once; while the text
// does not read or its number is refused, the model holds the value the edit started with, and a
// refused number is named under the field with the reason, which stays a few seconds after the
// field has returned to the start value (or until the field is edited again), so that who types
// and leaves still reads it. One focus period is one named undo step, registered when the field
// loses focus.
#pragma once

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/ui/binding.hpp"
#include "Quillmark/ui/edit_session.hpp"
#include "Quillmark/ui/field_focus_watcher.hpp"
#include "Quillmark/ui/field_row.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::ui {

// Traits give the value type, how a text reads and how a value is shown.
template <typename Traits>
class UndoableNumberField : public QWidget {
  public:
    using Value = typename Traits::Value;
    // Why the model would refuse a value, or nothing when it takes it.
    using Refusal = std::function<std::optional<std::string>(Value)>;

    UndoableNumberField(const QString& label, Binding<Value> value, std::string actionName,
                        ProjectManagerBridge& projectManager, QWidget* parent = nullptr)
        : QWidget(parent),
          value_(std::move(value)),
          projectManager_(projectManager),
          session_(new EditSession<Value>(
              projectManager, value_.get,
              EditSession<Value>::always(std::move(actionName), undoSetter()), this)),
          field_(new QLineEdit(this)),
          refusalLine_(new QLabel(this)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* row = new QWidget(this);
        QHBoxLayout* layout = makeFieldRow(row, label, field_);
        layout->addStretch(1);
        layout->addWidget(field_);
        field_->setFixedWidth(80);
        // The red frame of a refusal changes the style's size: the field keeps its plain height.
        field_->setFixedHeight(field_->sizeHint().height());
        field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addWidget(row);
        refusalLine_->setObjectName("refusalLine");
        refusalLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        refusalLine_->setWordWrap(true);
        refusalLine_->setStyleSheet(QStringLiteral("color: %1;").arg(refusalColor));
        QFont caption = refusalLine_->font();
        caption.setPointSizeF(caption.pointSizeF() - 1);
        refusalLine_->setFont(caption);
        refusalLine_->setMinimumHeight(QFontMetrics(caption).height());
        refusalLine_->hide();
        column->addWidget(refusalLine_);

        QObject::connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!holdTextChange_) {
                textValueChanged(text.toStdString());
            }
        });
        setTextValue(Traits::format(value_.get()));
        QObject::connect(&projectManager_, &ProjectManagerBridge::changed, this, [this] {
            if (!session_->isEditing()) {
                setTextValue(Traits::format(value_.get()));
            }
        });
        // A load ends the edit: the field shows the loaded value as it stands (the edit that
        // begins from it reads it only when it is typed over), and no earlier reason remains.
        session_->setLoadHandler([this] {
            showRefusal(std::nullopt);
            if (session_->isEditing()) {
                holdTextChange_ = true;
                setTextValue(Traits::format(value_.get()));
                holdTextChange_ = false;
            }
        });
        focus_ = new FieldFocusWatcher(
            field_, [this] { session_->begin(); }, [this] { focusLost(); });
    }

    // The watcher goes first: a focused field that is destroyed loses its focus.
    ~UndoableNumberField() override {
        delete focus_;
        stopLingering();
    }

    QLineEdit* lineEdit() const { return field_; }
    // The line under the field that says why the typed value is refused; hidden otherwise.
    QLabel* refusalLine() const { return refusalLine_; }

    // Values the model refuses (it would not store them) are named to the user with the reason,
    // on a line kept free under the field, so the reason moves none of the fields below.
    void setRefusal(Refusal refusal) {
        refusal_ = std::move(refusal);
        QSizePolicy policy = refusalLine_->sizePolicy();
        policy.setRetainSizeWhenHidden(static_cast<bool>(refusal_));
        refusalLine_->setSizePolicy(policy);
    }

    // How long the reason stays under a field that has returned to its start value.
    static constexpr double refusalLingerSeconds = 4.0;

  private:
    static constexpr const char* refusalColor = "#d70015";

    // The text shown changed, whoever changed it: a text that reads as an accepted number goes
    // into the model. During an edit, any other text puts the edit's start value back, so a
    // refused number never leaves a prefix of itself behind.
    void textValueChanged(const std::string& text) {
        const std::optional<Value> number = Traits::parse(text);
        std::optional<std::string> refusal;
        if (number && refusal_) {
            refusal = refusal_(*number);
        }
        if (number && !refusal) {
            showRefusal(std::nullopt);
            // The field showing the model's value again writes nothing.
            if (*number != value_.get()) {
                value_.set(*number);
            }
            return;
        }
        if (!session_->isEditing()) {
            return;
        }
        showRefusal(refusal);
        if (value_.get() != session_->startValue()) {
            value_.set(session_->startValue());
        }
    }

    // The red frame, the tooltip and the line under the field, or none of them.
    void showRefusal(const std::optional<std::string>& reason) {
        stopLingering();
        const QString text = reason ? QString::fromStdString(*reason) : QString();
        if (refusalLine_->text() == text && refusalLine_->isHidden() == !reason &&
            field_->toolTip() == text) {
            return;
        }
        refusalLine_->setText(text);
        refusalLine_->setVisible(reason.has_value());
        field_->setToolTip(text);
        field_->setAccessibleDescription(text);
        field_->setStyleSheet(reason ? QStringLiteral("QLineEdit { border: 1px solid %1;"
                                                      " border-radius: 3px; padding: 1px 2px; }")
                                           .arg(refusalColor)
                                     : QString());
    }

    void setTextValue(const std::string& text) { field_->setText(QString::fromStdString(text)); }

    // The field is back at its start value: its frame is plain again, the reason stays a while.
    void lingerRefusal(const QString& reason) {
        showRefusal(std::nullopt);
        if (reason.isEmpty()) {
            return;
        }
        refusalLine_->setText(reason);
        refusalLine_->show();
        lingering_ = projectManager_.manager().mainQueue().scheduleTimer(
            refusalLingerSeconds, [self = QPointer<UndoableNumberField>(this)] {
                if (self) {
                    self->showRefusal(std::nullopt);
                }
            });
    }

    void stopLingering() {
        if (lingering_) {
            lingering_->invalidate();
            lingering_.reset();
        }
    }

    void focusLost() {
        const QString reason = refusalLine_->isHidden() ? QString() : refusalLine_->text();
        showRefusal(std::nullopt);
        // The text returns to the model value; it is read again only after the step is filed.
        const QString shown = QString::fromStdString(Traits::format(value_.get()));
        const bool textChanges = field_->text() != shown;
        holdTextChange_ = true;
        field_->setText(shown);
        holdTextChange_ = false;
        session_->end();
        if (textChanges) {
            textValueChanged(shown.toStdString());
        }
        lingerRefusal(reason);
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
    ProjectManagerBridge& projectManager_;
    EditSession<Value>* session_;
    QLineEdit* field_;
    QLabel* refusalLine_;
    Refusal refusal_;
    FieldFocusWatcher* focus_ = nullptr;
    bool holdTextChange_ = false;
    std::shared_ptr<platform::Timer> lingering_;
};

}  // namespace quillmark::ui
