// Keeps modified work from being dropped without a word: the window's close (Quit, its close
// button, Alt+F4) and the end of the desktop session ask first whether to save it.
#pragma once

#include <QObject>
#include <functional>

class QSessionManager;
class QWidget;

namespace quillmark::core {
class ProjectManager;
}

namespace quillmark::shell {

class UnsavedWorkGuard : public QObject {
  public:
    // keepCopy writes the recovery copy at once: the session ends without leave to ask.
    UnsavedWorkGuard(QWidget& window, core::ProjectManager& projectManager,
                     std::function<void()> keepCopy);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void sessionEnding(QSessionManager& session);

    QWidget& window_;
    core::ProjectManager& projectManager_;
    std::function<void()> keepCopy_;
    bool closeAgreed_ = false;  // the question was answered: the next close goes through
    bool asking_ = false;
};

}  // namespace quillmark::shell
