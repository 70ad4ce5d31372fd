// The glyph grid driven as a user drives it: clicks with modifiers, Ctrl+A, the context menu,
// the sort menu, the card-size slider and dropped SVG files.
#include "Quillmark/editing/glyph_grid_view.hpp"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

#include "Quillmark/editing/glyph_card.hpp"
#include "Quillmark/editing/glyph_card_preview.hpp"
#include "Quillmark/editing/glyph_grid_cells.hpp"
#include "Quillmark/ui/view_style.hpp"
#include "glyph_tab_harness.hpp"

using namespace quillmark;
using testing::boxGlyph;
using IdSet = core::ProjectManager::GlyphIdSet;

namespace {

// Runs `pick` on the popup menu that `open` brings up (it may run its own event loop).
void withPopupMenu(const std::function<void()>& open, const std::function<void(QMenu*)>& pick) {
    bool picked = false;
    std::function<void()> poll;
    poll = [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            picked = true;
            pick(menu);
            return;
        }
        QTimer::singleShot(10, poll);
    };
    QTimer::singleShot(0, poll);
    open();
    QTRY_VERIFY(picked);
}

QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

void clickAction(QMenu* menu, QAction* action) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

}  // namespace

class GlyphGridViewTest : public QObject {
    Q_OBJECT

    // The grid in a window beside a text field that can take the focus away from it.
    struct Window {
        testing::GlyphTabHarness h;
        QWidget window;
        QLineEdit* field;
        editing::GlyphGridView* grid;

        explicit Window(std::vector<core::Glyph> glyphs) {
            h.setGlyphs(std::move(glyphs));
            auto* layout = new QVBoxLayout(&window);
            field = new QLineEdit(&window);
            layout->addWidget(field);
            grid = new editing::GlyphGridView(h.bridge, h.drop, &window);
            layout->addWidget(grid);
            window.resize(700, 500);
            window.show();
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            h.settle();
        }

