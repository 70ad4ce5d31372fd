#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "Quillmark/platform/qt/qt_workspace.hpp"

using quillmark::platform::qt::QtWorkspace;

// Stands in for the browser.
class UrlRecorder : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> urls;

  public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// Stands in for the desktop's file manager on the session bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    QStringList shown;

  public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        shown += uris;
    }
};

class TestQtWorkspace : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    UrlRecorder recorder_;
    QString file_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("My Font.otf"));
        QFile file(file_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const char* scheme : {"https"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder_, "open");
        }
    }

    void cleanupTestCase() {
        for (const char* scheme : {"https"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    void init() { recorder_.urls.clear(); }

    // A folder opener that writes its argument beside the file and ends with this status.
    QString opener(int status) {
        const QString path = dir_.filePath(QStringLiteral("opener-%1.sh").arg(status));
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        script.write(QStringLiteral("#!/bin/sh\nprintf %s \"$1\" > \"%1\"\nexit %2\n")
                         .arg(dir_.filePath(QStringLiteral("opened.txt")))
                         .arg(status)
                         .toUtf8());
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        return path;
    }

    void revealWithoutAFileManagerOpensTheFolder() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            QVERIFY(!bus.interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.FileManager1")));
        }
        const QString opened = dir_.filePath(QStringLiteral("opened.txt"));
        QFile::remove(opened);
        bool notShown = false;
        QtWorkspace(opener(0)).revealFile(file_.toStdString(), [&] { notShown = true; });
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(opened), 5000);
        QTest::qWait(300);  // the opener's exit, after it wrote
        QVERIFY(!notShown);
        QFile openedFile(opened);
        QVERIFY(openedFile.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(openedFile.readAll()), dir_.path());
    }

    // xdg-open ends with a status of its own when it finds no way to open a folder; a missing
    // opener is the same for the user.
    void revealSaysWhenNothingCanOpenTheFolder() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() &&
            bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1"))) {
            QSKIP("a file manager answers on this bus");
        }
        for (const QString& folderOpener : {opener(3), dir_.filePath("no-such-opener")}) {
            bool notShown = false;
            QtWorkspace(folderOpener).revealFile(file_.toStdString(), [&] { notShown = true; });
            QTRY_VERIFY_WITH_TIMEOUT(notShown, 5000);
        }
    }

    void revealAsksTheFileManagerToShowTheFile() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) QSKIP("no session bus (run under dbus-run-session)");
        FakeFileManager manager;
        const QString service = QStringLiteral("org.freedesktop.FileManager1");
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(service));

        QFile::remove(dir_.filePath(QStringLiteral("opened.txt")));
        bool notShown = false;
        QtWorkspace(opener(3)).revealFile(file_.toStdString(), [&] { notShown = true; });
        QTest::qWait(500);
        bus.unregisterService(service);
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));

        QVERIFY(!notShown);
        QCOMPARE(manager.shown, QStringList{QUrl::fromLocalFile(file_).toString()});
        QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("opened.txt"))));
    }

    void openUrlHandsValidAddressesToTheBrowser() {
        QtWorkspace workspace;
        QVERIFY(workspace.openUrl("https://quillmark.example/help"));
        QCOMPARE(recorder_.urls,
                 QList<QUrl>{QUrl(QStringLiteral("https://quillmark.example/help"))});
        QVERIFY(!workspace.openUrl("not a url with spaces"));
        QVERIFY(!workspace.openUrl(""));
        QCOMPARE(recorder_.urls.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestQtWorkspace)
#include "tst_qt_workspace.moc"
