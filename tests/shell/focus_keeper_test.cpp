// The focus never falls into a text field by itself: at start it is on the main content; when
// the focused view is hidden or removed (the grid hidden, every glyph deleted, a new project) it
// goes to a control that stays, so stray typing renames nothing. Clicks and Tab still reach the
// fields.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Quillmark/editing/glyph_grid_view.hpp"
#include "Quillmark/shell/empty_state_view.hpp"
#include "Quillmark/shell/project_sidebar.hpp"
#include "Quillmark/ui/editing_key_guard.hpp"
#include "app_harness.hpp"

using namespace quillmark;

class FocusKeeperTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::AppHarness> harness;

    core::ProjectManager& manager() { return harness->manager; }
    shell::MainWindow& window() { return harness->window(); }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static QString focusName() { return focus() ? focus()->objectName() : QString("nothing"); }

    void start() {
        harness = std::make_unique<testing::AppHarness>();
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        testing::AppHarness::settle();
    }
    void startWithGlyphs() {
        start();
        harness->importFixtures({"A.svg", "B.svg"});
        manager().editProject([](core::FontProject& project) { project.name = "Kept Name"; });
        testing::AppHarness::settle();
    }
    editing::GlyphGridView* grid() { return window().findChild<editing::GlyphGridView*>(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focus() ? focus() : &window(), key, modifiers);
        testing::AppHarness::settle();
    }
    // Types where the focus is, as stray keys would land.
    void typeStray() {
        QTest::keyClicks(focus() ? focus() : &window(), "qz");
        testing::AppHarness::settle();
    }
    void verifyOutOfTextFields() {
        QVERIFY2(!ui::EditingKeyGuard::isEditableTextWidget(focus()), qPrintable(focusName()));
    }

  private slots:
    void cleanup() { harness.reset(); }

    void startsOnTheMainContent() {
        start();
        QCOMPARE(focusName(), QString("importButton"));
    }

    // F9 with and without a selected glyph: the focus goes to the tab picker, not to the
    // glyph's Unicode field or the font's name.
    void hidingTheGridLeavesTheFieldsAlone_data() {
        QTest::addColumn<bool>("selected");
        QTest::newRow("a glyph selected") << true;
        QTest::newRow("nothing selected") << false;
    }
    void hidingTheGridLeavesTheFieldsAlone() {
        QFETCH(bool, selected);
        startWithGlyphs();
        if (selected) {
            manager().selectGlyph(manager().currentProject().glyphs.front().id);
        } else {
            manager().clearSelection();
        }
        testing::AppHarness::settle();
        grid()->setFocus(Qt::MouseFocusReason);
        const core::FontProject before = manager().currentProject();
        press(Qt::Key_F9);
        QVERIFY(!window().glyphGridShown());
        QCOMPARE(focusName(), QString("glyphsSegment"));
        typeStray();
        verifyOutOfTextFields();
        QCOMPARE(manager().currentProject().name, before.name);
        QCOMPARE(manager().currentProject().glyphs.front().unicode, before.glyphs.front().unicode);
        QVERIFY(!manager().undoManager().canUndo());

        // Shown again, the grid takes the focus back.
        press(Qt::Key_F9);
        QCOMPARE(focus(), grid());
    }

    // Every glyph deleted from the grid, or a new project: the empty state's button takes it.
    void removedViewsHandTheFocusToTheEmptyState_data() {
        QTest::addColumn<bool>("newProject");
        QTest::newRow("Ctrl+A, Delete") << false;
        QTest::newRow("Ctrl+N") << true;
    }
    void removedViewsHandTheFocusToTheEmptyState() {
        QFETCH(bool, newProject);
        startWithGlyphs();
        grid()->setFocus(Qt::MouseFocusReason);
        if (newProject) {
            harness->dialogs.queueAlertAnswer(1);  // the imported glyphs' work: "Don't Save"
            press(Qt::Key_N, Qt::ControlModifier);
        } else {
            press(Qt::Key_A, Qt::ControlModifier);
            press(Qt::Key_Delete);
        }
        QVERIFY(manager().currentProject().glyphs.empty());
        const std::string name = manager().currentProject().name;
        QCOMPARE(focusName(), QString("importButton"));
        typeStray();
        QCOMPARE(manager().currentProject().name, name);
    }

    // The user still puts the focus into a field with a click or with Tab, and it stays there
    // as another window comes and goes.
    void clicksAndTabReachTheFields() {
        startWithGlyphs();
        QLineEdit* fontName = nullptr;
        for (QLineEdit* edit : window().sidebar()->findChildren<QLineEdit*>()) {
            if (edit->accessibleName() == "Font Name") {
                fontName = edit;
            }
        }
        QVERIFY(fontName);
        QTest::mouseClick(fontName, Qt::LeftButton);
        QVERIFY(fontName->hasFocus());

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QTRY_VERIFY(fontName->hasFocus());

        grid()->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < 10 && !ui::EditingKeyGuard::isEditableTextWidget(focus()); ++i) {
            press(Qt::Key_Tab);
        }
        QVERIFY2(ui::EditingKeyGuard::isEditableTextWidget(focus()), qPrintable(focusName()));
    }
};

QTEST_MAIN(FocusKeeperTest)
#include "focus_keeper_test.moc"
