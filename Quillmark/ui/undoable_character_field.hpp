// A labelled single-line field bound to a glyph's character: it holds one user-perceived
// character (one grapheme cluster) or none. Each edit stores the first character of the typed
// text; one focus period is one named undo step, registered when the field loses focus.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "Quillmark/ui/binding.hpp"
#include "Quillmark/ui/edit_session.hpp"

class QLineEdit;

namespace quillmark::ui {

class FieldFocusWatcher;
class ProjectManagerBridge;

class UndoableCharacterField : public QWidget {
    Q_OBJECT

  public:
    UndoableCharacterField(const QString& label, Binding<std::optional<std::string>> value,
                           std::string actionName, ProjectManagerBridge& projectManager,
                           QWidget* parent = nullptr);

    // The watcher goes first: a focused field that is destroyed loses its focus.
    ~UndoableCharacterField() override;

    QLineEdit* lineEdit() const { return field_; }

  private:
    void edited(const QString& text);
    // The field's text is read back from the stored value (empty when there is none).
    void refresh();

    Binding<std::optional<std::string>> value_;
    ProjectManagerBridge& projectManager_;
    EditSession<std::optional<std::string>>* session_;
    QLineEdit* field_;
    FieldFocusWatcher* focus_;
    bool refreshing_ = false;
};

}  // namespace quillmark::ui
