/*
 * Runs the glyph tab: a header with the title, a sort menu and a card-size slider, over a scroll
 * area whose widget is the GlyphGridCells. refresh runs on every bridge change; it brings the
 * display order up to date, hands the cells the project's glyph list, the order and the selection,
 * and lays them out at the viewport's width. After a selection change, it also puts the focus back
 * on the grid. Cards are known by their position in the display order only between the cells and
 * this view. The keyboard position currentId_ and every selection call to the project manager use
 * glyph ids, so they survive resorting. Dropped SVG items go to the drop delegate.
 */
#include "Quillmark/editing/glyph_grid_view.hpp"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "Quillmark/core/drop/svg_drop_delegate.hpp"
#include "Quillmark/editing/glyph_grid_cells.hpp"
#include "Quillmark/ui/editing_key_guard.hpp"
#include "Quillmark/ui/focus_keeper.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/svg_drop_items.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

namespace {

QLabel* symbolLabel(ui::Symbol symbol, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The symbol is drawn at the parent's device pixel ratio so it stays sharp on high-density
    // screens.
    label->setPixmap(ui::symbolPixmap(symbol, size, color, parent->devicePixelRatioF()));
    return label;
}

int fontPixelSize(const QFont& font) {
    // A text style's line height, rounded, sizes the symbols beside the slider.
    return static_cast<int>(std::lround(QFontMetricsF(font).height()));
}

}  // namespace

GlyphGridView::GlyphGridView(ui::ProjectManagerBridge& projectManager,
                             const core::SVGDropDelegate& dropDelegate, QWidget* parent)
    : QWidget(parent),
      projectManager_(projectManager),
      manager_(projectManager.manager()),
      dropDelegate_(dropDelegate) {
    setObjectName("glyphGrid");
    // StrongFocus lets the grid take focus both by Tab and by click, so it receives the navigation
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    ui::EditingKeyGuard::markDeleteKeyView(this);
    ui::FocusKeeper::markAnchor(this, ui::FocusKeeper::Anchor::content);
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel(tr("Glyphs"), this);
    title->setObjectName("glyphGridTitle");
    title->setFont(ui::style::font(ui::style::TextStyle::title));
    header->addWidget(title);
    header->addStretch(1);

    sortButton_ = new QToolButton(this);
    sortButton_->setObjectName("glyphSortButton");
    sortButton_->setAutoRaise(true);
    sortButton_->setFocusPolicy(Qt::TabFocus);  // reached with Tab; a click leaves the grid's
    sortButton_->setPopupMode(QToolButton::InstantPopup);
    sortButton_->setIcon(
        ui::symbolIcon(ui::Symbol::arrowUpArrowDown, palette().buttonText().color(), 1.0));
    sortMenu_ = new QMenu(sortButton_);
    auto* orders = new QActionGroup(sortMenu_);
    orders->setExclusive(true);
    // Each sort order gets one checkable action in an exclusive group. The action's data holds the
    // order's value, which refreshSortMenu compares to tick the current one.
    for (GlyphSortOrder order : allGlyphSortOrders) {
        QAction* action =
            sortMenu_->addAction(QString::fromUtf8(rawValue(order).data(), rawValue(order).size()));
        action->setCheckable(true);
        action->setData(static_cast<int>(order));
        orders->addAction(action);
        connect(action, &QAction::triggered, this, [this, order] { setSortOrder(order); });
    }
    sortButton_->setMenu(sortMenu_);
    header->addWidget(sortButton_);
    header->addStretch(1);

    auto* sizeControl = new QHBoxLayout;
    sizeControl->setSpacing(8);
    const QColor secondary = ui::style::secondaryLabel(palette());
    sizeControl->addWidget(symbolLabel(
        ui::Symbol::squareGrid3x3, fontPixelSize(ui::style::font(ui::style::TextStyle::caption)),
        secondary, this));
    sizeSlider_ = new QSlider(Qt::Horizontal, this);
    sizeSlider_->setObjectName("cardSizeSlider");
    sizeSlider_->setFocusPolicy(Qt::StrongFocus);  // a click gives it the arrow keys
    sizeSlider_->setRange(minCardSize, maxCardSize);
    sizeSlider_->setSingleStep(cardSizeStep);
    sizeSlider_->setPageStep(cardSizeStep);
    sizeSlider_->setTickInterval(cardSizeStep);
    sizeSlider_->setFixedWidth(sliderWidth);
    sizeSlider_->setValue(static_cast<int>(initialCardSize));
    // A value off the step is snapped and set again. Dragging to 134 gives lround(13.4) * 10 =
    // 130; setValue then re-enters this handler with 130, and only that call reaches setCardSize.
    connect(sizeSlider_, &QSlider::valueChanged, this, [this](int value) {
        // The slider moves in steps of 10.
        const int stepped =
            static_cast<int>(std::lround(value / double(cardSizeStep))) * cardSizeStep;
        if (stepped != value) {
            sizeSlider_->setValue(stepped);
            return;
        }
        setCardSize(stepped);
    });
    sizeControl->addWidget(sizeSlider_);
    sizeControl->addWidget(symbolLabel(
        ui::Symbol::squareGrid2x2,
        fontPixelSize(ui::style::font(ui::style::TextStyle::sectionTitle)), secondary, this));
    header->addLayout(sizeControl);
    layout->addLayout(header);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName("glyphGridScroll");
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The widget is not resizable because the cells size themselves in layOut, and the scroll area
    // scrolls that height.
    scrollArea_->setWidgetResizable(false);
    cells_ = new GlyphGridCells;
    scrollArea_->setWidget(cells_);
    // Viewport resizes reach eventFilter, which lays the cards out again.
    scrollArea_->viewport()->installEventFilter(this);
    layout->addWidget(scrollArea_, 1);

    connect(cells_, &GlyphGridCells::cardPressed, this,
            [this](std::size_t index, Qt::KeyboardModifiers modifiers) {
                // Indices past the order are dropped before the id is read.
                if (index < displayOrder_.size()) {
                    handleCardClick(displayOrder_.ids()[index], modifiers);
                }
            });
    connect(cells_, &GlyphGridCells::cardContextMenuRequested, this,
            &GlyphGridView::showContextMenu);

    // The observer only notes a selection change; the next refresh acts on it and clears the flag.
    observerId_ = manager_.addChangedObserver([this](const core::ProjectManager::Change& change) {
        if (change.property == core::ProjectManager::Property::selectedGlyphIds) {
            selectionChanged_ = true;
        }
    });
    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this, &GlyphGridView::refresh);
    refresh();
}

