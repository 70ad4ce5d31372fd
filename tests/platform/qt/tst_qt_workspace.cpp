/*
 * Exercises QtWorkspace, which reveals a file or opens an address either through a file manager on
 * the session bus or by running an opener program, and then reports an Outcome through a callback.
 * Each test passes a small shell script as the opener. The script writes its argument to
 * opened.txt beside the test file and exits with a chosen status, so the tests can check both what
 * was passed and how the exit status maps to the outcome. The callback is expected to arrive later
 * from the event loop, so several tests first check that it has not run and then wait with QTRY.
 * The reveal tests depend on whether a file manager is registered on the bus: one requires that
 * none is, one skips when one is, and one registers a fake.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <optional>

#include "Quillmark/platform/qt/qt_workspace.hpp"

using quillmark::platform::qt::QtWorkspace;
using Outcome = quillmark::platform::Workspace::Outcome;

// Stands in for the desktop's file manager on the session bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    // Each URI list passed to ShowItems is appended here in call order, so the test can compare
    // exactly what was asked to be shown.
    QStringList shown;

  public slots:
    // The slot's name and signature become the D-Bus method that ExportAllSlots publishes on the
    // interface named above; startupId is accepted but not checked.
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        shown += uris;
    }
};

class TestQtWorkspace : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QString file_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The space in the name checks that the path stays a single argument for the opener and is
        // encoded in the URI given to the file manager.
        file_ = dir_.filePath(QStringLiteral("My Font.otf"));
        // Opening for writing creates the empty file; the QFile closes when it goes out of scope.
        QFile file(file_);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // An opener that writes its argument beside the file and ends with this status.
    QString opener(int status) {
        // One script per status, so openers with different statuses can sit side by side in the
        // same directory.
        const QString path = dir_.filePath(QStringLiteral("opener-%1.sh").arg(status));
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        // printf %s writes the first argument with no trailing newline, so the file holds exactly
        // the path or address; %1 becomes the output file and %2 the exit status.
        script.write(QStringLiteral("#!/bin/sh\nprintf %s \"$1\" > \"%1\"\nexit %2\n")
                         .arg(dir_.filePath(QStringLiteral("opened.txt")))
                         .arg(status)
                         .toUtf8());
        // Only the owner bits are set, and the execute bit is what lets the script run as a
        // program.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        return path;
    }

    // An opener that stops on a signal, as one that crashes does.
    QString crashingOpener() {
        const QString path = dir_.filePath(QStringLiteral("crashing-opener.sh"));
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        // The shell kills itself with SIGKILL, so the opener ends by a signal and has no exit
        // status.
        script.write("#!/bin/sh\nkill -KILL $$\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        return path;
    }

    void revealWithoutAFileManagerOpensTheFolder() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            // This test needs the folder opener to be used, so it fails outright if a file manager
            // is on the bus; with no bus connected, there is nothing to check.
            QVERIFY(!bus.interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.FileManager1")));
        }
        const QString opened = dir_.filePath(QStringLiteral("opened.txt"));
        // Clears any output left by an earlier test, so only this call's opener can create the
        // file.
        QFile::remove(opened);
        std::optional<Outcome> outcome;
        QtWorkspace(opener(0)).revealFile(file_.toStdString(),
                                          [&](const Outcome& answer) { outcome = answer; });
        QVERIFY(!outcome);  // the answer comes from the event loop
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 5000);
        QVERIFY(outcome->wasTaken());
        QFile openedFile(opened);
        QVERIFY(openedFile.open(QIODevice::ReadOnly));
        // Without a file manager, the opener is given the folder that holds the file, not the file
        // itself.
        QCOMPARE(QString::fromUtf8(openedFile.readAll()), dir_.path());
    }

    // xdg-open ends with a status of its own when it finds no way to open a folder; without an
    // opener nothing can be asked.
    void revealSaysWhyNothingOpenedTheFolder() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() &&
            bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1"))) {
            QSKIP("a file manager answers on this bus");
        }
        // Each case pairs an opener with the expected answer: a normal nonzero exit keeps its
        // status, a death by signal gives openerFailed with no status, and a program that does not
        // exist gives nothingCanOpen.
        const struct {
            QString folderOpener;
            Outcome::Kind kind;
            std::optional<int> status;
        } cases[] = {{opener(3), Outcome::Kind::openerFailed, 3},
                     {crashingOpener(), Outcome::Kind::openerFailed, {}},
                     {dir_.filePath("no-such-opener"), Outcome::Kind::nothingCanOpen, {}}};
        for (const auto& each : cases) {
            std::optional<Outcome> outcome;
            QtWorkspace(each.folderOpener)
                .revealFile(file_.toStdString(), [&](const Outcome& answer) { outcome = answer; });
            QVERIFY(!outcome);
            QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 5000);
            QCOMPARE(outcome->kind, each.kind);
            QCOMPARE(outcome->exitStatus, each.status);
        }
    }

    void revealAsksTheFileManagerToShowTheFile() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) QSKIP("no session bus (run under dbus-run-session)");
        FakeFileManager manager;
        const QString service = QStringLiteral("org.freedesktop.FileManager1");
        // Publishes the fake at the object path and service name the workspace calls; both are
        // withdrawn right after the answer, so later tests see no file manager.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(service));

        QFile::remove(dir_.filePath(QStringLiteral("opened.txt")));
        std::optional<Outcome> outcome;
        // The opener here exits with 3, so a taken outcome can only come from the file manager
        // answering.
        QtWorkspace(opener(3)).revealFile(file_.toStdString(),
                                          [&](const Outcome& answer) { outcome = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 5000);
        bus.unregisterService(service);
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));

        QVERIFY(outcome->wasTaken());
        // The file manager receives a single file URI for the file itself, with the space encoded
        // by QUrl.
        QCOMPARE(manager.shown, QStringList{QUrl::fromLocalFile(file_).toString()});
        QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("opened.txt"))));
    }

    // The opener is given the address; its exit status is the answer. An address that does not
    // parse is not given to it.
    void openUrlAnswersWithTheOpenersStatus() {
        const QString opened = dir_.filePath(QStringLiteral("opened.txt"));
        // Status 0 must give a taken outcome with no exit status, while status 3 must give an
        // outcome that is not taken and carries 3.
        for (int status : {0, 3}) {
            QFile::remove(opened);
            std::optional<Outcome> outcome;
            QtWorkspace(opener(status))
                .openUrl("https://quillmark.example/help",
                         [&](const Outcome& answer) { outcome = answer; });
            QVERIFY(!outcome);
            QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 5000);
            QCOMPARE(outcome->wasTaken(), status == 0);
            QCOMPARE(outcome->exitStatus, status == 0 ? std::nullopt : std::optional<int>(status));
            QFile openedFile(opened);
            QVERIFY(openedFile.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(openedFile.readAll()),
                     QStringLiteral("https://quillmark.example/help"));
        }
        QFile::remove(opened);
        // Both a string with spaces and an empty string fail to parse as an address and must
        // answer nothingCanOpen without running the opener.
        for (const char* url : {"not a url with spaces", ""}) {
            std::optional<Outcome> outcome;
            QtWorkspace(opener(0)).openUrl(url, [&](const Outcome& answer) { outcome = answer; });
            QTRY_VERIFY(outcome.has_value());
            QCOMPARE(outcome->kind, Outcome::Kind::nothingCanOpen);
        }
        // Waits briefly so that an opener started by mistake would have had time to write its file
        // before the check.
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(opened));
    }
};

QTEST_GUILESS_MAIN(TestQtWorkspace)
#include "tst_qt_workspace.moc"
