// A labelled single-line text field bound to one text of the document; one focus period is one
// named undo step, registered when the field loses focus and only when the text changed.
#pragma once

#include <QWidget>
#include <string>

#include "Quillmark/ui/binding.hpp"
#include "Quillmark/ui/edit_session.hpp"

class QLabel;
class QLineEdit;

namespace quillmark::ui {

class FieldFocusWatcher;
class ProjectManagerBridge;

class UndoableTextField : public QWidget {
  public:
    UndoableTextField(const QString& label, Binding<std::string> value, std::string actionName,
                      ProjectManagerBridge& projectManager, QWidget* parent = nullptr);

    // The watcher goes first: a focused field that is destroyed loses its focus.
    ~UndoableTextField() override;

    QLineEdit* lineEdit() const { return field_; }

  private:
    void refresh();

    Binding<std::string> value_;
    ProjectManagerBridge& projectManager_;
    EditSession<std::string>* session_;
    QLineEdit* field_;
    FieldFocusWatcher* focus_;
};

}  // namespace quillmark::ui