GlyphGridView::~GlyphGridView() {
    // Unregistering means the manager no longer calls into this view once it is gone.
    manager_.removeObserver(observerId_);
}

void GlyphGridView::setSortOrder(GlyphSortOrder order) {
    sortOrder_ = order;
    refresh();
}

void GlyphGridView::setCardSize(double size) {
    cardSize_ = size;
    // When another caller sets the size, the slider is moved to match. Its handler then calls back
    // with the same size, and this check ends the recursion there.
    if (sizeSlider_->value() != static_cast<int>(size)) {
        sizeSlider_->setValue(static_cast<int>(size));
    }
    // The relayout goes through keepSelectionInView, so a selected card that was on screen before
    // the size change is scrolled back into view after it.
    keepSelectionInView([this] {
        cells_->setContent(&manager_.currentProject().glyphs, &displayOrder_,
                           &manager_.selectedGlyphIds(), cardSize_);
    });
}

std::vector<core::Glyph> GlyphGridView::sortedGlyphs() const {
    std::vector<core::Glyph> sorted;
    sorted.reserve(displayOrder_.size());
    // Each glyph is copied in display order, skipping positions that the list no longer holds.
    for (std::size_t i = 0; i < displayOrder_.size(); ++i) {
        if (const core::Glyph* glyph = displayOrder_.glyphAt(manager_.currentProject().glyphs, i)) {
            sorted.push_back(*glyph);
        }
    }
    return sorted;
}

void GlyphGridView::refreshSortMenu() {
    const QString current =
        QString::fromUtf8(rawValue(sortOrder_).data(), rawValue(sortOrder_).size());
    sortButton_->setToolTip(tr("Sort: ") + current);
    for (QAction* action : sortMenu_->actions()) {
        action->setChecked(action->data().toInt() == static_cast<int>(sortOrder_));
    }
}

