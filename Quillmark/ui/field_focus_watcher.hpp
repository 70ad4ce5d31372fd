// Watches one line edit for the start and end of an edit (focus gained and lost), and lets the
// document's Undo and Redo shortcuts reach the menu instead of the line edit's own history.
// Switching windows or opening a popup menu neither ends nor restarts an edit.
// Its owner deletes it first in its own destructor: a focused field being destroyed loses its
// focus, and the callbacks must not reach the owner's members once they are gone.
#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

namespace quillmark::ui {

class FieldFocusWatcher : public QObject {
  public:
    FieldFocusWatcher(QLineEdit* field, std::function<void()> focusGained,
                      std::function<void()> focusLost);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> focusGained_;
    std::function<void()> focusLost_;
    bool focused_ = false;  // between a focus gained and the focus lost that ends the edit
};

}  // namespace quillmark::ui
