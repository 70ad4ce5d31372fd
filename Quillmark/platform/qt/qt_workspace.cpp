#include "Quillmark/platform/qt/qt_workspace.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <utility>

namespace quillmark::platform::qt {

namespace {

using Outcome = Workspace::Outcome;

// How long the file manager may take to answer ShowItems before the opener is tried instead.
constexpr int fileManagerTimeoutMs = 3000;

// The answer comes from the event loop, never from inside the request.
void answerLater(const Workspace::Done& done, const Outcome& outcome) {
    if (!done) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done, outcome] { done(outcome); }, Qt::QueuedConnection);
}

Outcome openerOutcome(int code, QProcess::ExitStatus status) {
    if (status == QProcess::CrashExit) return Outcome::openerFailed(std::nullopt);
    return code == 0 ? Outcome::taken() : Outcome::openerFailed(code);
}

// Opens the folder or address with the opener; its exit status is the answer.
void runOpener(const QString& program, const QString& argument, Workspace::Done done) {
    // The opener may stay until the program it started ends; it owns itself till then.
    auto* opener = new QProcess;
    opener->setProgram(program);
    opener->setArguments({argument});
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    auto report = std::make_shared<Workspace::Done>(std::move(done));
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, report](int code, QProcess::ExitStatus status) {
                         answerLater(*report, openerOutcome(code, status));
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, report](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         answerLater(*report, Outcome::nothingCanOpen());
                         opener->deleteLater();
                     });
    opener->start();
}

}  // namespace

QtWorkspace::QtWorkspace(QString opener) : opener_(std::move(opener)) {}

void QtWorkspace::revealFile(const std::string& path, Done done) {
    const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    const QString folder = QFileInfo(absolute).absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        runOpener(opener_, folder, std::move(done));
        return;
    }
    // The desktop's file manager shows the file selected; where none answers, the opener shows
    // its folder.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absolute).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, fileManagerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [program = opener_, watcher, folder, done = std::move(done)] {
                         watcher->deleteLater();
                         if (watcher->isError()) {
                             runOpener(program, folder, done);
                         } else if (done) {
                             done(Outcome::taken());
                         }
                     });
}

void QtWorkspace::openUrl(const std::string& url, Done done) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty()) {
        answerLater(done, Outcome::nothingCanOpen());
        return;
    }
    runOpener(opener_, parsed.toString(QUrl::FullyEncoded), std::move(done));
}

}  // namespace quillmark::platform::qt