void GlyphGridView::refresh() {
    // The order sorts again only when a glyph came, went, moved or changed its name or character.
    displayOrder_.update(manager_.currentProject().glyphs, sortOrder_);
    refreshSortMenu();
    cells_->setContent(&manager_.currentProject().glyphs, &displayOrder_,
                       &manager_.selectedGlyphIds(), cardSize_);
    // The cards are laid out again at the viewport's width, which may differ from the cells' own
    // width that setContent used.
    cells_->layOut(scrollArea_->viewport()->width());
    // The grid takes the focus again after every selection change, wherever it was made.
    if (selectionChanged_) {
        selectionChanged_ = false;
        // The keyboard goes on from the card last selected.
        if (manager_.lastSelectedGlyphId()) {
            currentId_ = manager_.lastSelectedGlyphId();
        }
        // A hidden grid does not take the focus; showEvent takes it when the grid appears.
        if (isVisible()) {
            setFocus(Qt::OtherFocusReason);
        }
    }
    showFocusCard();
}

std::optional<std::size_t> GlyphGridView::currentCard() const {
    const std::vector<core::Uuid>& ids = displayOrder_.ids();
    // The keyboard position wins, and the last selected glyph is the fallback; if neither is in
    // the order, there is no card. Each lookup is a linear search of the ids.
    for (const std::optional<core::Uuid>& id : {currentId_, manager_.lastSelectedGlyphId()}) {
        if (id) {
            if (auto found = std::find(ids.begin(), ids.end(), *id); found != ids.end()) {
                return static_cast<std::size_t>(found - ids.begin());
            }
        }
    }
    return std::nullopt;
}

void GlyphGridView::showFocusCard() {
    // The ring shows only while the grid itself has the focus; focusInEvent and focusOutEvent call
    // this again.
    cells_->setFocusCard(hasFocus() ? currentCard() : std::nullopt);
}

std::optional<std::size_t> GlyphGridView::keptCard() const {
    const auto& selection = manager_.selectedGlyphIds();
    // The result is the current card if it is selected, else the first selected card in display
    // order, else none.
    if (const std::optional<std::size_t> current = currentCard();
        current && selection.contains(displayOrder_.ids()[*current])) {
        return current;
    }
    const std::vector<core::Uuid>& ids = displayOrder_.ids();
    for (std::size_t index = 0; index < ids.size(); ++index) {
        if (selection.contains(ids[index])) {
            return index;
        }
    }
    return std::nullopt;
}

void GlyphGridView::scrollToCard(std::size_t index) {
    const QRect card = cells_->cardRect(index).toAlignedRect();
    // Margins of half the card, plus half the spacing vertically, bring the whole card and half of
    // each neighbouring gap into view.
    scrollArea_->ensureVisible(card.center().x(), card.center().y(), card.width() / 2,
                               card.height() / 2 + GlyphGridCells::spacing / 2);
}

void GlyphGridView::keepSelectionInView(const std::function<void()>& relayOut) {
    const std::optional<std::size_t> kept = keptCard();
    // The shown band is the viewport's size placed at the vertical scroll value, in the cells'
    // coordinates.
    const QRect shown(QPoint(0, scrollArea_->verticalScrollBar()->value()),
                      scrollArea_->viewport()->size());
    const bool keptInView = kept && shown.intersects(cells_->cardRect(*kept).toAlignedRect());
    relayOut();
    // Only a card that was on screen before is followed; a selection out of view does not move the
    // scroll.
    if (keptInView) {
        scrollToCard(*kept);
    }
}

