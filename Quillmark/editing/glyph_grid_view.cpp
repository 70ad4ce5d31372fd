#include "Quillmark/editing/glyph_grid_view.hpp"

#include <QAction>
#include <QActionGroup>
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
#include <cmath>

#include "Quillmark/core/drop/svg_drop_delegate.hpp"
#include "Quillmark/editing/glyph_grid_cells.hpp"
#include "Quillmark/ui/editing_key_guard.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/svg_drop_items.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

namespace {

QLabel* symbolLabel(ui::Symbol symbol, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(ui::symbolPixmap(symbol, size, color, parent->devicePixelRatioF()));
    return label;
}

int fontPixelSize(const QFont& font) {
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
    setFocusPolicy(Qt::StrongFocus);
    ui::EditingKeyGuard::markDeleteKeyView(this);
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
    scrollArea_->setWidgetResizable(false);
    cells_ = new GlyphGridCells;
    scrollArea_->setWidget(cells_);
    scrollArea_->viewport()->installEventFilter(this);
    layout->addWidget(scrollArea_, 1);

    connect(cells_, &GlyphGridCells::cardPressed, this,
            [this](std::size_t index, Qt::KeyboardModifiers modifiers) {
                if (index < displayOrder_.size()) {
                    handleCardClick(displayOrder_.ids()[index], modifiers);
                }
            });
    connect(cells_, &GlyphGridCells::cardContextMenuRequested, this,
            &GlyphGridView::showContextMenu);

    observerId_ = manager_.addChangedObserver([this](const core::ProjectManager::Change& change) {
        if (change.property == core::ProjectManager::Property::selectedGlyphIds) {
            selectionChanged_ = true;
        }
    });
    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this, &GlyphGridView::refresh);
    refresh();
}

GlyphGridView::~GlyphGridView() {
    manager_.removeObserver(observerId_);
}

void GlyphGridView::setSortOrder(GlyphSortOrder order) {
    sortOrder_ = order;
    refresh();
}

void GlyphGridView::setCardSize(double size) {
    cardSize_ = size;
    if (sizeSlider_->value() != static_cast<int>(size)) {
        sizeSlider_->setValue(static_cast<int>(size));
    }
    cells_->setContent(&manager_.currentProject().glyphs, &displayOrder_,
                       &manager_.selectedGlyphIds(), cardSize_);
}

std::vector<core::Glyph> GlyphGridView::sortedGlyphs() const {
    std::vector<core::Glyph> sorted;
    sorted.reserve(displayOrder_.size());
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
    cells_->layOut(scrollArea_->viewport()->width());
    // The grid takes the focus again after every selection change, wherever it was made.
    if (selectionChanged_) {
        selectionChanged_ = false;
        if (isVisible()) {
            setFocus(Qt::OtherFocusReason);
        }
    }
}

void GlyphGridView::handleCardClick(const core::Uuid& glyphId, Qt::KeyboardModifiers modifiers) {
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
    if (count < 2) {
        const core::Uuid id = glyph.id;
        menu->addAction(trash, tr("Delete Glyph"), this, [this, id] { manager_.deleteGlyph(id); });
    } else {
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

bool GlyphGridView::isSelectAllKey(const QKeyEvent* event) const {
    return event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier) &&
           !(event->modifiers() & Qt::ShiftModifier) && hasFocus();
}

bool GlyphGridView::event(QEvent* event) {
    // Ctrl+A reaches the grid before any window shortcut while the grid has the focus.
    if (event->type() == QEvent::ShortcutOverride &&
        isSelectAllKey(static_cast<QKeyEvent*>(event))) {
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
    event->ignore();
}

void GlyphGridView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

bool GlyphGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollArea_->viewport() && event->type() == QEvent::Resize) {
        cells_->layOut(scrollArea_->viewport()->width());
    }
    return QWidget::eventFilter(watched, event);
}

void GlyphGridView::dragEnterEvent(QDragEnterEvent* event) {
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
    if (dropDelegate_.performDrop(ui::svgDropItems(event->mimeData()))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

}  // namespace quillmark::editing
