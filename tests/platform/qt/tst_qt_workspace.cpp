#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "Quillmark/platform/qt/qt_workspace.hpp"

using quillmark::platform::qt::QtWorkspace;

// Stands in for the browser and the desktop's folder opener.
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
        for (const char* scheme : {"file", "https"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder_, "open");
        }
    }

    void cleanupTestCase() {
        for (const char* scheme : {"file", "https"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    void init() { recorder_.urls.clear(); }

    void revealWithoutAFileManagerOpensTheFolder() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            QVERIFY(!bus.interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.FileManager1")));
        }
        QVERIFY(QtWorkspace().revealFile(file_.toStdString()));
        QCOMPARE(recorder_.urls, QList<QUrl>{QUrl::fromLocalFile(dir_.path())});
    }

    void revealAsksTheFileManagerToShowTheFile() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) QSKIP("no session bus (run under dbus-run-session)");
        FakeFileManager manager;
        const QString service = QStringLiteral("org.freedesktop.FileManager1");
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(service));

        bool shown = QtWorkspace().revealFile(file_.toStdString());
        bus.unregisterService(service);
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));

        QVERIFY(shown);
        QCOMPARE(manager.shown, QStringList{QUrl::fromLocalFile(file_).toString()});
        QVERIFY(recorder_.urls.isEmpty());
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