std::optional<std::size_t> GlyphGridView::navigationTarget(const QKeyEvent* event) const {
    const std::size_t count = displayOrder_.size();
    if (count == 0) {
        return std::nullopt;
    }
    const std::size_t columns = static_cast<std::size_t>(cells_->columnCount());
    const double rowHeight = cells_->cardRect(0).height() + GlyphGridCells::spacing;
    // The page is the number of whole rows that fit the viewport, at least one. A 600-point
    // viewport with 176-point rows (card plus spacing) gives floor(616 / 176) = 3 rows, so with 4
    // columns a page is 12 cards.
    const auto pageRows = static_cast<std::size_t>(std::max(
        1.0,
        std::floor((scrollArea_->viewport()->height() + GlyphGridCells::spacing) / rowHeight)));
    const std::size_t page = pageRows * columns;
    const std::optional<std::size_t> current = currentCard();
    const std::size_t from = current.value_or(0);
    const std::size_t last = count - 1;
    std::optional<std::size_t> to;
    switch (event->key()) {
        case Qt::Key_Left:
            to = from > 0 ? from - 1 : 0;
            break;
        case Qt::Key_Right:
            to = std::min(from + 1, last);
            break;
        case Qt::Key_Up:
            // Up on the first row stays put.
            to = from >= columns ? from - columns : from;
            break;
        // With 4 columns and 10 cards (last index 9): Down from 5 goes to 9; Down from 6 also goes
        // to 9, because row 1 is above row 2; from 9 it stays.
        case Qt::Key_Down:
            // Below the last card of a row that has none under it: the last card.
            to = from + columns <= last            ? from + columns
                 : from / columns < last / columns ? last
                                                   : from;
            break;
        case Qt::Key_Home:
            // Home and End are absolute and return before the no-current rule below.
            return 0;
        case Qt::Key_End:
            return last;
        case Qt::Key_PageUp:
            to = from >= page ? from - page : 0;
            break;
        case Qt::Key_PageDown:
            to = std::min(from + page, last);
            break;
        default:
            return std::nullopt;
    }
    // With no card focused yet, any move starts at the first.
    return current ? to : std::optional<std::size_t>(0);
}

void GlyphGridView::moveToCard(std::size_t index, Qt::KeyboardModifiers modifiers) {
    const core::Uuid id = displayOrder_.ids()[index];
    currentId_ = id;
    // Without Shift or Ctrl the card becomes the only selection; Ctrl alone moves the keyboard
    // position and the ring but leaves the selection as it is.
    if (modifiers & Qt::ShiftModifier) {
        // As a Shift-click on the card: the range from the anchor.
        handleCardClick(id, Qt::ShiftModifier);
    } else if (!(modifiers & Qt::ControlModifier)) {
        manager_.selectGlyph(id);
    }
    showFocusCard();
    // The view scrolls so the card moved to is fully shown.
    scrollToCard(index);
}

void GlyphGridView::openCurrentCardMenu() {
    const std::optional<std::size_t> index = currentCard();
    if (!index) {
        return;
    }
    // The view scrolls first so the card's centre, where the menu opens, is on screen.
    scrollToCard(*index);
    const QRectF card = cells_->cardRect(*index);
    showContextMenu(*index, cells_->mapToGlobal(card.center().toPoint()));
}

void GlyphGridView::handleCardClick(const core::Uuid& glyphId, Qt::KeyboardModifiers modifiers) {
    // Ctrl toggles one glyph, and Shift extends from the last selected glyph along the display
    // order. Shift with nothing selected yet, or no modifier at all, selects just this glyph.
    if (modifiers & Qt::ControlModifier) {
        manager_.toggleGlyphSelection(glyphId);
    } else if ((modifiers & Qt::ShiftModifier) && manager_.lastSelectedGlyphId()) {
        manager_.selectGlyphRange(*manager_.lastSelectedGlyphId(), glyphId, displayOrder_.ids());
    } else {
        manager_.selectGlyph(glyphId);
    }
}

QMenu* GlyphGridView::contextMenuItems(const core::Glyph& glyph, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName("glyphContextMenu");
    const std::size_t count = manager_.selectedGlyphIds().size();
    const QIcon trash = ui::symbolIcon(ui::Symbol::trash, palette().text().color(), 1.0);
    // With fewer than two glyphs selected, the item deletes the glyph the menu was opened on;
    // otherwise it deletes the whole selection and shows its count.
    if (count < 2) {
        const core::Uuid id = glyph.id;
        menu->addAction(trash, tr("Delete Glyph"), this, [this, id] { manager_.deleteGlyph(id); });
    } else {
        // The count is widened to long long to match the %lld in the translated text.
        const QString text = QString::asprintf(tr("Delete %lld Glyphs").toUtf8().constData(),
                                               static_cast<long long>(count));
        menu->addAction(trash, text, this, [this] { manager_.deleteSelectedGlyphs(); });
    }
    return menu;
}

