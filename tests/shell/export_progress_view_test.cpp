// The export sheet read from plain values: what each status shows, which buttons it offers and
// what they do; Done, OK, and Escape or the window's close once the result shows, end the
// exporting state.
#include "Quillmark/shell/export_progress_view.hpp"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <optional>

#include "Quillmark/platform/recording_workspace.hpp"
#include "Quillmark/shell/not_opened_alert.hpp"

using namespace quillmark;
using core::ExportStatus;
using shell::ExportProgressView;
using Outcome = platform::Workspace::Outcome;

// Registers Outcome with Qt's meta-type system, so the data rows below can carry it in a column
// with QTest::addColumn<Outcome>.
Q_DECLARE_METATYPE(Outcome)

class ExportProgressViewTest : public QObject {
    Q_OBJECT

    bool isExporting = true;
    // The status the sheet reads through its binding. Each test sets it before makeSheet; a later
    // change shows only after the sheet's refresh, as theSheetFollowsTheStatusWhenRefreshed
    // checks.
    ExportStatus status;
    // Records every file the sheet asks to reveal in revealedFiles. answer is the outcome it
    // gives, and with keepsRequestsRunning set a request stays running until answerRunning answers
    // it.
    platform::RecordingWorkspace workspace;

    // Both bindings read and write this fixture's fields, so a button that ends the export shows
    // up as isExporting turning false. The font name feeds the preparing message ("Preparing font
    // data for My Font"), and refresh runs before show so the labels already match the status.
    std::unique_ptr<ExportProgressView> makeSheet() {
        auto sheet = std::make_unique<ExportProgressView>(
            ui::Binding<bool>{[this] { return isExporting; },
                              [this](bool value) { isExporting = value; }},
            ui::Binding<ExportStatus>{[this] { return status; },
                                      [this](ExportStatus value) { status = value; }},
            workspace);
        sheet->setFontName("My Font");
        sheet->setOutputFormat("Font");
        sheet->refresh();
        sheet->show();
        return sheet;
    }

