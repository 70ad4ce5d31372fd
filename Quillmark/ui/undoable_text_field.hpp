// A labelled single-line text field bound to one text of the document; one focus period is one
// named undo step, registered when the field loses focus and only when the text changed.
#pragma once

#include <QWidget>
#include <string>

#include "Quillmark/ui/binding.hpp"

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
    void focusGained();
    void focusLost();

    Binding<std::string> value_;
    std::string actionName_;
    ProjectManagerBridge& projectManager_;
    std::string editingStartValue_;
    QLineEdit* field_;
    FieldFocusWatcher* focus_;
};

}  // namespace quillmark::ui
