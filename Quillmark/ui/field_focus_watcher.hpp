// Watches one line edit for the start and end of an edit (focus gained and lost), and lets the
// document's Undo and Redo shortcuts reach the menu instead of the line edit's own history.
// Switching windows or opening a popup menu neither ends nor restarts an edit. A load ends the
// edit under way without a step: a field that keeps the focus begins a new edit at once, from the
// loaded value (focusGained runs again).
// Its owner deletes it first in its own destructor: a focused field being destroyed loses its
// focus, and the callbacks must not reach the owner's members once they are gone.
#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

namespace quillmark::ui {

class ProjectManagerBridge;

class FieldFocusWatcher : public QObject {
  public:
    FieldFocusWatcher(QLineEdit* field, ProjectManagerBridge& projectManager,
                      std::function<void()> focusGained, std::function<void()> focusLost);

    bool isEditing() const { return editing_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> focusGained_;
    std::function<void()> focusLost_;
    bool editing_ = false;
};

}  // namespace quillmark::ui