        std::size_t position(const std::string& name) const {
            const auto& order = grid->sortedGlyphs();
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (order[i].name == name) {
                    return i;
                }
            }
            throw std::logic_error("no card " + name);
        }
        QPoint cardCentre(const std::string& name) const {
            return grid->cards()->cardRect(position(name)).center().toPoint();
        }
        void click(const std::string& name, Qt::KeyboardModifiers modifiers = {}) {
            QTest::mouseClick(grid->cards(), Qt::LeftButton, modifiers, cardCentre(name));
            h.settle();
        }
        void chooseSortOrder(const QString& text) {
            withPopupMenu([&] { QTest::mouseClick(grid->sortButton(), Qt::LeftButton); },
                          [&](QMenu* menu) {
                              menu->hide();
                              actionNamed(menu, text)->trigger();
                          });
            h.settle();
        }
        // Right-clicks the card and hands its context menu to `use`.
        void rightClick(const std::string& name, const std::function<void(QMenu*)>& use) {
            withPopupMenu(
                [&] {
                    const QPoint at = cardCentre(name);
                    QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                                            grid->cards()->mapToGlobal(at));
                    QApplication::sendEvent(grid->cards(), &event);
                },
                use);
            h.settle();
        }
        IdSet selection() const { return h.manager.selectedGlyphIds(); }
    };

    // Project order (and name order) a b c d e; the Unicode order shows b d a e c.
    static std::vector<core::Glyph> letters() {
        return {boxGlyph("a", "c"), boxGlyph("b", "a"), boxGlyph("c", "e"), boxGlyph("d", "b"),
                boxGlyph("e", "d")};
    }

  private slots:
    void clicksSelectToggleAndExtend() {
        Window w(letters());
        w.click("b");
        QCOMPARE(w.selection(), w.h.ids({"b"}));

        // Ctrl toggles, with or without Shift.
        w.click("d", Qt::ControlModifier);
        QCOMPARE(w.selection(), w.h.ids({"b", "d"}));
        w.click("d", Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.selection(), w.h.ids({"b"}));
        QCOMPARE(w.h.manager.lastSelectedGlyphId(), w.h.id("d"));

        // A plain click (other modifiers ignored) makes the card the only selected one.
        w.click("e", Qt::AltModifier);
        QCOMPARE(w.selection(), w.h.ids({"e"}));
    }

    void shiftRangesFollowTheDisplayOrder() {
        Window w(letters());
        // Shift without an anchor selects just the card.
        w.click("c", Qt::ShiftModifier);
        QCOMPARE(w.selection(), w.h.ids({"c"}));

        // Unicode order shows b d a e c: from b to a adds b, d, a to what was selected.
        w.click("b", Qt::ControlModifier);
        w.click("a", Qt::ShiftModifier);
        QCOMPARE(w.selection(), w.h.ids({"a", "b", "c", "d"}));
        QCOMPARE(w.h.manager.lastSelectedGlyphId(), w.h.id("a"));

        // In name order the range from a to c is a, b, c; it ignores e, which stands between
        // them in the Unicode order.
        w.chooseSortOrder("Name");
        w.click("a");
        w.click("c", Qt::ShiftModifier);
        QCOMPARE(w.selection(), w.h.ids({"a", "b", "c"}));
        // Backwards from the new anchor c to a: the same cards.
        w.click("a", Qt::ShiftModifier);
        QCOMPARE(w.selection(), w.h.ids({"a", "b", "c"}));
    }

    void sortMenuReordersOnlyTheCards() {
        Window w({boxGlyph("b", "\u00e9"), boxGlyph("a10"), boxGlyph("a2"), boxGlyph("Z", "A")});
        w.click("a10");
        w.h.manager.undoManager().removeAllActions();
        const std::vector<std::string> projectOrder =
            w.h.names(w.h.manager.currentProject().glyphs);

        QCOMPARE(w.grid->sortOrder(), editing::GlyphSortOrder::unicode);
        QCOMPARE(w.grid->sortButton()->toolTip(), QString("Sort: Unicode"));
        QCOMPARE(w.h.names(w.grid->sortedGlyphs()),
                 (std::vector<std::string>{"Z", "a2", "a10", "b"}));

        const std::vector<std::pair<QString, std::vector<std::string>>> orders{
            {"ASCII", {"Z", "a2", "a10", "b"}},
            {"Name", {"a2", "a10", "b", "Z"}},
            {"Unicode Value", {"Z", "b", "a2", "a10"}},
        };
        for (const auto& [text, expected] : orders) {
            w.chooseSortOrder(text);
            QCOMPARE(w.h.names(w.grid->sortedGlyphs()), expected);
            QCOMPARE(w.grid->sortButton()->toolTip(), "Sort: " + text);
            // The menu marks the current order, and only it.
            for (QAction* action : w.grid->sortButton()->menu()->actions()) {
                QCOMPARE(action->isChecked(), action->text() == text);
            }
        }
        QCOMPARE(w.h.names(w.h.manager.currentProject().glyphs), projectOrder);
        QCOMPARE(w.selection(), w.h.ids({"a10"}));
        QVERIFY(!w.h.manager.undoManager().canUndo());
    }

    void ctrlAWorksOnlyWhileTheGridHasTheFocus() {
        Window w(letters());
        // A window shortcut on the same keys does not get them while the grid has the focus.
        int windowShortcut = 0;
        auto* other = new QAction(&w.window);
        other->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        w.window.addAction(other);
        connect(other, &QAction::triggered, [&] { ++windowShortcut; });

        w.field->setFocus();
        w.h.manager.selectGlyph(w.h.id("a"));
        w.h.settle();
        // A selection change, wherever made, gives the grid the focus back.
        QVERIFY(w.grid->hasFocus());

        w.field->setFocus();
        QVERIFY(!w.grid->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        w.h.settle();
        QCOMPARE(w.selection(), w.h.ids({"a"}));

        w.click("b");
        QVERIFY(w.grid->hasFocus());
        const int before = windowShortcut;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        w.h.settle();
        QCOMPARE(w.selection(), w.h.ids({"a", "b", "c", "d", "e"}));
        QCOMPARE(w.h.manager.lastSelectedGlyphId(), w.h.id("e"));  // last in document order
        QCOMPARE(windowShortcut, before);

        // Plain A and Ctrl+B are not select-all.
        w.click("b");
        QTest::keyClick(w.grid, Qt::Key_A);
        QTest::keyClick(w.grid, Qt::Key_B, Qt::ControlModifier);
        w.h.settle();
        QCOMPARE(w.selection(), w.h.ids({"b"}));
    }

    void ctrlASelectsCardsScrolledOutOfView() {
        std::vector<core::Glyph> many;
        for (int i = 0; i < 60; ++i) {
            many.push_back(boxGlyph("g" + std::to_string(i)));
        }
        Window w(std::move(many));
        QVERIFY(w.grid->cards()->height() > w.grid->scrollArea()->viewport()->height());
        w.click("g0");
        QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
        w.h.settle();
        QCOMPARE(w.selection().size(), std::size_t(60));
    }

    // The keys of a file manager's icon view, on 60 cards in rows the window's width decides.
    void keysMoveSelectExtendAndToggle() {
        std::vector<core::Glyph> many;
        for (int i = 0; i < 60; ++i) {
            many.push_back(boxGlyph("g" + std::to_string(i)));
        }
        Window w(std::move(many));
        editing::GlyphGridView* grid = w.grid;
        const auto card = [&](std::size_t index) { return grid->displayOrder().ids()[index]; };
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(grid, key, modifiers);
            w.h.settle();
        };
        const auto only = [&](std::size_t index) { return IdSet{card(index)}; };
        const std::size_t columns = grid->cards()->columnCount();
        QVERIFY(columns >= 2);
        grid->setFocus(Qt::MouseFocusReason);
        QVERIFY(!grid->currentCard());

        // With nothing selected, an arrow selects the first card.
        press(Qt::Key_Right);
        QCOMPARE(w.selection(), only(0));
        const struct {
            Qt::Key key;
            std::size_t to;
        } moves[] = {
            {Qt::Key_Right, 1},      {Qt::Key_Down, 1 + columns},
            {Qt::Key_Left, columns}, {Qt::Key_Up, 0},
            {Qt::Key_Up, 0},         {Qt::Key_Left, 0},
            {Qt::Key_End, 59},       {Qt::Key_Right, 59},
            {Qt::Key_Home, 0},
        };
        for (const auto& move : moves) {
            press(move.key);
            QCOMPARE(w.selection(), only(move.to));
            QCOMPARE(w.h.manager.lastSelectedGlyphId(), std::optional(card(move.to)));
            QCOMPARE(grid->cards()->focusCard(), std::optional(move.to));
        }
        // Page Down moves by the rows the view shows, and keeps the card in view.
        const int viewHeight = grid->scrollArea()->viewport()->height();
        const double rowHeight = grid->cards()->cardRect(0).height() + 16;
        const auto pageRows = std::max<std::size_t>(1, std::size_t((viewHeight + 16) / rowHeight));
        press(Qt::Key_PageDown);
        QCOMPARE(w.selection(), only(pageRows * columns));
        press(Qt::Key_End);
        const auto inView = [&](std::size_t index) {
            const QRect shown(QPoint(0, grid->scrollArea()->verticalScrollBar()->value()),
                              grid->scrollArea()->viewport()->size());
            return shown.contains(grid->cards()->cardRect(index).toAlignedRect());
        };
        QVERIFY(grid->scrollArea()->verticalScrollBar()->value() > 0);
        QVERIFY(inView(59));
        press(Qt::Key_PageUp);
        QCOMPARE(w.selection(), only(59 - pageRows * columns));
        QVERIFY(inView(59 - pageRows * columns));

        // Shift extends from the anchor as a Shift-click does.
        press(Qt::Key_Home);
        press(Qt::Key_Right, Qt::ShiftModifier);
        press(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(w.selection(), (IdSet{card(0), card(1), card(2)}));
        press(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w.selection().size(), columns + 3);  // 0 and 1, then 2 to the card under it
        QVERIFY(w.selection().contains(card(2 + columns)));

        // Ctrl moves the focused card alone; Ctrl+Space toggles it.
        press(Qt::Key_Home);
        press(Qt::Key_Right, Qt::ControlModifier);
        press(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(w.selection(), only(0));
        QCOMPARE(grid->cards()->focusCard(), std::optional<std::size_t>(2));
        press(Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(w.selection(), (IdSet{card(0), card(2)}));
        press(Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(w.selection(), only(0));

        // The focus ring goes with the focus.
        w.field->setFocus(Qt::MouseFocusReason);
        QVERIFY(!grid->cards()->focusCard());
        grid->setFocus(Qt::MouseFocusReason);
        QCOMPARE(grid->cards()->focusCard(), std::optional<std::size_t>(2));
    }

    // The Menu key and Shift+F10 open the focused card's menu at the card.
    void menuKeysOpenTheFocusedCardsMenu() {
        Window w(letters());
        w.click("a");
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
              std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            QPoint at;
            withPopupMenu([&] { QTest::keyClick(w.grid, key, modifiers); },
                          [&](QMenu* menu) {
                              at = menu->pos();
                              QVERIFY(actionNamed(menu, "Delete Glyph"));
                              menu->close();
                          });
            QCOMPARE(at, w.grid->cards()->mapToGlobal(w.cardCentre("a")));
            QCOMPARE(w.selection(), w.h.ids({"a"}));
        }
    }

    // Narrowed to fewer columns, the grid keeps the selected card in view.
    void selectionStaysInViewAsTheCardsReflow() {
        std::vector<core::Glyph> many;
        for (int i = 0; i < 60; ++i) {
            many.push_back(boxGlyph("g" + std::to_string(i)));
        }
        Window w(std::move(many));
        w.window.resize(1000, 500);
        w.h.settle();
        w.grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(w.grid, Qt::Key_End);
        QTest::keyClick(w.grid, Qt::Key_Left);
        w.h.settle();
        const std::size_t selected = w.grid->currentCard().value();
        for (int width : {700, 420, 300}) {
            w.window.resize(width, 500);
            w.h.settle();
            const QRect shown(QPoint(0, w.grid->scrollArea()->verticalScrollBar()->value()),
                              w.grid->scrollArea()->viewport()->size());
            QVERIFY2(shown.contains(w.grid->cards()->cardRect(selected).toAlignedRect()),
                     qPrintable(QString::number(width)));
        }
    }

    void contextMenuDeletesTheCardOrTheSelection() {
        Window w(letters());
        // Three others selected: the item deletes those three; the card under the pointer stays.
        w.h.manager.setSelectedGlyphIds(w.h.ids({"a", "b", "c"}));
        w.h.settle();
        w.rightClick("e", [&](QMenu* menu) {
            QCOMPARE(menu->actions().size(), 1);
            QAction* item = actionNamed(menu, "Delete 3 Glyphs");
            QVERIFY(item);
            QVERIFY(!item->icon().isNull());
            // Opening the menu leaves the selection alone.
            QCOMPARE(w.selection(), w.h.ids({"a", "b", "c"}));
            clickAction(menu, item);
        });
        QCOMPARE(w.h.names(w.h.manager.currentProject().glyphs),
                 (std::vector<std::string>{"d", "e"}));
        QCOMPARE(w.h.manager.undoManager().undoActionName(), std::string("Delete 3 Glyphs"));

        // One other selected: the item deletes the card under the pointer, without undo.
        w.h.manager.undoManager().removeAllActions();
        w.h.manager.selectGlyph(w.h.id("d"));
        w.h.settle();
        w.rightClick("e", [&](QMenu* menu) {
            QAction* item = actionNamed(menu, "Delete Glyph");
            QVERIFY(item);
            clickAction(menu, item);
        });
        QCOMPARE(w.h.names(w.h.manager.currentProject().glyphs), std::vector<std::string>{"d"});
        QCOMPARE(w.selection(), w.h.ids({"d"}));
        QVERIFY(!w.h.manager.undoManager().canUndo());
        QCOMPARE(w.h.names(w.grid->sortedGlyphs()), std::vector<std::string>{"d"});
    }

    void cardSizeSliderStepsAndColumnsAdapt() {
        Window w(letters());
        QSlider* slider = w.grid->sizeSlider();
        QCOMPARE(w.grid->cardSize(), 120.0);
        QCOMPARE(slider->minimum(), 80);
        QCOMPARE(slider->maximum(), 200);

        // Keyboard steps are 10; a dragged value lands on the nearest step.
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(w.grid->cardSize(), 130.0);
        slider->setSliderPosition(143);
        QCOMPARE(w.grid->cardSize(), 140.0);
        QCOMPARE(slider->value(), 140);
        slider->setValue(500);
        QCOMPARE(w.grid->cardSize(), 200.0);

        // With cards of 120, columns are 120 to 150 wide with 16 between columns and rows.
        slider->setValue(120);
        editing::GlyphGridCells* cells = w.grid->cards();
        for (int width : {300, 330, 420, 500, 700}) {
            cells->layOut(width);
            QVERIFY2(cells->columnWidth() >= 120 && cells->columnWidth() <= 150,
                     qPrintable(QString::number(width)));
            const int columns = cells->columnCount();
            QCOMPARE(columns, std::max(1, (width - 32 + 16) / (120 + 16)));
            if (columns > 1) {
                QCOMPARE(cells->cardRect(1).left() - cells->cardRect(0).left(),
                         cells->columnWidth() + 16);
            }
            const QRectF first = cells->cardRect(0);
            const QRectF below = cells->cardRect(columns);
            QCOMPARE(below.top() - first.bottom(), 16.0);
            QCOMPARE(first.width(), 120.0);
        }
    }

    void characterLineTakesTheTitleFontAbove140() {
        const QFont base = QApplication::font();
        const QFont body = ui::style::font(ui::style::TextStyle::body, base);
        const QFont title = ui::style::font(ui::style::TextStyle::title, base);
        QVERIFY(title.pointSizeF() > body.pointSizeF());
        QCOMPARE(editing::GlyphCard::characterFont(base, 140, true).pointSizeF(),
                 body.pointSizeF());
        QCOMPARE(editing::GlyphCard::characterFont(base, 150, true).pointSizeF(),
                 title.pointSizeF());
        QVERIFY(editing::GlyphCard::characterFont(base, 120, true).bold());
        QVERIFY(!editing::GlyphCard::characterFont(base, 120, false).bold());
        QCOMPARE(editing::GlyphCard::characterText(boxGlyph("x")), QString("\u2014"));
        QCOMPARE(editing::GlyphCard::characterText(boxGlyph("ffi", "ffi")), QString("ffi"));
    }

    void previewFitsTheBoxIntoTheCanvas() {
        const QSizeF canvas(100, 100);
        // Tall and narrow: fitted by its height (80 points of the 100), centred.
        QRectF tall =
            editing::GlyphPreview::fittedPath(boxGlyph("tall", {}, 0, 0, 100, 800), canvas)
                .boundingRect();
        QCOMPARE(tall.height(), 80.0);
        QCOMPARE(tall.width(), 10.0);
        QCOMPARE(tall.center(), QPointF(50, 50));
        // Wide: fitted by its width; y goes down, so the top of the box is the smaller y.
        QRectF wide =
            editing::GlyphPreview::fittedPath(boxGlyph("wide", {}, 100, -100, 900, 100), canvas)
                .boundingRect();
        QCOMPARE(wide.width(), 80.0);
        QCOMPARE(wide.height(), 20.0);
        QCOMPARE(wide.center(), QPointF(50, 50));
        // A zero-width line, or no outline, shows nothing.
        QVERIFY(editing::GlyphPreview::fittedPath(boxGlyph("line", {}, 10, 0, 10, 500), canvas)
                    .isEmpty());
        core::Glyph empty = boxGlyph("empty");
        empty.fontPath.clear();
        QVERIFY(editing::GlyphPreview::fittedPath(empty, canvas).isEmpty());

        // The card draws it: the tile's centre is covered by the outline.
        QImage image(200, 250, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QPalette palette;
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Base, Qt::white);
        editing::GlyphCard::paint(painter, QPointF(0, 0), boxGlyph("A", "A"), false, 120, palette,
                                  QApplication::font());
        painter.end();
        QCOMPARE(image.pixelColor(60, 60), QColor(Qt::black));
    }

    void droppedSvgFilesAreImported() {
        Window w(letters());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString(GRID_FIXTURES) + "/Q.svg")});
        const QPoint at = w.grid->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.grid, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.grid, &drop);
        QVERIFY(drop.isAccepted());
        w.h.runQueues();
        w.h.settle();
        QCOMPARE(w.grid->sortedGlyphs().size(), std::size_t(6));
        QCOMPARE(w.selection(), w.h.ids({"Q"}));

        // Other files are refused.
        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(QString(GRID_FIXTURES) + "/notes.txt")});
        QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, {});
        refused.setAccepted(false);
        QApplication::sendEvent(w.grid, &refused);
        QVERIFY(!refused.isAccepted());
    }
};

QTEST_MAIN(GlyphGridViewTest)
#include "glyph_grid_view_test.moc"
