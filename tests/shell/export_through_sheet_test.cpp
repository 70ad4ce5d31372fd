// An export as the user runs it: the warnings alert, the export panel, then the progress sheet
// over the window while the real inkpress writes the font, and the sheet's result buttons.
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>

#include "Quillmark/shell/export_progress_view.hpp"
#include "app_harness.hpp"

using namespace quillmark;

// Drives a font export from start to finish through the application harness. exportTo imports two
// fixture drawings, queues the answers for the warnings alert and the save panel, triggers the
// export command and lets events settle. Each test then watches the window's export sheet while
// inkpress writes the font, waits up to twenty seconds for the title to report the outcome, and
// closes the sheet with Return or a button. initTestCase fails the whole run at the start when the
// inkpress binary at QUILLMARK_DEV_INKPRESS is absent, because every test depends on it.
class ExportThroughSheetTest : public QObject {
    Q_OBJECT

    static QPushButton* button(QWidget* sheet, const QString& title) {
        // Finds a button by its exact text among all the sheet's descendants and skips hidden
        // ones, so a result button that exists but is not shown counts as absent; gives nullptr
        // when nothing matches.
        for (QPushButton* candidate : sheet->findChildren<QPushButton*>()) {
            if (candidate->text() == title && candidate->isVisible()) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Runs "Export Font..." to the given destination, answering the alert and the panel.
    static void exportTo(testing::AppHarness& h, const std::string& path) {
        h.importFixtures({"A.svg", "B.svg"});
        // The answers must be queued before the trigger because the command asks for the alert and
        // the save panel while it runs; index 0 picks the alert's first button, and the panel
        // result carries the chosen path.
        h.dialogs.queueAlertAnswer(0);  // "Export Anyway"
        h.dialogs.queueSaveAnswer(platform::SavePanelResult{path, 0});
        QAction* exportCommand = h.app.command("Export Font...");
        QVERIFY(exportCommand->isEnabled());
        exportCommand->trigger();
        testing::AppHarness::settle();
    }

  private slots:
    void initTestCase() {
        if (!std::filesystem::exists(QUILLMARK_DEV_INKPRESS)) {
            QFAIL("inkpress is not built");
        }
    }

    void successfulExportShowsThePathAndRevealsTheFile() {
        testing::AppHarness h;
        QTemporaryDir dir;
        const std::string path = dir.filePath("My Font.otf").toStdString();
        exportTo(h, path);
        QVERIFY(h.manager.isExporting());
        shell::ExportProgressView* sheet = h.window().exportSheet();
        QVERIFY(sheet->isVisible());
        QVERIFY(sheet->windowModality() == Qt::WindowModal);
        QCOMPARE(sheet->parentWidget(), &h.window());
        QCOMPARE(sheet->titleLabel()->text(), QString("Preparing Export..."));
        QCOMPARE(sheet->messageLabel()->text(), QString("Preparing font data for My Font"));

        // The font is written in the background, so the title is polled until it reports success
        // rather than read once.
        QTRY_COMPARE_WITH_TIMEOUT(sheet->titleLabel()->text(), QString("Export Complete!"), 20000);
        QCOMPARE(sheet->messageLabel()->text(),
                 QString::fromStdString("Font successfully exported to:\n" + path));
        // An OpenType file with CFF outlines begins with the four-byte tag OTTO, so these bytes
        // show that a real font landed at the chosen path.
        std::ifstream font(path, std::ios::binary);
        char tag[4] = {};
        font.read(tag, 4);
        QCOMPARE(std::string(tag, 4), std::string("OTTO"));

        // Return reveals the file through the workspace; the sheet stays up afterwards, and the
        // export ends only once Done is clicked.
        QTest::keyClick(sheet, Qt::Key_Return);
        QCOMPARE(h.workspace.revealedFiles(), std::vector<std::string>{path});
        testing::AppHarness::settle();
        QVERIFY(sheet->isVisible());
        button(sheet, "Done")->click();
        testing::AppHarness::settle();
        QVERIFY(!h.manager.isExporting());
        QVERIFY(!sheet->isVisible());
    }

    void failedExportShowsTheMessageAndOkCloses() {
        testing::AppHarness h;
        QTemporaryDir dir;
        // The folder in this path is never created, so writing the font fails and the sheet has to
        // report the failure.
        const std::string path = dir.filePath("no such folder/Font.ttf").toStdString();
        exportTo(h, path);
        shell::ExportProgressView* sheet = h.window().exportSheet();
        QTRY_COMPARE_WITH_TIMEOUT(sheet->titleLabel()->text(), QString("Export Failed"), 20000);
        QVERIFY(sheet->messageLabel()->text().startsWith("Font generation failed: "));
        QVERIFY(!button(sheet, "Done"));
        QVERIFY(button(sheet, "OK"));
        QTest::keyClick(sheet, Qt::Key_Return);
        testing::AppHarness::settle();
        QVERIFY(!h.manager.isExporting());
        QVERIFY(!sheet->isVisible());
    }
};

QTEST_MAIN(ExportThroughSheetTest)
#include "export_through_sheet_test.moc"
