// Show in Folder and Help through the desktop's opener, with a stand-in for it that runs until the
// test lets it end, on a session bus of the test's own where no file manager answers: one attempt
// at a time with a sign that it runs, and, where the folder or the page does not open, one alert
// that says what happened and gives where it is in text that can be copied.
#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Quillmark/platform/qt/qt_workspace.hpp"
#include "Quillmark/shell/export_progress_view.hpp"
#include "Quillmark/shell/not_opened_alert.hpp"
#include "tests/shell/app_harness.hpp"

using namespace quillmark;
using core::ExportStatus;
using shell::NotOpenedAlert;

class DesktopOpenersTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // An opener that notes each argument it is given, waits for the file "release" and ends with
    // this status, as xdg-open does once it has tried its programs.
    QString opener(int status) const {
        const QString script = path("opener.sh");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(script));
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n"
                                  "while [ ! -e '%2' ]; do sleep 0.05; done\nexit %3\n")
                       .arg(path("given.txt"), path("release"))
                       .arg(status)
                       .toUtf8());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        return script;
    }

    QStringList given() const {
        QFile file(path("given.txt"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    void release() const {
        QFile file(path("release"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The test runs on a bus of its own (or none), so that the desktop's file manager never
        // takes the folder from the opener.
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY2(!bus.isConnected() || !bus.interface()->isServiceRegistered(
                                           QStringLiteral("org.freedesktop.FileManager1")),
                 "a file manager answers on the test's session bus");
    }

    void init() {
        QFile::remove(path("given.txt"));
        QFile::remove(path("release"));
    }
    void cleanup() { release(); }  // no opener is left waiting

    // Three presses while the opener runs start it once; the button is disabled and the sheet
    // shows a busy cursor until it ends, and then one alert says where the font is.
    void showInFolderRunsOneAttemptAtATime() {
        platform::qt::QtWorkspace workspace(opener(3));
        bool isExporting = true;
        const ExportStatus status = ExportStatus::success("/tmp/out dir/Serif.otf");
        shell::ExportProgressView sheet(
            {[&] { return isExporting; }, [&](bool value) { isExporting = value; }},
            {[&] { return status; }, [](ExportStatus) {}}, workspace);
        sheet.show();
        QPushButton* button = nullptr;
        for (QPushButton* candidate : sheet.findChildren<QPushButton*>()) {
            if (candidate->text() == "Show in Folder") button = candidate;
        }
        QVERIFY(button);

        for (int press = 0; press < 3; ++press) {
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::qWait(100);
        }
        QTRY_COMPARE(given(), QStringList{"/tmp/out dir"});
        QVERIFY(!button->isEnabled());
        QCOMPARE(sheet.cursor().shape(), Qt::BusyCursor);
        QVERIFY(sheet.findChildren<NotOpenedAlert*>().isEmpty());

        release();
        QTRY_COMPARE(sheet.findChildren<NotOpenedAlert*>().size(), 1);
        QTest::qWait(300);
        QCOMPARE(sheet.findChildren<NotOpenedAlert*>().size(), 1);
        QCOMPARE(given().size(), 1);
        auto* alert = sheet.findChild<NotOpenedAlert*>("folderNotShownAlert");
        QVERIFY(alert);
        QCOMPARE(alert->windowTitle(), QString("Could Not Show the Folder"));
        QCOMPARE(alert->reasonLabel()->text(),
                 QString("The desktop's opener could not open it (status 3)."));
        QCOMPARE(alert->whereLabel()->text(), QString("The font is in:\n/tmp/out dir"));
        QVERIFY(alert->whereLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(button->isEnabled());
        QCOMPARE(sheet.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(isExporting);
    }

    // Help gives the page's address to the opener; where it ends with a failure, or there is no
    // opener at all, an alert over the window says which and gives the address to copy.
    void helpSaysWhatHappenedAndWhereThePageIs_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("reason");
        QTest::newRow("opened") << 0 << true << QString();
        QTest::newRow("opener failed")
            << 3 << true << "The desktop's opener could not open it (status 3).";
        QTest::newRow("no opener")
            << 0 << false << "Nothing on this computer can open a web address.";
    }
    void helpSaysWhatHappenedAndWhereThePageIs() {
        QFETCH(int, status);
        QFETCH(bool, present);
        QFETCH(QString, reason);
        const bool alerted = !reason.isEmpty();
        release();
        platform::qt::QtWorkspace workspace(present ? opener(status) : path("no-such-opener"));
        testing::AppHarness harness(&workspace);
        harness.app.command("Quillmark Help")->trigger();
        const QString address = QString::fromLatin1(shell::QuillmarkApp::helpPageAddress);
        if (present) {
            QTRY_COMPARE(given(), QStringList{address});
        }
        NotOpenedAlert* alert = nullptr;
        // A page that opens gives no answer to wait for: a second is long enough to see none.
        const bool shown = QTest::qWaitFor(
            [&] {
                alert = harness.window().findChild<NotOpenedAlert*>("helpNotOpenedAlert");
                return alert != nullptr && alert->isVisible();
            },
            alerted ? 5000 : 1000);
        QCOMPARE(shown, alerted);
        QTRY_VERIFY(!harness.app.helpOpening());
        if (!alerted) return;
        QCOMPARE(alert->windowTitle(), QString("Could Not Open the Help Page"));
        QCOMPARE(alert->reasonLabel()->text(), reason);
        QCOMPARE(alert->whereLabel()->text(), "The help page is at:\n" + address);
        QVERIFY(alert->windowModality() == Qt::WindowModal);
        QCOMPARE(alert->whereLabel()->textFormat(), Qt::PlainText);
        QVERIFY(alert->whereLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
        alert->okButton()->click();
        QTRY_VERIFY(!harness.window().findChild<NotOpenedAlert*>("helpNotOpenedAlert"));
    }

    // Three quick presses of Help while the opener runs start it once and give one alert, and
    // Help is disabled until the attempt ends; then it starts again.
    void helpRunsOneAttemptAtATime() {
        platform::qt::QtWorkspace workspace(opener(3));
        testing::AppHarness harness(&workspace);
        QAction* help = harness.app.command("Quillmark Help");
        for (int press = 0; press < 3; ++press) {
            help->trigger();
            QTest::qWait(100);
        }
        const QString address = QString::fromLatin1(shell::QuillmarkApp::helpPageAddress);
        QTRY_COMPARE(given(), QStringList{address});
        QVERIFY(!help->isEnabled());
        QVERIFY(harness.window().findChildren<NotOpenedAlert*>().isEmpty());

        release();
        QTRY_COMPARE(harness.window().findChildren<NotOpenedAlert*>().size(), 1);
        QTest::qWait(300);
        QCOMPARE(harness.window().findChildren<NotOpenedAlert*>().size(), 1);
        QCOMPARE(given().size(), 1);
        QVERIFY(help->isEnabled());
        harness.window().findChild<NotOpenedAlert*>()->okButton()->click();
        QTRY_VERIFY(harness.window().findChildren<NotOpenedAlert*>().isEmpty());
        help->trigger();
        QTRY_COMPARE(given().size(), 2);
    }
};

QTEST_MAIN(DesktopOpenersTest)
#include "desktop_openers_test.moc"
