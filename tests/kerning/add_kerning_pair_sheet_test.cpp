// The add-pair sheet and its glyph pickers as the user works them: the default names, typing
// into a picker, its drop-down, Return and clicks, and what Add Pair and Cancel leave behind.
#include "Quillmark/kerning/add_kerning_pair_sheet.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "Quillmark/kerning/kerning_editor_view.hpp"
#include "Quillmark/kerning/searchable_glyph_picker.hpp"
#include "kerning_harness.hpp"

using namespace quillmark;
using Names = std::vector<std::string>;

// Qt Test runs init before and cleanup after every private slot, so each test starts with a fresh
// harness and an empty reported list.
class AddKerningPairSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::KerningHarness> harness;
    // Parent of the sheet, which Qt deletes along with it; sheet is a plain pointer that is left
    // dangling after cleanup until the next open.
    std::unique_ptr<QWidget> window;
    kerning::AddKerningPairSheet* sheet = nullptr;
    // Ids that the sheet passes to its callback, in the order they arrive.
    std::vector<core::Uuid> reported;

    // Loads the glyphs into the harness, then shows a 900 × 700 parent so the sheet has a window
    // to open over, and waits until the sheet is the active window before any keys or clicks are
    // sent.
    void open(const Names& glyphs) {
        harness->load(glyphs);
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->show();
        sheet = new kerning::AddKerningPairSheet(
            harness->bridge, [this](const core::Uuid& id) { reported.push_back(id); },
            window.get());
        sheet->open();
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        harness->settle();
    }

    // Clicks into the picker's field and types.
    void type(kerning::SearchableGlyphPicker* picker, const QString& text) {
        // Clicking gives the field focus, and selecting everything first makes the typed text
        // replace the current name instead of adding to it.
        QTest::mouseClick(picker->lineEdit(), Qt::LeftButton);
        QVERIFY(picker->lineEdit()->hasFocus());
        picker->lineEdit()->selectAll();
        if (text.isEmpty()) {
            // keyClicks with empty text would send nothing, so Backspace on the selection clears
            // the field.
            QTest::keyClick(picker->lineEdit(), Qt::Key_Backspace);
        } else {
            QTest::keyClicks(picker->lineEdit(), text);
        }
        harness->settle();
    }

    static Names shown(kerning::SearchableGlyphPicker* picker) { return picker->dropDownNames(); }
    static QString chip(kerning::SearchableGlyphPicker* picker) {
        // Gives an empty string while the chip is hidden, so a comparison can tell "no chip" from
        // a chip showing a name.
        return picker->chip()->isVisible() ? picker->chip()->text() : QString();
    }

  private slots:
    void init() {
        harness = std::make_unique<testing::KerningHarness>();
        reported.clear();
    }
    void cleanup() {
        // The window goes first, taking the sheet with it, before the harness whose bridge the
        // sheet was built on.
        window.reset();
        harness.reset();
    }

    // Plain order puts upper case first, so "B", "a", "A" become A, B, a, and the defaults are A
    // and B.
    void defaultsAreTheFirstTwoNamesInPlainOrder() {
        open({"B", "a", "A"});
        QCOMPARE(sheet->availableGlyphs(), (Names{"A", "B", "a"}));
        QCOMPARE(sheet->leftGlyph(), std::string("A"));
        QCOMPARE(sheet->rightGlyph(), std::string("B"));
        QCOMPARE(chip(sheet->leftPicker()), QString("A"));
        QCOMPARE(chip(sheet->rightPicker()), QString("B"));
        QCOMPARE(sheet->leftPicker()->lineEdit()->text(), QString("A"));
        QVERIFY(sheet->addButton()->isEnabled());
        QCOMPARE(sheet->width(), 450);
        QVERIFY(sheet->height() >= 550);
        QVERIFY(sheet->isModal());
    }

    // Goes through the editor view's plus button, checking that the sheet opens window-modal over
    // the view.
    void addPairAppendsAndSelectsThroughThePlusButton() {
        harness->load({"V", "A", "T"}, {testing::pair("A", "T", -20)});
        kerning::KerningEditorView view(harness->bridge);
        view.resize(900, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.addButton(), Qt::LeftButton);
        harness->settle();
        kerning::AddKerningPairSheet* presented = view.addPairSheet();
        QVERIFY(presented && presented->isVisible());
        QCOMPARE(presented->windowModality(), Qt::WindowModal);

        // The same names as an existing pair are appended again.
        type(presented->rightPicker(), "T");
        QCOMPARE(presented->rightGlyph(), std::string("T"));
        QTest::mouseClick(presented->addButton(), Qt::LeftButton);
        harness->settle();
        QVERIFY(!view.showAddPairSheet());
        const auto& pairs = harness->pairs();
        QCOMPARE(pairs.size(), std::size_t(2));
        QCOMPARE(pairs[1].leftGlyph, std::string("A"));
        QCOMPARE(pairs[1].rightGlyph, std::string("T"));
        // A new pair starts at 0, is selected at once, and adding it leaves nothing to undo.
        QCOMPARE(pairs[1].value, 0.0);
        QCOMPARE(harness->manager.selectedKerningPairId(), pairs[1].id);
        QVERIFY(!harness->manager.undoManager().canUndo());
    }

    // Both Cancel and Escape close the sheet without adding a pair or calling the callback.
    void cancelAndEscapeLeaveTheDocument() {
        open({"A", "V"});
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        harness->settle();
        QVERIFY(!sheet->isVisible());

        sheet->open();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QTest::keyClick(sheet, Qt::Key_Escape);
        harness->settle();
        QVERIFY(!sheet->isVisible());
        QVERIFY(harness->pairs().empty());
        QVERIFY(reported.empty());
    }

    void typingFiltersAndReturnPicksTheFirstMatch() {
        open({"B", "a", "A"});
        kerning::SearchableGlyphPicker* right = sheet->rightPicker();
        // An empty field lists every name.
        type(right, "");
        QCOMPARE(shown(right), (Names{"A", "B", "a"}));

        type(right, "a");
        // Filtering ignores case, so "a" lists both A and a.
        QCOMPARE(shown(right), (Names{"A", "a"}));
        // "a" names a glyph exactly: picked at once, the text stays as typed.
        QCOMPARE(sheet->rightGlyph(), std::string("a"));
        QCOMPARE(right->lineEdit()->text(), QString("a"));

        // Return takes the first listed name, A, not the exact match a; it also rewrites the text,
        // drops focus and closes the drop-down.
        QTest::keyClick(right->lineEdit(), Qt::Key_Return);
        harness->settle();
        QCOMPARE(sheet->rightGlyph(), std::string("A"));
        QCOMPARE(right->lineEdit()->text(), QString("A"));
        QVERIFY(!right->lineEdit()->hasFocus());
        QVERIFY(!right->dropDown());
        // Return in the field did not add a pair.
        QVERIFY(sheet->isVisible());
        QVERIFY(harness->pairs().empty());
    }

    // The sheet opens in the left field; each pick with Return moves on: to the right field,
    // then to Add Pair, where Return adds the pair.
    void returnMovesFromPickerToPickerToAddPair() {
        open({"A", "V"});
        kerning::SearchableGlyphPicker* left = sheet->leftPicker();
        kerning::SearchableGlyphPicker* right = sheet->rightPicker();
        QVERIFY(left->lineEdit()->hasFocus());
        left->lineEdit()->selectAll();
        QTest::keyClicks(left->lineEdit(), "V");
        harness->settle();
        QTest::keyClick(left->lineEdit(), Qt::Key_Return);
        harness->settle();
        QCOMPARE(sheet->leftGlyph(), std::string("V"));
        QVERIFY(right->lineEdit()->hasFocus());
        QTest::keyClick(right->lineEdit(), Qt::Key_Return);
        harness->settle();
        QVERIFY(sheet->addButton()->hasFocus());
        QVERIFY(sheet->isVisible());
        QTest::keyClick(sheet->addButton(), Qt::Key_Return);
        harness->settle();
        QVERIFY(!sheet->isVisible());
        QCOMPARE(harness->pairs().size(), std::size_t(1));
        QCOMPARE(harness->pairs().front().leftGlyph, std::string("V"));
        QCOMPARE(harness->pairs().front().rightGlyph, std::string("V"));
    }

    // The filter ignores case but an exact pick does not, so "v" lists V while the left glyph
    // stays A.
    void lowerCaseDoesNotPickAnUpperCaseName() {
        open({"A", "V"});
        kerning::SearchableGlyphPicker* left = sheet->leftPicker();
        type(left, "v");
        QCOMPARE(shown(left), Names{"V"});
        QCOMPARE(sheet->leftGlyph(), std::string("A"));
        QCOMPARE(chip(left), QString("A"));
    }

    // With nothing matching, Return leaves the glyph, the chip and the typed text as they were.
    void noMatchShowsNoDropDownAndReturnDoesNothing() {
        open({"A", "V"});
        kerning::SearchableGlyphPicker* left = sheet->leftPicker();
        type(left, "zz");
        QVERIFY(!left->dropDown());
        QTest::keyClick(left->lineEdit(), Qt::Key_Return);
        harness->settle();
        QCOMPARE(sheet->leftGlyph(), std::string("A"));
        QCOMPARE(chip(left), QString("A"));
        QCOMPARE(left->lineEdit()->text(), QString("zz"));
    }

    // 25 names, ga to gy, all match "G" regardless of case, but only ten are listed, starting with
    // ga.
    void dropDownListsTenAndAClickPicks() {
        Names glyphs;
        for (char letter = 'a'; letter < 'a' + 25; ++letter) {
            glyphs.push_back(std::string("g") + letter);
        }
        open(glyphs);
        kerning::SearchableGlyphPicker* left = sheet->leftPicker();
        type(left, "G");
        QCOMPARE(shown(left).size(), std::size_t(10));
        QCOMPARE(shown(left).front(), std::string("ga"));

        // The row for "gd" sits over the controls below, and takes the click.
        QWidget* row = left->dropDown()->findChild<QWidget*>("gd");
        QVERIFY(row && row->isVisible());
        // Laid over the field's neighbours, starting 4 points below the field.
        QVERIFY(row->height() > 0);
        // Bottom edge of the field's container in sheet coordinates; the drop-down is expected to
        // start 4 points lower.
        const QPoint fieldBottom = left->lineEdit()->parentWidget()->mapTo(
            sheet, QPoint(0, left->lineEdit()->parentWidget()->height()));
        QCOMPARE(left->dropDown()->y(), fieldBottom.y() + 4);
        QTest::mouseClick(row, Qt::LeftButton);
        harness->settle();
        QCOMPARE(sheet->leftGlyph(), std::string("gd"));
        QCOMPARE(left->lineEdit()->text(), QString("gd"));
        QCOMPARE(chip(left), QString("gd"));
        QVERIFY(!left->dropDown());

        // The selected name is marked in the drop-down.
        type(left, "gd");
        QVERIFY(left->dropDown()->findChild<QWidget*>("gd")->findChild<QLabel*>("checkmark"));
        QTest::keyClick(left->lineEdit(), Qt::Key_Return);
        type(left, "g");
        QTest::keyClick(left->lineEdit(), Qt::Key_Return);
        harness->settle();
        QCOMPARE(sheet->leftGlyph(), std::string("ga"));
    }

    // With a single glyph the right name starts empty and Add Pair stays disabled until both names
    // are set; the same name on both sides is allowed.
    void addPairNeedsBothNamesAndAllowsEqualOnes() {
        open({"A"});
        QCOMPARE(sheet->leftGlyph(), std::string("A"));
        QCOMPARE(sheet->rightGlyph(), std::string());
        QVERIFY(!sheet->addButton()->isEnabled());

        type(sheet->rightPicker(), "A");
        QVERIFY(sheet->addButton()->isEnabled());
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        harness->settle();
        QCOMPARE(harness->pairs().size(), std::size_t(1));
        QCOMPARE(harness->pairs()[0].leftGlyph, std::string("A"));
        QCOMPARE(harness->pairs()[0].rightGlyph, std::string("A"));
        // The callback is called once, with the id of the pair just added.
        QCOMPARE(reported, std::vector<core::Uuid>{harness->pairs()[0].id});
        QVERIFY(!sheet->isVisible());
    }
};

// QTEST_MAIN supplies main, and the .moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(AddKerningPairSheetTest)
#include "add_kerning_pair_sheet_test.moc"