    // Lists only visible buttons, in findChildren order. Buttons for other statuses may exist but
    // be hidden, and the QStringList comparison makes that order part of each check.
    static QStringList visibleButtons(const ExportProgressView& sheet) {
        QStringList titles;
        for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
            if (button->isVisible()) {
                titles << button->text();
            }
        }
        return titles;
    }

    // Unlike visibleButtons, matches hidden buttons too and returns the first with the title, or
    // nullptr. Callers call through the result directly, so the title must exist.
    static QPushButton* button(const ExportProgressView& sheet, const QString& title) {
        for (QPushButton* candidate : sheet.findChildren<QPushButton*>()) {
            if (candidate->text() == title) {
                return candidate;
            }
        }
        return nullptr;
    }

  private slots:
    // The fixture object outlives each test function, so its fields are reset here. revealedFiles
    // is not cleared, which is why tests compare against a count taken first. With Outcome::taken,
    // a reveal raises no alert unless a row sets another answer.
    void init() {
        isExporting = true;
        status = ExportStatus::preparing();
        workspace.answer = Outcome::taken();
        workspace.keepsRequestsRunning = false;
    }

    // The kind is passed as an int and cast back, so Kind needs no meta-type. text is the path for
    // success, the error for failed, and empty while the export runs.
    void eachStatusShowsItsTitleMessageAndButtons_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("preparing") << int(ExportStatus::Kind::preparing) << ""
                                   << "Preparing Export..."
                                   << "Preparing font data for My Font" << QStringList{};
        QTest::newRow("exporting") << int(ExportStatus::Kind::exporting) << ""
                                   << "Generating Font..."
                                   << "Creating Font file..." << QStringList{};
        // The success message is the fixed line, a newline, then the path unchanged, spaces
        // included.
        QTest::newRow("success") << int(ExportStatus::Kind::success) << "/tmp/out dir/My Font.otf"
                                 << "Export Complete!"
                                 << "Font successfully exported to:\n/tmp/out dir/My Font.otf"
                                 << QStringList{"Show in Folder", "Done"};
        QTest::newRow("failed") << int(ExportStatus::Kind::failed)
                                << "Font generation failed: bad glyph"
                                << "Export Failed"
                                << "Font generation failed: bad glyph" << QStringList{"OK"};
    }
    // Builds the status from the row's kind and text, then checks the labels, the visible buttons
    // in order, and that the sheet is window-modal.
    void eachStatusShowsItsTitleMessageAndButtons() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QStringList, buttons);
        status = {static_cast<ExportStatus::Kind>(kind), text.toStdString()};
        auto sheet = makeSheet();
        QCOMPARE(sheet->titleLabel()->text(), title);
        QCOMPARE(sheet->messageLabel()->text(), message);
        QCOMPARE(visibleButtons(*sheet), buttons);
        QVERIFY(sheet->windowModality() == Qt::WindowModal);
    }

    // One sheet, refreshed twice: preparing, then exporting, then failed, where OK is the only
    // visible button.
    void theSheetFollowsTheStatusWhenRefreshed() {
        auto sheet = makeSheet();
        QCOMPARE(sheet->titleLabel()->text(), QString("Preparing Export..."));
        status = ExportStatus::exporting();
        sheet->refresh();
        QCOMPARE(sheet->titleLabel()->text(), QString("Generating Font..."));
        status = ExportStatus::failed("nope");
        sheet->refresh();
        QCOMPARE(visibleButtons(*sheet), QStringList{"OK"});
    }

    // On failure Return acts as OK and writes false through the exporting binding.
    void returnPressesOkOnFailure() {
        status = ExportStatus::failed("Font generation failed: x");
        auto sheet = makeSheet();
        QTest::keyClick(sheet.get(), Qt::Key_Return);
        QVERIFY(!isExporting);
    }

    // On success Return acts as Show in Folder: the path is revealed unchanged, and exporting
    // stays true until Done is clicked.
    void returnRevealsTheFileOnSuccessAndKeepsTheSheet() {
        status = ExportStatus::success("/tmp/with space/Serif.woff2");
        auto sheet = makeSheet();
        QTest::keyClick(sheet.get(), Qt::Key_Return);
        QCOMPARE(workspace.revealedFiles().back(), std::string("/tmp/with space/Serif.woff2"));
        QVERIFY(isExporting);
        button(*sheet, "Done")->click();
        QVERIFY(!isExporting);
    }

    // Where the desktop cannot open the folder, an alert says what happened and gives the folder;
    // once it is answered, the sheet's Done still ends the export.
    void showInFolderSaysWhatHappenedAndWhereTheFontIs_data() {
        // openerFailed takes an optional status: 3 gives the numbered reason, and nullopt the
        // stopped-before-opening one.
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no opener")
            << Outcome::nothingCanOpen() << "Nothing on this computer can open a folder.";
        QTest::newRow("opener failed")
            << Outcome::openerFailed(3) << "The desktop's opener could not open it (status 3).";
        QTest::newRow("opener stopped") << Outcome::openerFailed(std::nullopt)
                                        << "The desktop's opener stopped before it could open it.";
    }
    void showInFolderSaysWhatHappenedAndWhereTheFontIs() {
        QFETCH(Outcome, outcome);
        QFETCH(QString, reason);
        // The "<b>" directory tests that the path shows literally. whereLabel gives the folder,
        // which is the path without "/Serif.woff2".
        status = ExportStatus::success("/tmp/with space/<b>/Serif.woff2");
        workspace.answer = outcome;
        auto sheet = makeSheet();
        button(*sheet, "Show in Folder")->click();
        auto* alert = sheet->findChild<shell::NotOpenedAlert*>("folderNotShownAlert");
        QVERIFY(alert);
        QTRY_VERIFY(alert->isVisible());
        QCOMPARE(alert->windowTitle(), QString("Could Not Show the Folder"));
        QCOMPARE(alert->reasonLabel()->text(), reason);
        QCOMPARE(alert->whereLabel()->text(), QString("The font is in:\n/tmp/with space/<b>"));
        // The folder shows as typed, and can be copied.
        for (QLabel* label : {alert->reasonLabel(), alert->whereLabel()}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
        QVERIFY(alert->windowModality() == Qt::WindowModal);
        QVERIFY(isExporting);
        alert->okButton()->click();
        // After OK the alert must leave the sheet's children, waited for with QTRY, before Done
        // still ends the export.
        QTRY_VERIFY(!sheet->findChild<QDialog*>("folderNotShownAlert"));
        button(*sheet, "Done")->click();
        QVERIFY(!isExporting);
    }

    // While the opener runs, Show in Folder is disabled and the sheet busy; a second press
    // starts nothing, and the answer comes once.
    void showInFolderWaitsForTheAttemptThatRuns() {
        // Requests stay running, so the first click's attempt is still open while the code below
        // tries to start more.
        status = ExportStatus::success("/tmp/Serif.otf");
        workspace.keepsRequestsRunning = true;
        auto sheet = makeSheet();
        const std::size_t before = workspace.revealedFiles().size();
        QPushButton* show = button(*sheet, "Show in Folder");
        show->click();
        QVERIFY(sheet->revealing());
        QVERIFY(!show->isEnabled());
        QCOMPARE(sheet->cursor().shape(), Qt::BusyCursor);
        // A direct showInFolder, a Return and a refresh during the attempt add nothing:
        // revealedFiles grows by exactly one, and the button stays disabled.
        sheet->showInFolder("/tmp/Serif.otf");
        QTest::keyClick(sheet.get(), Qt::Key_Return);
        sheet->refresh();
        QVERIFY(!show->isEnabled());
        QCOMPARE(workspace.revealedFiles().size(), before + 1);
        // Answering with taken re-enables the button, restores the arrow cursor and shows no
        // alert. A second click is then a new attempt (before + 2), and its failure gives exactly
        // one alert.
        workspace.answerRunning(Outcome::taken());
        QVERIFY(show->isEnabled());
        QCOMPARE(sheet->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!sheet->findChild<QDialog*>("folderNotShownAlert"));
        show->click();
        QCOMPARE(workspace.revealedFiles().size(), before + 2);
        workspace.answerRunning(Outcome::openerFailed(3));
        QCOMPARE(sheet->findChildren<shell::NotOpenedAlert*>().size(), 1);
    }

    // Space on Show in Folder, and Space again while the opener runs: the second press does
    // nothing (it neither closes the sheet nor starts a second attempt), and the focus is back
    // on Show in Folder once the attempt ends, under its one alert.
    void aSecondSpaceWhileTheOpenerRunsDoesNothing() {
        // before is read before the sheet exists. The sheet is activated so that
        // QApplication::focusWidget, which the key presses go to, is on it.
        status = ExportStatus::success("/tmp/Serif.otf");
        workspace.keepsRequestsRunning = true;
        const std::size_t before = workspace.revealedFiles().size();
        auto sheet = makeSheet();
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
        QPushButton* show = button(*sheet, "Show in Folder");
        show->setFocus();
        QVERIFY(show->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(workspace.running(), std::size_t(1));
        // Had the focus moved to Done, the second Space would press Done and end the export.
        QVERIFY(!button(*sheet, "Done")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(isExporting);
        QVERIFY(sheet->isVisible());
        QCOMPARE(workspace.revealedFiles().size(), before + 1);
        workspace.answerRunning(Outcome::openerFailed(3));
        QCOMPARE(sheet->findChildren<shell::NotOpenedAlert*>().size(), 1);
        // Once the failed attempt's alert shows, the sheet's own focus widget is Show in Folder
        // again.
        QCOMPARE(sheet->focusWidget(), show);
    }

    // Escape and the window's close do nothing while the export runs; once the result shows,
    // they end the exporting state as Done and OK do.
    void escapeAndClosingEndOnlyAShownResult_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<bool>("ends");
        // Two rows per status, Escape and close, eight in all. Only success and failed end the
        // export.
        const struct {
            const char* name;
            ExportStatus::Kind kind;
            bool ends;
        } statuses[] = {{"preparing", ExportStatus::Kind::preparing, false},
                        {"exporting", ExportStatus::Kind::exporting, false},
                        {"success", ExportStatus::Kind::success, true},
                        {"failed", ExportStatus::Kind::failed, true}};
        for (const auto& each : statuses) {
            for (bool byEscape : {true, false}) {
                QTest::addRow("%s, %s", each.name, byEscape ? "Escape" : "close")
                    << int(each.kind) << byEscape << each.ends;
            }
        }
    }
    void escapeAndClosingEndOnlyAShownResult() {
        QFETCH(int, kind);
        QFETCH(bool, byEscape);
        QFETCH(bool, ends);
        // The same text serves as the success path or the failure message, and is unused while the
        // export runs.
        status = {static_cast<ExportStatus::Kind>(kind), "/tmp/Serif.otf"};
        auto sheet = makeSheet();
        if (byEscape) {
            QTest::keyClick(sheet.get(), Qt::Key_Escape);
        } else {
            // close() sends the sheet a close event, as the window's close button does.
            sheet->close();
        }
        QCOMPARE(isExporting, !ends);
        // A running export must also leave the sheet shown. Ended rows do not check visibility.
        if (!ends) {
            QVERIFY(sheet->isVisible());
        }
    }
};

// Creates the QApplication the widgets need and runs each private slot, with init before every
// test function.
QTEST_MAIN(ExportProgressViewTest)
#include "export_progress_view_test.moc"
