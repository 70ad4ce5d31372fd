/*
 * These are Qt widget tests for QtDialogs, which shows open, save and alert requests as
 * window-modal dialogs over a main window. The answer reaches a callback only after the user acts.
 * Each test finds its dialog among the top-level widgets by object name. It then drives the dialog
 * as a user would, by typing a name, clicking a button, pressing Escape or changing the format
 * popup. It waits with the QTRY macros, which spin the event loop until the callback has run.
 * initTestCase creates a temporary folder with sample files and shows the window that every
 * QtDialogs is given as parent.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include "Quillmark/platform/qt/alert_labels.hpp"
#include "Quillmark/platform/qt/qt_dialogs.hpp"

using namespace quillmark::platform;
using quillmark::platform::qt::QtDialogs;

namespace {

// Returns the first top-level widget that has this object name, is visible and is a T, or null.
// Because hidden widgets are skipped, only a dialog currently on screen matches.
template <typename T>
T* openDialog(const char* objectName) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible()) {
            if (auto* dialog = qobject_cast<T*>(widget)) return dialog;
        }
    }
    return nullptr;
}

QPushButton* buttonWithText(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // The ampersand is stripped so that a label carrying a shortcut marker, such as "&Cancel",
        // still matches "Cancel".
        if (button->text().remove('&') == text) return button;
    }
    return nullptr;
}

// Types a name into the file dialog and presses its accept button, as a user would.
void typeAndAccept(QFileDialog* dialog, const QString& name) {
    // The widget-based QFileDialog's name field is reached by its object name.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // When a check here fails, QVERIFY returns only from this helper, so the rest of the helper is
    // skipped.
    QVERIFY(field != nullptr);
    field->setText(name);
    auto* box = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(box != nullptr);
    // A save dialog is accepted with its Save button, and any other dialog with Open.
    QPushButton* accept =
        box->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                    : QDialogButtonBox::Open);
    QVERIFY(accept != nullptr);
    QTest::mouseClick(accept, Qt::LeftButton);
}

}  // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT

  private:
    // Both members live for the whole test object: dir_ holds the files made in initTestCase, and
    // window_ parents every QtDialogs.
    QTemporaryDir dir_;
    QMainWindow window_;

    QString path(const QString& name) const { return dir_.filePath(name); }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        for (const char* name : {"a.svg", "b.svg", "notes.txt"}) {
            QFile file(path(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The window is shown so that window-modal dialogs have a visible parent.
        window_.resize(900, 600);
        window_.show();
    }

    void openPanelGivesTheChosenFiles() {
        QtDialogs dialogs(&window_);
        std::optional<std::vector<std::string>> chosen;
        bool called = false;
        dialogs.showOpenPanel({"Select SVG files to import as glyphs", {"svg"}, true},
                              [&](std::optional<std::vector<std::string>> paths) {
                                  called = true;
                                  chosen = std::move(paths);
                              });
        QVERIFY(!called);  // non-blocking: the answer comes later
        // The dialog is found immediately, so showOpenPanel has already shown it by the time it
        // returns.
        QFileDialog* dialog = openDialog<QFileDialog>("quillmarkOpenPanel");
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select SVG files to import as glyphs"));
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        // Allowing multiple selection corresponds to ExistingFiles.
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        QVERIFY(dialog->nameFilters().join(' ').contains(QStringLiteral("*.svg")));
        // Pointing the dialog at dir_ makes the relative names typed below resolve to its files.
        dialog->setDirectory(dir_.path());

        // Quoted names separated by a space select several files in QFileDialog's name field.
        typeAndAccept(dialog, QStringLiteral("\"a.svg\" \"b.svg\""));
        QTRY_VERIFY(called);
        QVERIFY(chosen.has_value());
        // The paths come back absolute and in the order typed.
        QCOMPARE(*chosen, (std::vector<std::string>{path("a.svg").toStdString(),
                                                    path("b.svg").toStdString()}));
    }

    void cancelledPanelGivesNothing() {
        QtDialogs dialogs(&window_);
        bool called = false;
        // chosen starts with an empty vector, so a nullopt answer is distinguishable from an
        // untouched value.
        std::optional<std::vector<std::string>> chosen{std::vector<std::string>{}};
        dialogs.showOpenPanel({"Open font project", {"fontproj"}, false},
                              [&](std::optional<std::vector<std::string>> paths) {
                                  called = true;
                                  chosen = std::move(paths);
                              });
        QFileDialog* dialog = openDialog<QFileDialog>("quillmarkOpenPanel");
        QVERIFY(dialog != nullptr);
        // Without multiple selection the dialog allows a single existing file.
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        // Rejecting the dialog acts as Cancel, which is answered with nullopt.
        dialog->reject();
        QTRY_VERIFY(called);
        QVERIFY(!chosen.has_value());
    }

    void exportPanelPopupChangesOnlyTheExtension() {
        QtDialogs dialogs(&window_);
        std::optional<SavePanelResult> result;
        FormatPopup popup{"Format:",
                          {{"OpenType (.otf)", "otf"},
                           {"TrueType (.ttf)", "ttf"},
                           {"Web Open Font Format (.woff)", "woff"},
                           {"Web Open Font Format 2 (.woff2)", "woff2"}},
                          0};
        dialogs.showSavePanel({"Export font", "My Font", {}, popup},
                              [&](std::optional<SavePanelResult> r) { result = std::move(r); });
        QFileDialog* dialog = openDialog<QFileDialog>("quillmarkSavePanel");
        QVERIFY(dialog != nullptr);
        dialog->setDirectory(dir_.path());
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(field != nullptr);
        // The suggested "My Font" already carries the extension of the popup's starting entry 0.
        QCOMPARE(field->text(), QStringLiteral("My Font.otf"));

        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("quillmarkFormatPopup"));
        QVERIFY(combo != nullptr);
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->itemText(3), QStringLiteral("Web Open Font Format 2 (.woff2)"));
        // The popup is the one format control: the dialog's own file-type list is not shown.
        auto* ownTypes = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // The dialog's own type list exists but is hidden.
        QVERIFY(ownTypes != nullptr);
        QVERIFY(!ownTypes->isVisible());

        // Each change swaps only the extension, to woff2 and then woff, because the old suffix is
        // one of the popup's extensions.
        combo->setCurrentIndex(3);
        QCOMPARE(field->text(), QStringLiteral("My Font.woff2"));
        combo->setCurrentIndex(2);
        QCOMPARE(field->text(), QStringLiteral("My Font.woff"));
        combo->setCurrentIndex(3);

        typeAndAccept(dialog, field->text());
        QTRY_VERIFY(result.has_value());
        // formatIndex reports the popup entry in effect when the dialog is accepted, here 3.
        QCOMPARE(QString::fromStdString(result->path), path("My Font.woff2"));
        QCOMPARE(result->formatIndex, 3);
    }

    void savePanelEnforcesTheExtensionOnATypedName() {
        QtDialogs dialogs(&window_);
        std::optional<SavePanelResult> result;
        dialogs.showSavePanel(
            {"Save font project", "My Font.fontproj", {"fontproj"}, std::nullopt, "Projects"},
            [&](std::optional<SavePanelResult> r) { result = std::move(r); });
        QFileDialog* dialog = openDialog<QFileDialog>("quillmarkSavePanel");
        QVERIFY(dialog != nullptr);
        // The request has no FormatPopup, so the dialog has no popup.
        QVERIFY(dialog->findChild<QComboBox*>(QStringLiteral("quillmarkFormatPopup")) == nullptr);
        // The request's label "Projects" names the single filter over its one extension.
        QCOMPARE(dialog->nameFilters(), QStringList{"Projects (*.fontproj)"});
        dialog->setDirectory(dir_.path());
        // The suffix "2" of "v1.2" is not fontproj, so ".fontproj" is appended rather than
        // replacing it.
        typeAndAccept(dialog, QStringLiteral("v1.2"));
        QTRY_VERIFY(result.has_value());
        QCOMPARE(QString::fromStdString(result->path), path("v1.2.fontproj"));
        // A value of -1 means the panel had no popup.
        QCOMPARE(result->formatIndex, -1);
    }

    // A panel starts in the folder its request names; without one, or when it is gone, in the
    // home folder, never in the process's working folder.
    void panelsStartInTheRequestedFolder_data() {
        // Open and save panels are each given a named folder that exists, no folder, and a folder
        // that does not exist. The last two rows expect to start in the home folder.
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        const QString named = dir_.filePath(QStringLiteral("named folder"));
        QVERIFY(QDir().mkpath(named));
        // The "none" and "gone" rows expect the "home" subfolder, which the test function points
        // HOME at.
        const QString home = dir_.filePath(QStringLiteral("home"));
        for (bool save : {false, true}) {
            const char* kind = save ? "save" : "open";
            QTest::addRow("%s, named", kind) << save << named << named;
            QTest::addRow("%s, none", kind) << save << QString() << home;
            // The "gone" folder is never created.
            QTest::addRow("%s, gone", kind)
                << save << dir_.filePath(QStringLiteral("gone")) << home;
        }
    }
    void panelsStartInTheRequestedFolder() {
        QFETCH(bool, save);
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        // HOME is saved so it can be restored once the panel has chosen its start folder.
        const QByteArray home = qgetenv("HOME");
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("home"))));
        qputenv("HOME", QFile::encodeName(dir_.filePath(QStringLiteral("home"))));
        // This check ensures the working folder differs from the expected one, so starting in the
        // working folder cannot pass by accident.
        QVERIFY(QDir::currentPath() != shown);

        QtDialogs dialogs(&window_);
        const char* name = save ? "quillmarkSavePanel" : "quillmarkOpenPanel";
        if (save) {
            SavePanelRequest request{"Export font", "My Font", {"otf"}, std::nullopt};
            request.folder = folder.toStdString();
            dialogs.showSavePanel(std::move(request), [](std::optional<SavePanelResult>) {});
        } else {
            OpenPanelRequest request{"Open font project", {"fontproj"}, false, "Projects"};
            request.folder = folder.toStdString();
            dialogs.showOpenPanel(std::move(request),
                                  [](std::optional<std::vector<std::string>>) {});
        }
        QFileDialog* dialog = openDialog<QFileDialog>(name);
        // HOME is restored before the check below, so a missing dialog does not leave it changed.
        qputenv("HOME", home);
        QVERIFY(dialog != nullptr);
        const QString started = dialog->directory().absolutePath();
        // Rejecting the panel hides it, so the next row's openDialog cannot find this one.
        dialog->reject();
        QCOMPARE(started, shown);
    }

    void replacingAFileIsAskedAboutTheNameWithItsExtension() {
        {
            // The block closes the file, leaving an empty Taken.otf in place before the panel
            // opens.
            QFile taken(path(QStringLiteral("Taken.otf")));
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }
        QtDialogs dialogs(&window_);
        std::optional<SavePanelResult> result;
        FormatPopup popup{"Format:", {{"OpenType (.otf)", "otf"}, {"TrueType (.ttf)", "ttf"}}, 0};
        dialogs.showSavePanel({"Export font", "My Font", {}, popup},
                              [&](std::optional<SavePanelResult> r) { result = std::move(r); });
        QFileDialog* dialog = openDialog<QFileDialog>("quillmarkSavePanel");
        QVERIFY(dialog != nullptr);
        dialog->setDirectory(dir_.path());

        // The question is modal, so answer it from the event loop once it is up.
        bool asked = false;
        // The handler answers only a visible box among the dialog's children. It records whether
        // the question names the full file name and then chooses Yes.
        QTimer::singleShot(0, [&] {
            for (QMessageBox* question : dialog->findChildren<QMessageBox*>()) {
                if (!question->isVisible()) continue;
                asked = question->text().contains(QStringLiteral("Taken.otf"));
                question->button(QMessageBox::Yes)->click();
            }
        });
        // The typed "Taken" gets ".otf" from the popup before the existence check, so the question
        // is about Taken.otf.
        typeAndAccept(dialog, QStringLiteral("Taken"));
        QTRY_VERIFY(result.has_value());
        QVERIFY(asked);
        // Answering Yes replaces the file, so the result is the existing file's path.
        QCOMPARE(QString::fromStdString(result->path), path("Taken.otf"));
    }

    void alertReportsTheButtonPressed() {
        QtDialogs dialogs(&window_);
        int pressed = -1;
        dialogs.showAlert({AlertStyle::critical,
                           "Export Warnings",
                           "🔴 Missing Space Character",
                           {"Export Anyway", "Cancel"}},
                          [&](int index) { pressed = index; });
        // The callback has not run yet, so the alert does not block.
        QCOMPARE(pressed, -1);
        auto* box = openDialog<QMessageBox>("quillmarkAlert");
        QVERIFY(box != nullptr);
        // The alert's title goes to the box's text, and its message to the informative text.
        QCOMPARE(box->text(), QStringLiteral("Export Warnings"));
        // Parsing the informative text as HTML gives the same plain string whether it is shown as
        // rich text, as colour symbols can make it, or as plain text.
        QCOMPARE(QTextDocumentFragment::fromHtml(box->informativeText()).toPlainText(),
                 QStringLiteral("🔴 Missing Space Character"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        // The first button in the list is the default.
        QCOMPARE(box->defaultButton(), buttonWithText(box, QStringLiteral("Export Anyway")));

        // Cancel is the second button in the list, so it answers index 1.
        QTest::mouseClick(buttonWithText(box, QStringLiteral("Cancel")), Qt::LeftButton);
        QTRY_COMPARE(pressed, 1);

        dialogs.showAlert({AlertStyle::warning, "Export Warnings", "", {"Export Anyway", "Cancel"}},
                          [&](int index) { pressed = index; });
        box = openDialog<QMessageBox>("quillmarkAlert");
        QVERIFY(box != nullptr);
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QTest::mouseClick(buttonWithText(box, QStringLiteral("Export Anyway")), Qt::LeftButton);
        QTRY_COMPARE(pressed, 0);
    }

    void escapeAnswersCancelAndTheDefaultAlertHasOk() {
        QtDialogs dialogs(&window_);
        int pressed = -1;
        dialogs.showAlert({AlertStyle::warning, "Export Warnings", "", {"Export Anyway", "Cancel"}},
                          [&](int index) { pressed = index; });
        auto* box = openDialog<QMessageBox>("quillmarkAlert");
        QVERIFY(box != nullptr);
        // Escape answers with Cancel's index, 1.
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_COMPARE(pressed, 1);

        pressed = -1;
        // An empty button list gives a single OK button, and Escape answers with its index, 0.
        dialogs.showAlert(
            {AlertStyle::informational, "Save Failed", "Could not save project: x", {}},
            [&](int index) { pressed = index; });
        box = openDialog<QMessageBox>("quillmarkAlert");
        QVERIFY(box != nullptr);
        QCOMPARE(box->icon(), QMessageBox::Information);
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_COMPARE(pressed, 0);

        // A message that names a file shows the name as typed, markup included.
        pressed = -1;
        dialogs.showAlert(
            {AlertStyle::informational, "<b>x</b>.fontproj", "Could not open <i>a</i>.svg", {}},
            [&](int index) { pressed = index; });
        box = openDialog<QMessageBox>("quillmarkAlert");
        QVERIFY(box != nullptr);
        // Both of the box's labels are plain text, so the tags in the title and message show as
        // typed instead of formatting.
        const qt::AlertLabels labels = qt::alertLabels(*box);
        for (QLabel* label : {labels.text, labels.informativeText}) {
            QVERIFY(label != nullptr);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QPushButton* ok = buttonWithText(box, QStringLiteral("OK"));
        QVERIFY(ok != nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_COMPARE(pressed, 0);
    }

    // The alerts reach QMessageBox's labels through the object names this Qt gives them: when a
    // Qt names them otherwise, this fails and says so, where the alerts would only lose their
    // plain text and coloured symbols.
    void findsTheMessageBoxsLabels() {
        // A bare QMessageBox tests alertLabels against Qt's own label names, without involving
        // QtDialogs.
        QMessageBox box;
        box.setText(QStringLiteral("The title"));
        box.setInformativeText(QStringLiteral("The message"));
        const qt::AlertLabels labels = qt::alertLabels(box);
        QVERIFY2(labels.text != nullptr && labels.informativeText != nullptr,
                 "QMessageBox's labels are no longer named qt_msgbox_label and "
                 "qt_msgbox_informativelabel: update Quillmark/platform/qt/alert_labels.cpp");
        QCOMPARE(labels.text->text(), QStringLiteral("The title"));
        QCOMPARE(labels.informativeText->text(), QStringLiteral("The message"));
    }
};

QTEST_MAIN(TestQtDialogs)
#include "tst_qt_dialogs.moc"
