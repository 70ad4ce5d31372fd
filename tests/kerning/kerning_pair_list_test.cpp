// The kerning tab's pair list as the user works it: the enabled buttons, the empty state, the
// search and the plain name order, common-pair generation, row selection and deletion.
#include "Quillmark/kerning/kerning_pair_list.hpp"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "Quillmark/kerning/kerning_adjustment_view.hpp"
#include "Quillmark/kerning/kerning_editor_view.hpp"
#include "Quillmark/kerning/kerning_pair_row.hpp"
#include "kerning_harness.hpp"

using namespace quillmark;
using testing::pair;

// Each test gets a fresh harness and loads a project, then opens a KerningEditorView on it. The
// helpers drive that view with real mouse and key events and call settle, so queued updates land
// before anything is checked.
class KerningPairListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::KerningHarness> harness;
    std::unique_ptr<kerning::KerningEditorView> view;

    core::ProjectManager& manager() { return harness->manager; }

    // The project is loaded first and only then is the view built, so the view starts from those
    // glyphs and pairs. Waiting for exposure makes row rectangles and visibility real. A failing
    // QVERIFY returns from this helper only, but the failure is still recorded.
    void show(const std::vector<std::string>& glyphs, std::vector<core::KerningPair> pairs = {}) {
        harness->load(glyphs, std::move(pairs));
        view = std::make_unique<kerning::KerningEditorView>(harness->bridge);
        view->resize(900, 600);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        harness->settle();
    }

    // The rows as the list shows them, "left right".
    QStringList rows() const {
        QStringList texts;
        const auto* model = view->pairModel();
        // Reads each row's default display text, so order and filtering are checked as the list
        // shows them, not in the project's storage order.
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row).data().toString();
        }
        return texts;
    }

    void search(const QString& text) {
        // Selecting all first makes the typed text replace the old search. An empty search is made
        // with Backspace over the selection, because keyClicks with empty text would type nothing.
        view->searchField()->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(view->searchField(), Qt::Key_Backspace);
        } else {
            QTest::keyClicks(view->searchField(), text);
        }
        harness->settle();
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        QListView* list = view->pairList();
        // visualRect is in viewport coordinates and is invalid for a row that is not laid out, so
        // the click goes to the viewport at the row's centre.
        const QRect area = list->visualRect(view->pairModel()->index(row));
        QVERIFY(area.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, area.center());
        harness->settle();
    }

    void click(QAbstractButton* button) {
        // These checks make a hidden or disabled button a failure rather than a click that does
        // nothing.
        QVERIFY(button->isVisible());
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        harness->settle();
    }

    bool showsPlaceholder() const {
        return view->placeholderView()->isVisible() && view->adjustmentView() == nullptr;
    }

  private slots:
    void cleanup() {
        // Qt Test calls cleanup after each test function and init before the next; the view is
        // released before the harness whose bridge it was built from.
        view.reset();
        harness.reset();
    }
    void init() { harness = std::make_unique<testing::KerningHarness>(); }

    void addAndGenerateNeedTwoGlyphs_data() {
        QTest::addColumn<QStringList>("glyphs");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("one") << QStringList{"A"} << false;
        // Only two or more glyphs can form a pair, so both buttons enable at two; with no pairs,
        // the empty state and the placeholder show in every row.
        QTest::newRow("two") << QStringList{"A", "V"} << true;
    }
    void addAndGenerateNeedTwoGlyphs() {
        QFETCH(QStringList, glyphs);
        QFETCH(bool, enabled);
        std::vector<std::string> names;
        for (const QString& name : glyphs) {
            names.push_back(name.toStdString());
        }
        show(names);
        QCOMPARE(view->addButton()->isEnabled(), enabled);
        QCOMPARE(view->generateButton()->isEnabled(), enabled);
        QCOMPARE(view->generateButton()->text(), QString("Generate Common"));
        QVERIFY(view->emptyStateView()->isVisible());
        QVERIFY(showsPlaceholder());
        QVERIFY(!view->deleteButton()->isVisible());
    }

    void searchNarrowsAndOrderIsPlainCodePoints() {
        show({"A", "V"},
             {pair("T", "a"), pair("Z", "z"), pair("a", "b"), pair("T", "o"), pair("A", "V")});
        // Order is by plain code points, so every capital comes before any lowercase letter: "Z z"
        // precedes "a b".
        QCOMPARE(rows(), (QStringList{"A V", "T a", "T o", "Z z", "a b"}));

        // The search ignores case and matches either name: "a" keeps "A V" by its left glyph and
        // "T a" by its right, and "O" later finds "T o".
        search("a");
        QCOMPARE(rows(), (QStringList{"A V", "T a", "a b"}));
        search("O");
        QCOMPARE(rows(), (QStringList{"T o"}));

        // A text that matches nothing empties the list, but the project still has pairs.
        search("q");
        QCOMPARE(rows(), QStringList{});
        QVERIFY(!view->emptyStateView()->isVisible());
        QVERIFY(view->pairList()->isVisible());

        search("");
        QCOMPARE(rows().size(), 5);
    }

    void equalKeysKeepListOrder() {
        const auto first = pair("AV", "a");
        const auto second = pair("A", "Va");
        show({}, {pair("b", "b"), first, second});
        // "AV a" and "A Va" differ only in where the names split, so they compare equal and keep
        // their project order. The id check shows which one is on top, since the row text cannot.
        QCOMPARE(rows(), (QStringList{"AV a", "A Va", "b b"}));
        QCOMPARE(view->filteredPairs()[0].id, first.id);

        // Composed and decomposed names sort together, by the composed form.
        std::vector<std::string> lefts;
        // By raw code points the decomposed name, starting with a plain e, would sort before f. In
        // composed form it follows f, and the two é names then order by right glyph, a before x.
        for (const auto& sorted : kerning::filteredPairs(
                 {pair("e\u0301", "x"), pair("\u00e9", "a"), pair("f", "a")}, "")) {
            lefts.push_back(sorted.leftGlyph + sorted.rightGlyph);
        }
        QCOMPARE(lefts, (std::vector<std::string>{"fa", "\u00e9a", "e\u0301x"}));
    }

    void generateCommonAddsMissingTableEntries() {
        show({"A", "V"});
        click(view->generateButton());
        // With glyphs A and V, generation adds both orders with value 0, selects the first one
        // added, opens its adjustment view and records no undo step.
        QCOMPARE(rows(), (QStringList{"A V", "V A"}));
        QCOMPARE(harness->pairs()[0].leftGlyph, std::string("A"));
        QCOMPARE(harness->pairs()[1].leftGlyph, std::string("V"));
        QCOMPARE(harness->pairs()[0].value, 0.0);
        QCOMPARE(manager().selectedKerningPairId(), harness->pairs()[0].id);
        QVERIFY(view->adjustmentView());
        QVERIFY(!manager().undoManager().canUndo());

        // Nothing more to add: the selection (moved meanwhile) stays.
        clickRow(1);
        QCOMPARE(manager().selectedKerningPairId(), harness->pairs()[1].id);
        // A second run finds every entry already named, adds nothing, and leaves the selection on
        // the pair at index 1.
        click(view->generateButton());
        QCOMPARE(harness->pairs().size(), std::size_t(2));
        QCOMPARE(manager().selectedKerningPairId(), harness->pairs()[1].id);
    }

    void generateCommonSkipsPairsAlreadyNamed() {
        // Punctuation goes by glyph name; a pair with the same names, whatever its value or id,
        // keeps an entry out.
        show({"T", "o", "period", "A"}, {pair("T", "o", -40)});
        click(view->generateButton());
        QStringList added;
        for (const auto& made : harness->pairs()) {
            added << QString::fromStdString(made.leftGlyph + " " + made.rightGlyph);
        }
        // The existing pair stays first with its value, "T o" is not added again, the new pairs
        // follow it, and the selection goes to index 1, the first pair added.
        QCOMPARE(added, (QStringList{"T o", "A T", "T A", "A period", "T period"}));
        QCOMPARE(harness->pairs()[0].value, -40.0);
        QCOMPARE(manager().selectedKerningPairId(), harness->pairs()[1].id);
    }

    void generateCommonSelectsFirstAdded() {
        show({"T", "o", "period"});
        click(view->generateButton());
        // Without A in the project, none of the A entries from the previous test appear, and the
        // first pair added, T o, is selected.
        QCOMPARE(rows(), (QStringList{"T o", "T period"}));
        QCOMPARE(manager().selectedKerningPairId(), harness->pairs()[0].id);
        QCOMPARE(harness->pairs()[0].rightGlyph, std::string("o"));
    }

    void clickingRowsSelectsAndDeleteRemovesOnlyThatPair() {
        // Two pairs with the same names are separate rows.
        const auto first = pair("A", "V", 5);
        const auto twin = pair("A", "V", -7);
        const auto other = pair("T", "o");
        show({"A", "V"}, {first, other, twin});
        // The two A V pairs keep project order, so row 1 is twin, which sits at index 2 in the
        // project, after other.
        QCOMPARE(rows(), (QStringList{"A V", "A V", "T o"}));

        clickRow(1);
        QCOMPARE(manager().selectedKerningPairId(), twin.id);
        QVERIFY(view->adjustmentView());
        // pairIndex is the position in the project's pairs, not the list row.
        QCOMPARE(view->adjustmentView()->pairIndex(), 2);
        QVERIFY(view->pairList()->selectionModel()->isRowSelected(1, {}));

        // Delete removes only the selected pair by id, so first keeps its identical names. It also
        // clears both selections and records no undo step.
        click(view->deleteButton());
        QCOMPARE(manager().selectedKerningPairId(), std::nullopt);
        QCOMPARE(harness->pairs(), (std::vector<core::KerningPair>{first, other}));
        QVERIFY(showsPlaceholder());
        QVERIFY(!view->deleteButton()->isVisible());
        QVERIFY(!view->pairList()->selectionModel()->hasSelection());
        QVERIFY(!manager().undoManager().canUndo());

        clickRow(0);
        QCOMPARE(manager().selectedKerningPairId(), first.id);
        click(view->deleteButton());
        QCOMPARE(harness->pairs(), (std::vector<core::KerningPair>{other}));
    }

    void ctrlClickOnTheSelectedRowClearsTheSelectedPair() {
        const auto target = pair("A", "V", 5);
        show({"A", "V"}, {target});
        clickRow(0);
        QCOMPARE(manager().selectedKerningPairId(), target.id);
        // A Ctrl-click on the selected row deselects it in the list, and that clears the manager's
        // selected pair.
        clickRow(0, Qt::ControlModifier);
        QCOMPARE(manager().selectedKerningPairId(), std::nullopt);
        QVERIFY(showsPlaceholder());
        QVERIFY(!view->deleteButton()->isVisible());
        // The row is still the list's current one; a click selects it again.
        clickRow(0);
        QCOMPARE(manager().selectedKerningPairId(), target.id);
        QVERIFY(view->deleteButton()->isVisible());
    }

    void selectionMadeElsewhereIsShownAndSurvivesTheSearch() {
        const auto target = pair("T", "o", 12);
        show({"T", "o"}, {pair("A", "V"), target});
        // The selection is set on the manager, not through the list; after settle the view marks
        // row 1 and opens its detail.
        manager().setSelectedKerningPairId(target.id);
        harness->settle();
        QVERIFY(view->pairList()->selectionModel()->isRowSelected(1, {}));
        QCOMPARE(view->adjustmentView()->pairIndex(), 1);

        // The search hides the row, not the detail.
        search("V");
        QCOMPARE(rows(), QStringList{"A V"});
        QVERIFY(view->adjustmentView());
        QCOMPARE(view->adjustmentView()->pair()->id, target.id);
        QVERIFY(view->deleteButton()->isVisible());
    }

    void staleSelectionShowsPlaceholder() {
        show({"A", "V"}, {pair("A", "V")});
        // A freshly generated id names no pair in the project, so nothing is shown as selected.
        manager().setSelectedKerningPairId(core::Uuid::generate());
        harness->settle();
        QVERIFY(showsPlaceholder());
        QVERIFY(!view->deleteButton()->isVisible());
        QVERIFY(!view->pairList()->selectionModel()->hasSelection());
    }

    void rowTextsAndValueColour_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accented");
        QTest::newRow("zero") << 0.0 << "+0" << false;
        QTest::newRow("negative fraction") << -35.4 << "-35" << true;
        QTest::newRow("positive") << 120.0 << "+120" << true;
        // The text rounds to a whole number with a sign, while the accent follows the unrounded
        // value: 0.3 reads "+0" yet is accented.
        QTest::newRow("small but not zero") << 0.3 << "+0" << true;
    }
    void rowTextsAndValueColour() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(bool, accented);
        const kerning::KerningPairRow row{pair("A", "period", value)};
        QCOMPARE(QString::fromStdString(row.namesText()), QString("A period"));
        QCOMPARE(QString::fromStdString(row.valueText()), text);
        QCOMPARE(row.valueIsAccented(), accented);
    }
};

// QTEST_MAIN builds the main function, creates the application object the widgets need, and runs
// every private slot as a test. The moc include is needed because Q_OBJECT is declared in this
// file.
QTEST_MAIN(KerningPairListTest)
#include "kerning_pair_list_test.moc"
