// Where the keyboard focus goes when a dialog closes, with the program's real panels, alerts and
// sheets: back to the widget that had it when the dialog opened; where none had it, to the view
// that opened the dialog or the window itself, and where a load replaced the view, to the new
// view; never to the Font Name field that happens to come first in the window.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app_harness.hpp"

using namespace quillmark;

namespace {

// The application as main() builds it, active, with two glyphs.
struct RealDialogsApp : testing::RealDialogsAppHarness {
    bool active = false;

    RealDialogsApp() {
        window().activateWindow();
        active = QTest::qWaitForWindowActive(&window());
        importFixtures({"A.svg", "B.svg"});
    }

    template <class T = QWidget>
    T* find(const char* name) {
        return window().findChild<T*>(QString::fromLatin1(name));
    }
};

// The dialog shown with this object name, once it is there and active.
QDialog* shownDialog(const QString& name) {
    QDialog* found = nullptr;
    const auto look = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog && dialog->objectName() == name && dialog->isVisible()) {
                found = dialog;
            }
        }
        return found != nullptr && found->isActiveWindow();
    };
    if (!QTest::qWaitFor(look, 5000)) {
        return nullptr;
    }
    return found;
}

// Keys go where the user's keys go: to the focused widget of the active window.
void press(Qt::Key key) {
    QWidget* to = QApplication::focusWidget();
    QTest::keyClick(to != nullptr ? to : QApplication::activeWindow(), key);
}

QPushButton* buttonTitled(QWidget* dialog, const QString& title) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == title && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

QString nameOf(const QWidget* widget) {
    if (widget == nullptr) {
        return QStringLiteral("nothing");
    }
    return widget->objectName().isEmpty() ? widget->accessibleName() : widget->objectName();
}

// The focus once the window is active again after a dialog closed, as a window manager makes it
// (the offscreen platform activates no window by itself).
QWidget* focusAfterClose(QWidget& window) {
    testing::AppHarness::settle();
    if (!window.isActiveWindow()) {
        window.activateWindow();
    }
    if (!QTest::qWaitForWindowActive(&window)) {
        return nullptr;
    }
    testing::AppHarness::settle();
    return QApplication::focusWidget();
}

// On the kerning tab, chosen with a click: the grid that had the focus is gone with the glyph
// tab, and the tab picker has it.
void toKerningTab(RealDialogsApp& h) {
    QVERIFY(h.active);
    auto* picker = h.find("tabPicker");
    QVERIFY(picker != nullptr);
    QList<QToolButton*> segments = picker->findChildren<QToolButton*>();
    QCOMPARE(segments.size(), 2);
    QTest::mouseClick(segments[1], Qt::LeftButton);
    testing::AppHarness::settle();
    QVERIFY(h.find("kerningEditorView") != nullptr);
    QCOMPARE(QApplication::focusWidget(), segments[1]);
}

// Where the dialog is opened from, as a row gives it.
enum class Start { nothing, pairList, searchField };

// Gives the focus as the row says, returns the widget expected to have it after the dialog.
QWidget* startFrom(RealDialogsApp& h, Start start) {
    switch (start) {
        case Start::nothing:
            QApplication::focusWidget()->clearFocus();
            testing::AppHarness::settle();
            return &h.window();
        case Start::pairList: {
            h.manager.editProject([](core::FontProject& project) {
                project.kerningPairs.push_back({.leftGlyph = "A", .rightGlyph = "B", .value = -40});
            });
            testing::AppHarness::settle();
            auto* list = h.find<QListView>("kerningPairList");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
            QTest::qVerify(list->hasFocus(), "list->hasFocus()", "", __FILE__, __LINE__);
            return list;
        }
        case Start::searchField: {
            auto* field = h.find<QLineEdit>("kerningSearchField");
            QTest::mouseClick(field, Qt::LeftButton);
            return field;
        }
    }
    return nullptr;
}

// Types the path into the panel shown with this name and accepts it with its button.
void answerPanel(const char* name, const QString& path, QDialogButtonBox::StandardButton accept) {
    auto* panel = qobject_cast<QFileDialog*>(shownDialog(QString::fromLatin1(name)));
    QVERIFY2(panel != nullptr, name);
    panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    QTest::mouseClick(panel->findChild<QDialogButtonBox*>()->button(accept), Qt::LeftButton);
}

// Opens one kind of dialog and closes it as a user does.
using OpenAndClose = std::function<void(RealDialogsApp&)>;

