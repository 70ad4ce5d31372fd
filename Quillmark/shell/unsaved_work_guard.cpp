/*
 * Intercepts the window's Close events and the application's commitDataRequest signal, so modified
 * work is not dropped silently. A close of a modified project is refused while the project
 * manager's confirmDroppingChanges question is open. An agreeing answer sets closeAgreed_ and
 * closes the window again, and this time the close passes the filter. At session end the same
 * question is asked synchronously inside a local event loop; where it cannot be asked, keepCopy_
 * runs instead. asking_ stops either path from raising a second question while one is already up.
 */
#include "Quillmark/shell/unsaved_work_guard.hpp"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>
#include <utility>

#include "Quillmark/core/document/project_manager.hpp"

namespace quillmark::shell {

UnsavedWorkGuard::UnsavedWorkGuard(QWidget& window, core::ProjectManager& projectManager,
                                   std::function<void()> keepCopy)
    : QObject(&window),
      window_(window),
      projectManager_(projectManager),
      keepCopy_(std::move(keepCopy)) {
    window_.installEventFilter(this);
    // Only a GUI application has commitDataRequest; under a plain core application the session
    // path is never connected.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager& session) { sessionEnding(session); });
    }
}

bool UnsavedWorkGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::Close || closeAgreed_ ||
        !projectManager_.isModified()) {
        return QObject::eventFilter(watched, event);
    }
    event->ignore();
    // Further close requests while the question is up are swallowed without asking twice.
    if (!asking_) {
        asking_ = true;
        projectManager_.confirmDroppingChanges(
            core::ProjectManager::Dropping::closing,
            [self = QPointer<UnsavedWorkGuard>(this)](bool proceed) {
                if (!self) return;
                self->asking_ = false;
                if (proceed) {
                    self->closeAgreed_ = true;
                    // close() sends a new Close event, which now passes because closeAgreed_ is
                    // set.
                    self->window_.close();
                }
            });
    }
    return true;
}

void UnsavedWorkGuard::sessionEnding(QSessionManager& session) {
    if (closeAgreed_ || !projectManager_.isModified()) {
        return;
    }
    if (asking_ || !session.allowsInteraction()) {
        // No leave to ask (or the question is up already): the work stays in the recovery copy,
        // offered at the next start.
        if (keepCopy_) keepCopy_();
        return;
    }
    // The session manager waits for the answer before it goes on.
    asking_ = true;
    // The callback may run before confirmDroppingChanges returns. answered then skips exec(),
    // which would otherwise wait for a quit() that was called before the loop started.
    bool answered = false;
    bool proceed = false;
    QEventLoop waiting;
    projectManager_.confirmDroppingChanges(core::ProjectManager::Dropping::closing, [&](bool go) {
        answered = true;
        proceed = go;
        waiting.quit();
    });
    if (!answered) waiting.exec();
    asking_ = false;
    // The answer is known, so the session manager is let go on; a refusal then cancels the
    // shutdown.
    session.release();
    if (proceed) {
        closeAgreed_ = true;
    } else {
        session.cancel();
    }
}

}  // namespace quillmark::shell
