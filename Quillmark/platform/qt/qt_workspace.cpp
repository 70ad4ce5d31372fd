#include "Quillmark/platform/qt/qt_workspace.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <utility>

namespace quillmark::platform::qt {

namespace {

// Asks the desktop's file manager to show the file selected; false when none answers.
bool showInFileManager(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

QtWorkspace::QtWorkspace(QString folderOpener) : folderOpener_(std::move(folderOpener)) {}

void QtWorkspace::revealFile(const std::string& path, std::function<void()> notShown) {
    const QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    if (showInFileManager(absolute)) return;
    // The opener may stay until the file browser it started ends; it owns itself till then.
    auto* opener = new QProcess;
    opener->setProgram(folderOpener_);
    opener->setArguments({QFileInfo(absolute).absolutePath()});
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void()>>(std::move(notShown));
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, report](int code, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || code != 0) && *report) (*report)();
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, report](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         if (*report) (*report)();
                         opener->deleteLater();
                     });
    opener->start();
}

bool QtWorkspace::openUrl(const std::string& url) {
    QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(parsed);
}

}  // namespace quillmark::platform::qt