void escapeFrom(const char* name) {
    QDialog* dialog = shownDialog(QString::fromLatin1(name));
    QVERIFY2(dialog != nullptr, name);
    press(Qt::Key_Escape);
    QTRY_VERIFY(!dialog || !dialog->isVisible());
}

}  // namespace

Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(OpenAndClose)

class DialogFocusTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (!std::filesystem::exists(QUILLMARK_DEV_INKPRESS)) {
            QFAIL("inkpress is not built");
        }
    }

    // The add-pair sheet, opened with a click on +, closed with Add Pair, Cancel or Escape.
    void addPairSheetGivesTheFocusBack_data() {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cancel, nothing focused") << Start::nothing << "Cancel"
                                                 << "addKerningPairButton";
        QTest::newRow("add, nothing focused") << Start::nothing << "Add Pair"
                                              << "addKerningPairButton";
        QTest::newRow("escape, nothing focused") << Start::nothing << "Escape"
                                                 << "addKerningPairButton";
        QTest::newRow("add, from the list") << Start::pairList << "Add Pair"
                                            << "kerningPairList";
        QTest::newRow("cancel, from the search field") << Start::searchField << "Cancel"
                                                       << "kerningSearchField";
    }
    void addPairSheetGivesTheFocusBack() {
        QFETCH(Start, start);
        QFETCH(QString, close);
        QFETCH(QString, expected);
        RealDialogsApp h;
        toKerningTab(h);
        startFrom(h, start);
        const std::size_t pairs = h.manager.currentProject().kerningPairs.size();

        QTest::mouseClick(h.find<QToolButton>("addKerningPairButton"), Qt::LeftButton);
        QDialog* sheet = shownDialog(QStringLiteral("addKerningPairSheet"));
        QVERIFY(sheet != nullptr);
        if (close == "Escape") {
            press(Qt::Key_Escape);
        } else {
            QTest::mouseClick(buttonTitled(sheet, close), Qt::LeftButton);
        }
        QCOMPARE(nameOf(focusAfterClose(h.window())), expected);
        // Add Pair selects the new pair in the list; the focus stays where it was.
        const std::size_t added = close == "Add Pair" ? 1 : 0;
        QCOMPARE(h.manager.currentProject().kerningPairs.size(), pairs + added);
        if (added) {
            QCOMPARE(h.manager.selectedKerningPairId(),
                     std::optional(h.manager.currentProject().kerningPairs.back().id));
        }
    }

    // Each panel, alert and sheet the menus open, closed with Escape: with nothing focused the
    // window keeps the focus to itself, from the pair list it goes back to the list.
    void menuDialogsGiveTheFocusBack_data() {
        QTest::addColumn<Start>("start");
        QTest::addColumn<OpenAndClose>("openAndClose");
        const std::vector<std::pair<const char*, OpenAndClose>> dialogs{
            {"Open",
             [](RealDialogsApp& h) {
                 h.app.command("Open Project...")->trigger();
                 escapeFrom("quillmarkOpenPanel");
             }},
            {"Import",
             [](RealDialogsApp& h) {
                 h.app.command("Import SVG...")->trigger();
                 escapeFrom("quillmarkOpenPanel");
             }},
            {"Save As",
             [](RealDialogsApp& h) {
                 h.app.command("Save As...")->trigger();
                 escapeFrom("quillmarkSavePanel");
             }},
            {"export warnings",
             [](RealDialogsApp& h) {
                 h.app.command("Export Font...")->trigger();
                 escapeFrom("quillmarkAlert");
             }},
            {"export panel",
             [](RealDialogsApp& h) {
                 h.app.command("Export Font...")->trigger();
                 QDialog* alert = shownDialog(QStringLiteral("quillmarkAlert"));
                 QVERIFY(alert != nullptr);
                 QTest::mouseClick(buttonTitled(alert, "Export Anyway"), Qt::LeftButton);
                 escapeFrom("quillmarkSavePanel");
             }},
            {"licences",
             [](RealDialogsApp& h) {
                 h.app.command("Third-Party Licenses...")->trigger();
                 escapeFrom("licensesSheet");
             }},
            {"help alert",
             [](RealDialogsApp& h) {
                 h.workspace.keepsRequestsRunning = true;
                 h.app.command("Quillmark Help")->trigger();
                 h.workspace.answerRunning(platform::Workspace::Outcome::nothingCanOpen());
                 escapeFrom("helpNotOpenedAlert");
             }},
        };
        for (const auto& [name, openAndClose] : dialogs) {
            QTest::addRow("%s, nothing focused", name) << Start::nothing << openAndClose;
            QTest::addRow("%s, from the list", name) << Start::pairList << openAndClose;
        }
    }
    void menuDialogsGiveTheFocusBack() {
        QFETCH(Start, start);
        QFETCH(OpenAndClose, openAndClose);
        RealDialogsApp h;
        toKerningTab(h);
        QWidget* expected = startFrom(h, start);
        openAndClose(h);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(nameOf(focusAfterClose(h.window())), nameOf(expected));
    }

    // A whole export: the warnings alert, the panel, the running sheet and its Done: the focus
    // goes back to where it was before the first of them.
    void anExportGivesTheFocusBackAtTheEnd_data() {
        QTest::addColumn<Start>("start");
        QTest::newRow("nothing focused") << Start::nothing;
        QTest::newRow("from the list") << Start::pairList;
    }
    void anExportGivesTheFocusBackAtTheEnd() {
        QFETCH(Start, start);
        RealDialogsApp h;
        toKerningTab(h);
        QWidget* expected = startFrom(h, start);
        QTemporaryDir dir;

        h.app.command("Export Font...")->trigger();
        QDialog* alert = shownDialog(QStringLiteral("quillmarkAlert"));
        QVERIFY(alert != nullptr);
        QTest::mouseClick(buttonTitled(alert, "Export Anyway"), Qt::LeftButton);
        answerPanel("quillmarkSavePanel", dir.filePath(QStringLiteral("Focus.otf")),
                    QDialogButtonBox::Save);
        QDialog* sheet = shownDialog(QStringLiteral("exportProgressSheet"));
        QVERIFY(sheet != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(buttonTitled(sheet, "Done") != nullptr, 20000);
        QTest::mouseClick(buttonTitled(sheet, "Done"), Qt::LeftButton);
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(nameOf(focusAfterClose(h.window())), nameOf(expected));
    }

    // An Open that replaces the view under the focused pair list (a project without glyphs
    // shows the empty state): the focus goes to the new view, and an Open that fails (its alert
    // follows the panel) gives it back to the list.
    void anOpenGivesTheFocusToTheViewItLeaves() {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("Empty.fontproj"));
        const QString broken = dir.filePath(QStringLiteral("Broken.fontproj"));
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{ not a project");
        }
        {
            // An empty project's file, written by the program.
            RealDialogsApp writer;
            writer.manager.newProject();
            writer.app.command("Save As...")->trigger();
            answerPanel("quillmarkSavePanel", empty, QDialogButtonBox::Save);
            QTRY_VERIFY(QFile::exists(empty));
        }
        RealDialogsApp h;
        toKerningTab(h);
        QWidget* list = startFrom(h, Start::pairList);
        QCOMPARE(QApplication::focusWidget(), list);

        const auto open = [&](const QString& path) {
            h.app.command("Open Project...")->trigger();
            answerPanel("quillmarkOpenPanel", path, QDialogButtonBox::Open);
        };
        open(broken);
        QVERIFY(!QTest::currentTestFailed());
        escapeFrom("quillmarkAlert");
        QCOMPARE(nameOf(focusAfterClose(h.window())), QStringLiteral("kerningPairList"));

        open(empty);
        QTRY_VERIFY(h.manager.currentProject().glyphs.empty());
        QCOMPARE(nameOf(focusAfterClose(h.window())), QStringLiteral("importButton"));
    }

    // An import from Font Name on the empty state brings the glyph tab, whose grid takes the
    // focus as it shows: a view that takes the focus for what the dialog did keeps it.
    void aViewThatTakesTheFocusKeepsIt() {
        RealDialogsApp h;
        QVERIFY(h.active);
        h.manager.newProject();
        testing::AppHarness::settle();
        QLineEdit* fontName = nullptr;
        for (QLineEdit* field : h.window().findChildren<QLineEdit*>()) {
            if (field->accessibleName() == "Font Name") {
                fontName = field;
            }
        }
        QVERIFY(fontName != nullptr);
        QTest::mouseClick(fontName, Qt::LeftButton);
        QVERIFY(fontName->hasFocus());
        h.app.command("Import SVG...")->trigger();
        answerPanel("quillmarkOpenPanel", QStringLiteral(SHELL_FIXTURES "/A.svg"),
                    QDialogButtonBox::Open);
        QTRY_COMPARE(h.manager.currentProject().glyphs.size(), std::size_t(1));
        QCOMPARE(nameOf(focusAfterClose(h.window())), QStringLiteral("glyphGrid"));
    }
};

QTEST_MAIN(DialogFocusTest)
#include "dialog_focus_test.moc"
