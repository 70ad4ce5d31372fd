// The sidebar's undoable fields, typed into and left as a user does: live writes, one named undo
// step per focus period, the texts of the number fields, and the refused font-wide values.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Quillmark/shell/project_sidebar.hpp"
#include "Quillmark/ui/undoable_decimal_field.hpp"
#include "Quillmark/ui/undoable_int_field.hpp"
#include "app_harness.hpp"

using namespace quillmark;

// Each test starts from a fresh harness, so the undo stack is empty and the project holds the
// values the tests compare against: Units Per Em 1000, name "My Font", version "1.0", ascender
// 800, descender -200 and x-height 500.
class UndoableFieldsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::AppHarness> harness;

    core::ProjectManager& manager() { return harness->manager; }
    const core::FontProject& project() { return harness->manager.currentProject(); }

    // Returns the first line edit in the sidebar whose accessible name equals the label, so the
    // tests find fields by the name a screen reader would announce rather than by object name.
    QLineEdit* field(const QString& label) {
        for (QLineEdit* edit : harness->window().sidebar()->findChildren<QLineEdit*>()) {
            if (edit->accessibleName() == label) {
                return edit;
            }
        }
        // qFatal ends the whole run, so callers never get a null field and may use the result
        // directly.
        qFatal("no field %s", qPrintable(label));
    }

    // Focus the field, replace its text by typing (or pasting it at once), and (unless told
    // not to) leave it.
    void type(const QString& label, const QString& text, bool leave = true, bool paste = false) {
        QLineEdit* edit = field(label);
        // Focus only arrives while the window is active, which is why init waits for activation
        // before any test types.
        edit->setFocus(Qt::MouseFocusReason);
        QVERIFY(edit->hasFocus());
        // Selecting everything first makes the typing below replace the old text instead of
        // appending to it.
        edit->selectAll();
        if (paste) {
            // Inserting over the selection changes the text in one go, so no prefix of the text is
            // ever seen by the field as a value of its own.
            edit->insert(text);
        } else if (text.isEmpty()) {
            // Typing an empty string would send no keys, so a Backspace deletes the selection
            // instead.
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(edit, text);
        }
        // Lets the field's queued writes reach the model before the field is left or checked.
        testing::AppHarness::settle();
        if (leave) {
            this->leave();
        }
    }

    void leave() {
        // Moving the focus to the export button is how a user leaves a field; if a line edit still
        // holds the focus afterwards, clearing it forces the focus-out that ends the edit.
        harness->window().sidebar()->exportButton()->setFocus(Qt::MouseFocusReason);
        if (QWidget* focused = QApplication::focusWidget();
            focused && focused->inherits("QLineEdit")) {
            focused->clearFocus();
        }
        testing::AppHarness::settle();
    }

    // The line under a number field that says why its value is refused.
    QLabel* refusalLine(const QString& label) {
        // The refusal label is a sibling of the field's container, found by object name in the row
        // two levels above the field.
        QWidget* row = field(label)->parentWidget()->parentWidget();
        return row->findChild<QLabel*>("refusalLine");
    }

    // Reads the model value behind one of the three metric fields; any label other than Units Per
    // Em and Ascender reads the descender, e.g. "Descender" gives -200 at the start.
    double metric(const QString& label) {
        if (label == "Units Per Em") {
            return double(project().unitsPerEm);
        }
        return label == "Ascender" ? project().ascender : project().descender;
    }

    // Runs an application command by its menu title, as the menu would, after checking that the
    // command is enabled.
    void menu(const char* title) {
        QAction* action = harness->app.command(title);
        QVERIFY2(action->isEnabled(), title);
        action->trigger();
        testing::AppHarness::settle();
    }

  private slots:
    // Each test waits for its window to become active so that setFocus calls in the test actually
    // move the focus.
    void init() {
        harness = std::make_unique<testing::AppHarness>();
        harness->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness->window()));
    }
    // Destroying the harness discards the project and its undo history before the next test.
    void cleanup() { harness.reset(); }

    // The write is live while the field is focused, but the undo step is filed only when the field
    // is left; undo and redo then move the value and the shown text together between 1000 and
    // 2048.
    void unitsPerEmEditIsOneStepThatUndoAndRedoReplay() {
        type("Units Per Em", "2048", false);
        QCOMPARE(project().unitsPerEm, 2048);  // live, before the field is left
        QVERIFY(!manager().undoManager().canUndo());
        leave();
        QCOMPARE(manager().undoManager().undoActionName(), std::string("Change Units Per Em"));

        menu("Undo");
        QCOMPARE(project().unitsPerEm, 1000);
        QCOMPARE(field("Units Per Em")->text(), QString("1000"));
        // The one focus period made the only step, so after undoing it nothing is left to undo.
        QVERIFY(!harness->app.command("Undo")->isEnabled());

        menu("Redo");
        QCOMPARE(project().unitsPerEm, 2048);
        QCOMPARE(field("Units Per Em")->text(), QString("2048"));
        QCOMPARE(manager().undoManager().undoActionName(), std::string("Change Units Per Em"));
    }

    void textFieldEditIsOneNamedStep() {
        type("Font Name", "Serif");
        QCOMPARE(project().name, std::string("Serif"));
        QCOMPARE(manager().undoManager().undoActionName(), std::string("Change Font Name"));
        // Typing several characters made one step, not one per key.
        menu("Undo");
        QCOMPARE(project().name, std::string("My Font"));
        QCOMPARE(field("Font Name")->text(), QString("My Font"));
        QVERIFY(!manager().undoManager().canUndo());
    }

    // Focusing and leaving without typing must file no step, for text fields and number fields
    // alike.
    void focusWithoutChangeRegistersNothing() {
        for (const char* label : {"Designer", "Ascender", "Units Per Em"}) {
            field(label)->setFocus(Qt::MouseFocusReason);
            leave();
        }
        // A value that went elsewhere and came back registers nothing either.
        type("Version", "2.0", false);
        // The field is still focused from the previous line, so both writes fall in one focus
        // period whose end value equals its start, and no step is filed.
        type("Version", "1.0");
        QVERIFY(!manager().undoManager().canUndo());
    }

    void focusGivenByTheWindowStartsAnEditToo() {
        // The window hands the focus back to a field as it comes back to the front; leaving
        // that field unchanged registers nothing, and a window switch does not end an edit.
        for (const char* label : {"Font Name", "Units Per Em"}) {
            field(label)->setFocus(Qt::MouseFocusReason);
            // A separate top-level window takes activation from the main window, which takes the
            // focus out of the field for a window switch rather than for a leave.
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            other.close();
            harness->window().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&harness->window()));
            // The focus comes back asynchronously after activation, so the check is retried until
            // it holds.
            QTRY_VERIFY(field(label)->hasFocus());
            leave();
        }
        QVERIFY(!manager().undoManager().canUndo());

        type("Version", "3.0", false);
        // Focus-out and focus-in events sent with ActiveWindowFocusReason imitate a window switch
        // in the middle of an edit; the edit must stay open and file nothing.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(field("Version"), &away);
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(field("Version"), &back);
        QVERIFY(!manager().undoManager().canUndo());
        // Only this real leave ends the edit, and it files one step from "1.0" to "3.0", which the
        // undo below reverts.
        leave();
        menu("Undo");
        QCOMPARE(project().version, std::string("1.0"));
    }

    void unreadableNumberLeavesTheModelAndTheTextReturnsOnLeaving() {
        // "12a" does not read as a number, so the model keeps 1000 while the field keeps showing
        // what was typed until it is left.
        type("Units Per Em", "12a", false);
        QCOMPARE(project().unitsPerEm, 1000);
        QCOMPARE(field("Units Per Em")->text(), QString("12a"));
        leave();
        QCOMPARE(field("Units Per Em")->text(), QString("1000"));
        QVERIFY(!manager().undoManager().canUndo());
    }

    void fractionIsStoredThenRoundedByTheShownText() {
        // 12.6 is written live. On leaving, the field shows "13", and reading that text writes 13;
        // the single step still undoes straight back to 500.
        type("x-Height", "12.6", false);
        QCOMPARE(project().xHeight, 12.6);
        leave();
        // The step was filed for 12.6; the text "13" that follows is read like any text.
        QCOMPARE(field("x-Height")->text(), QString("13"));
        QCOMPARE(project().xHeight, 13.0);
        QCOMPARE(manager().undoManager().undoActionName(), std::string("Change x-Height"));
        menu("Undo");
        QCOMPARE(project().xHeight, 500.0);
        QCOMPARE(field("x-Height")->text(), QString("500"));
    }

    void exponentAndHexadecimalTextsAreRead() {
        // Exponent and hexadecimal texts are read ("1e3" → 1000, "0x10" → 16), but " 5" with a
        // leading space is not, so the value stays 16.
        type("Cap Height", "1e3");
        QCOMPARE(project().capHeight, 1000.0);
        type("Cap Height", "0x10");
        QCOMPARE(project().capHeight, 16.0);
        type("Cap Height", " 5");
        QCOMPARE(project().capHeight, 16.0);
    }

    // Each row pairs a field with a value that must never reach the model; the row names give the
    // bounds, such as units per em from 16 to 16384 and ascender above descender.
    void valuesThatWouldBreakTheFontAreRefused_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("units per em 0") << "Units Per Em"
                                        << "0";
        QTest::newRow("units per em below 16") << "Units Per Em"
                                               << "8";
        QTest::newRow("units per em above 16384") << "Units Per Em"
                                                  << "20000";
        QTest::newRow("ascender below descender") << "Ascender"
                                                  << "-300";
        QTest::newRow("descender above ascender") << "Descender"
                                                  << "800";
        QTest::newRow("infinite cap height") << "Cap Height"
                                             << "inf";
        QTest::newRow("not-a-number x-height") << "x-Height"
                                               << "nan";
    }
    void valuesThatWouldBreakTheFontAreRefused() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        // A full copy of the project taken before the paste, so every metric can be compared
        // afterwards, not just the one that was edited.
        const core::FontProject before = project();
        // Pasted at once: typed, its first characters could form an accepted value on the way.
        type(label, text, true, true);
        QCOMPARE(project().unitsPerEm, before.unitsPerEm);
        QCOMPARE(project().ascender, before.ascender);
        QCOMPARE(project().descender, before.descender);
        QCOMPARE(project().capHeight, before.capHeight);
        QCOMPARE(project().xHeight, before.xHeight);
        QVERIFY(!manager().undoManager().canUndo());
        // After leaving, the field no longer shows the refused text.
        QVERIFY(field(label)->text() != text);
    }

    // value is the model value while the typed text stands; reason is the refusal line's text,
    // empty when no refusal is shown.
    void typedRefusedValueRestoresTheStartAndSaysWhy_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");  // the model while the text stands
        QTest::addColumn<QString>("reason");
        QTest::newRow("ascender under the descender")
            << "Ascender"
            << "-350" << 800.0 << "must be above the descender";
        QTest::newRow("units per em too large") << "Units Per Em"
                                                << "20000" << 1000.0 << "must be from 16 to 16384";
        QTest::newRow("units per em too small") << "Units Per Em"
                                                << "9" << 1000.0 << "must be from 16 to 16384";
        QTest::newRow("descender over the ascender")
            << "Descender"
            << "900" << -200.0 << "must be below the ascender";
        // An unreadable text puts the start value back too, without a reason.
        QTest::newRow("unreadable after a number") << "Ascender"
                                                   << "90x" << 800.0 << "";
        QTest::newRow("accepted") << "Units Per Em"
                                  << "2048" << 2048.0 << "";
    }
    void typedRefusedValueRestoresTheStartAndSaysWhy() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, reason);
        // The start value decides whether a step is expected. Ascender "-350" passes through
        // accepted values such as -35, then is refused and restored to 800, which equals the
        // start, so no step is filed; "2048" differs from 1000, so one step is filed.
        const double start = metric(label);
        // Key by key: the leading characters of a refused text are accepted values on the way.
        type(label, text, false);
        QCOMPARE(metric(label), value);
        QCOMPARE(field(label)->text(), text);
        // isVisibleTo checks visibility relative to the sidebar, so the result does not depend on
        // whether the window itself is shown.
        QCOMPARE(refusalLine(label)->isVisibleTo(harness->window().sidebar()), !reason.isEmpty());
        QCOMPARE(refusalLine(label)->text(), reason);
        // While the text stands, the tooltip carries the same reason; it is cleared once the field
        // is left.
        QCOMPARE(field(label)->toolTip(), reason);

        leave();
        QCOMPARE(metric(label), value);
        // Once left, the field shows the model value in plain form, e.g. QString::number(-200.0)
        // gives "-200".
        QCOMPARE(field(label)->text(), QString::number(value));
        // The reason stays a while after the field has returned, so who tabbed away reads it.
        QCOMPARE(refusalLine(label)->isVisibleTo(harness->window().sidebar()), !reason.isEmpty());
        QCOMPARE(refusalLine(label)->text(), reason);
        QVERIFY(field(label)->toolTip().isEmpty());
        // A step exists only when the value after leaving differs from the value before typing.
        QCOMPARE(manager().undoManager().canUndo(), value != start);
    }

    // Where the sidebar's fields, the glyph count and the export button stand.
    std::vector<QRect> sidebarPlaces() {
        shell::ProjectSidebar* sidebar = harness->window().sidebar();
        std::vector<QRect> places;
        std::vector<QWidget*> widgets{sidebar->findChild<QLabel*>("glyphCount"),
                                      sidebar->exportButton()};
        for (QLineEdit* edit : sidebar->findChildren<QLineEdit*>()) {
            widgets.push_back(edit);
        }
        for (QWidget* widget : widgets) {
            places.emplace_back(widget->mapTo(sidebar, QPoint()), widget->size());
        }
        return places;
    }

    // The reason takes a room of its own: no field moves when it appears or when it goes.
    void refusalReasonMovesNoOtherField_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("refused");
        QTest::newRow("units per em") << "Units Per Em"
                                      << "20000";
        QTest::newRow("ascender") << "Ascender"
                                  << "-350";
        QTest::newRow("descender") << "Descender"
                                   << "900";
    }
    // The places are taken before typing, while the refusal is shown, and after it is cleared; all
    // three must be equal.
    void refusalReasonMovesNoOtherField() {
        QFETCH(QString, label);
        QFETCH(QString, refused);
        const std::vector<QRect> before = sidebarPlaces();
        type(label, refused, false);
        QVERIFY(refusalLine(label)->isVisibleTo(harness->window().sidebar()));
        QCOMPARE(sidebarPlaces(), before);
        // One character less is an accepted value again: the reason goes.
        QTest::keyClick(field(label), Qt::Key_Backspace);
        testing::AppHarness::settle();
        QVERIFY(!refusalLine(label)->isVisibleTo(harness->window().sidebar()));
        QCOMPARE(sidebarPlaces(), before);
    }

    // The refusal of -350 and the corrected -35 fall in one focus period, so a single step goes
    // from 800 to -35 and nothing lies beneath it.
    void correctedRefusalClearsTheReasonAndIsOneStep() {
        type("Ascender", "-350", false);
        QVERIFY(!refusalLine("Ascender")->text().isEmpty());
        QTest::keyClick(field("Ascender"), Qt::Key_Backspace);
        testing::AppHarness::settle();
        QCOMPARE(project().ascender, -35.0);
        QVERIFY(refusalLine("Ascender")->text().isEmpty());
        leave();
        QCOMPARE(manager().undoManager().undoActionName(), std::string("Change Ascender"));
        menu("Undo");
        QCOMPARE(project().ascender, 800.0);
        QVERIFY(!manager().undoManager().canUndo());
    }

    // Return leaves the focus in the field, and the step is filed only by the later leave.
    void returnDoesNotEndTheEdit() {
        type("Designer", "Ada", false);
        QTest::keyClick(field("Designer"), Qt::Key_Return);
        testing::AppHarness::settle();
        QVERIFY(field("Designer")->hasFocus());
        QVERIFY(!manager().undoManager().canUndo());
        leave();
        QCOMPARE(manager().undoManager().undoActionName(), std::string("Change Designer"));
    }

    // The Designer field has no text edits of its own, so Ctrl+Z must reach the document's undo
    // and revert the Ascender step made in another field.
    void undoShortcutInAFieldReachesTheDocument() {
        type("Ascender", "900");
        QLineEdit* other = field("Designer");
        other->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(other, Qt::Key_Z, Qt::ControlModifier);
        testing::AppHarness::settle();
        QCOMPARE(project().ascender, 800.0);
        QCOMPARE(field("Ascender")->text(), QString("800"));
    }

    // Changes made through the manager, not through a field, must show up in fields that are not
    // focused once the queued announcements have run.
    void anotherEditorsChangeReachesAnUnfocusedField() {
        manager().setDescender(-250);
        testing::AppHarness::settle();
        QCOMPARE(field("Descender")->text(), QString("-250"));
        manager().editProject([](core::FontProject& p) { p.designer = "Grace"; });
        testing::AppHarness::settle();
        QCOMPARE(field("Designer")->text(), QString("Grace"));
    }
};

// Expands to the main function that creates the application and runs every private slot of the
// test class.
QTEST_MAIN(UndoableFieldsTest)
#include "undoable_fields_test.moc"