void GlyphGridView::showContextMenu(std::size_t index, QPoint globalPosition) {
    const core::Glyph* glyph = displayOrder_.glyphAt(manager_.currentProject().glyphs, index);
    if (!glyph) {
        return;
    }
    QMenu* menu = contextMenuItems(*glyph, this);
    // The menu deletes itself once closed, and popup returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    openMenu_ = menu;
    menu->popup(globalPosition);
}

bool GlyphGridView::isSelectAllKey(const QKeyEvent* event) const {
    // Ctrl+A with Shift is left alone, and so is any Ctrl+A while the grid lacks the focus.
    return event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier) &&
           !(event->modifiers() & Qt::ShiftModifier) && hasFocus();
}

bool GlyphGridView::event(QEvent* event) {
    // Ctrl+A reaches the grid before any window shortcut while the grid has the focus.
    if (event->type() == QEvent::ShortcutOverride &&
        isSelectAllKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override delivers the key as a key press here, where keyPressEvent selects
        // all.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void GlyphGridView::keyPressEvent(QKeyEvent* event) {
    if (isSelectAllKey(event)) {
        event->accept();
        manager_.selectAllGlyphs();
        return;
    }
    // The keypad flag is dropped so that keypad arrows, Home and End navigate like the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // This is true when no modifier other than Shift and Ctrl is held; with Alt or Meta the key
    // goes on.
    const bool onlyShiftOrCtrl = !(modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier));
    if (onlyShiftOrCtrl) {
        if (const std::optional<std::size_t> target = navigationTarget(event)) {
            event->accept();
            moveToCard(*target, modifiers);
            return;
        }
    }
    // Ctrl+Space toggles the current card. With no current card, the keyboard moves to the first
    // card without selecting it and then toggles that card.
    if (event->key() == Qt::Key_Space && modifiers == Qt::ControlModifier) {
        event->accept();
        if (const std::optional<std::size_t> index = currentCard()) {
            manager_.toggleGlyphSelection(displayOrder_.ids()[*index]);
        } else if (!displayOrder_.ids().empty()) {
            moveToCard(0, Qt::ControlModifier);
            manager_.toggleGlyphSelection(displayOrder_.ids().front());
        }
        return;
    }
    // The Menu key or Shift+F10 opens the current card's menu.
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        event->accept();
        openCurrentCardMenu();
        return;
    }
    // Unhandled keys are ignored so the parent can take them.
    event->ignore();
}

void GlyphGridView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    showFocusCard();
}

void GlyphGridView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    showFocusCard();
}

void GlyphGridView::contextMenuEvent(QContextMenuEvent* event) {
    // A press on a card opens its menu from the cards; the keyboard's, from here.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->ignore();
        return;
    }
    event->accept();
    openCurrentCardMenu();
}

void GlyphGridView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The grid takes the focus each time it is shown.
    setFocus(Qt::OtherFocusReason);
}

bool GlyphGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollArea_->viewport() && event->type() == QEvent::Resize) {
        // A viewport resize relays the cards out for the new width and follows a visible selected
        // card; the event itself goes on unchanged.
        keepSelectionInView([this] { cells_->layOut(scrollArea_->viewport()->width()); });
    }
    return QWidget::eventFilter(watched, event);
}

void GlyphGridView::dragEnterEvent(QDragEnterEvent* event) {
    // Drags are accepted only when their items validate; dragMoveEvent repeats the check so the
    // move keeps being accepted.
    if (core::SVGDropDelegate::validateDrop(ui::svgDropItems(event->mimeData()))) {
        event->acceptProposedAction();
    }
}

void GlyphGridView::dragMoveEvent(QDragMoveEvent* event) {
    if (core::SVGDropDelegate::validateDrop(ui::svgDropItems(event->mimeData()))) {
        event->acceptProposedAction();
    }
}

void GlyphGridView::dropEvent(QDropEvent* event) {
    // The delegate's result decides whether the drop is accepted.
    if (dropDelegate_.performDrop(ui::svgDropItems(event->mimeData()))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

}  // namespace quillmark::editing
