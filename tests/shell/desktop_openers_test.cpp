// Show in Folder and Help through the desktop's opener, with a stand-in for it that runs until the
// test lets it end: one folder attempt at a time with a sign that it runs, and, where nothing can
// open the folder or the page, one alert that gives where it is in text that can be copied.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Quillmark/platform/qt/qt_workspace.hpp"
#include "Quillmark/shell/export_progress_view.hpp"
#include "tests/shell/app_harness.hpp"

using namespace quillmark;
using core::ExportStatus;

namespace {

QLabel* informativeLabel(const QMessageBox& alert) {
    return alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
}

}  // namespace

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
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() &&
            bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1"))) {
            QSKIP("a file manager answers on this bus");
        }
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
        exporting::ExportProgressView sheet(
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
        QVERIFY(sheet.findChildren<QMessageBox*>().isEmpty());

        release();
        QTRY_COMPARE(sheet.findChildren<QMessageBox*>().size(), 1);
        QTest::qWait(300);
        QCOMPARE(sheet.findChildren<QMessageBox*>().size(), 1);
        QCOMPARE(given().size(), 1);
        auto* alert = sheet.findChild<QMessageBox*>("folderNotShownAlert");
        QVERIFY(alert);
        QCOMPARE(alert->windowTitle(), QString("Could Not Show the Folder"));
        QCOMPARE(alert->informativeText(), QString("The font is in:\n/tmp/out dir"));
        QVERIFY(informativeLabel(*alert)->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(button->isEnabled());
        QCOMPARE(sheet.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(isExporting);
    }

    // Help gives the page's address to the opener; where it ends with a failure, or there is no
    // opener at all, an alert over the window gives the address to copy.
    void helpSaysWhereThePageIsWhenNothingCanOpenIt_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("alerted");
        QTest::newRow("opened") << 0 << true << false;
        QTest::newRow("nothing can open it") << 3 << true << true;
        QTest::newRow("no opener") << 0 << false << true;
    }
    void helpSaysWhereThePageIsWhenNothingCanOpenIt() {
        QFETCH(int, status);
        QFETCH(bool, present);
        QFETCH(bool, alerted);
        release();
        platform::qt::QtWorkspace workspace(present ? opener(status) : path("no-such-opener"));
        testing::AppHarness harness(&workspace);
        harness.app.command("Quillmark Help")->trigger();
        const QString address = QString::fromLatin1(ui::QuillmarkApp::helpPageAddress);
        if (present) {
            QTRY_COMPARE(given(), QStringList{address});
        }
        QMessageBox* alert = nullptr;
        // A page that opens gives no answer to wait for: a second is long enough to see none.
        const bool shown = QTest::qWaitFor(
            [&] {
                alert = harness.window().findChild<QMessageBox*>("helpNotOpenedAlert");
                return alert != nullptr && alert->isVisible();
            },
            alerted ? 5000 : 1000);
        QCOMPARE(shown, alerted);
        if (!alerted) return;
        QCOMPARE(alert->windowTitle(), QString("Could Not Open the Help Page"));
        QCOMPARE(alert->text(), QString("Nothing on this computer can open a web address."));
        QCOMPARE(alert->informativeText(), "The help page is at:\n" + address);
        QVERIFY(alert->windowModality() == Qt::WindowModal);
        QLabel* where = informativeLabel(*alert);
        QCOMPARE(where->textFormat(), Qt::PlainText);
        QVERIFY(where->textInteractionFlags() & Qt::TextSelectableByMouse);
        alert->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!harness.window().findChild<QMessageBox*>("helpNotOpenedAlert"));
    }
};

QTEST_MAIN(DesktopOpenersTest)
#include "desktop_openers_test.moc"
