/*
 * Lays the glyph cards out in equal columns inside its own resizable widget and paints only the
 * rows that a paint event exposes. It holds non-owning pointers to the glyph list, the display
 * order and the selection given by setContent. The count, card positions and hit tests all go by
 * the order's size, and each painted card looks up its glyph through the order. layOut sets the
 * columns, the column width and the left edge, which cardRect and cardAt then read, and it resizes
 * the widget to the grid's height.
 */
#include "Quillmark/editing/glyph_grid_cells.hpp"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Quillmark/editing/glyph_card.hpp"

namespace quillmark::editing {

namespace {

constexpr qreal focusRingGap = 4;  // between the tile and the focus ring

}  // namespace

GlyphGridCells::GlyphGridCells(QWidget* parent) : QWidget(parent) {
    setObjectName("glyphGridCells");
    setFocusPolicy(Qt::NoFocus);
}

void GlyphGridCells::setContent(const std::vector<core::Glyph>* glyphs,
                                const GlyphDisplayOrder* order,
                                const core::ProjectManager::GlyphIdSet* selection,
                                double cardSize) {
    glyphs_ = glyphs;
    order_ = order;
    selection_ = selection;
    cardSize_ = cardSize;
    // The count or the card size may have changed, so the height is taken again at the current
    // width.
    layOut(width());
    update();
}

void GlyphGridCells::setFocusCard(std::optional<std::size_t> index) {
    // The widget repaints only when the focused card actually changes.
    if (index != focusCard_) {
        focusCard_ = index;
        update();
    }
}

std::vector<std::size_t> GlyphGridCells::selectedCards() const {
    std::vector<std::size_t> selected;
    if (order_ != nullptr && selection_ != nullptr) {
        for (std::size_t index = 0; index < order_->size(); ++index) {
            if (selection_->contains(order_->ids()[index])) {
                selected.push_back(index);
            }
        }
    }
    return selected;
}

double GlyphGridCells::cardHeight() const {
    return GlyphCard::height(font(), cardSize_);
}

void GlyphGridCells::layOut(int width) {
    // Adaptive columns: as many as fit at the card size, each then widened to share the
    // width, up to the card size plus 30.
    const double available = std::max(0, width - 2 * padding);
    // With a width of 600 and cards of 120: available is 568, columns is floor(584 / 136) = 4, and
    // each column is (568 - 48) / 4 = 130 wide. A width of 200 gives one column, clamped to 150
    // and centred at 25.
    columns_ =
        std::max(1, static_cast<int>(std::floor((available + spacing) / (cardSize_ + spacing))));
    columnWidth_ = std::clamp((available - spacing * (columns_ - 1)) / columns_, cardSize_,
                              cardSize_ + extraColumnWidth);
    const double gridWidth = columns_ * columnWidth_ + spacing * (columns_ - 1);
    gridLeft_ = padding + std::max(0.0, (available - gridWidth) / 2);

    // Rounding up makes a partly filled last row count; with no cards, the height is the padding
    // alone.
    const std::size_t rows = (count() + columns_ - 1) / columns_;
    const double height = 2 * padding + rows * cardHeight() + (rows > 0 ? (rows - 1) * spacing : 0);
    resize(width, static_cast<int>(std::ceil(height)));
}

QRectF GlyphGridCells::cardRect(std::size_t index) const {
    const std::size_t row = index / columns_;
    const std::size_t column = index % columns_;
    // Each card sits centred in its wider column: 5 points in for a 130 column and a 120 card.
    const double x = gridLeft_ + column * (columnWidth_ + spacing) + (columnWidth_ - cardSize_) / 2;
    const double y = padding + row * (cardHeight() + spacing);
    return {x, y, cardSize_, cardHeight()};
}

std::optional<std::size_t> GlyphGridCells::cardAt(QPoint position) const {
    if (count() == 0) {
        return std::nullopt;
    }
    const double rowHeight = cardHeight() + spacing;
    const double columnStep = columnWidth_ + spacing;
    // Positions above or left of the grid are turned away before the casts, where a negative value
    // cannot be converted to an index.
    if (position.y() < padding || position.x() < gridLeft_) {
        return std::nullopt;
    }
    const auto row = static_cast<std::size_t>((position.y() - padding) / rowHeight);
    const auto column = static_cast<std::size_t>((position.x() - gridLeft_) / columnStep);
    if (column >= static_cast<std::size_t>(columns_)) {
        return std::nullopt;
    }
    const std::size_t index = row * columns_ + column;
    // The rectangle test rejects points in the gaps between cards and in a column's spare width.
    if (index >= count() || !cardRect(index).contains(QPointF(position))) {
        return std::nullopt;
    }
    return index;
}

void GlyphGridCells::paintEvent(QPaintEvent* event) {
    if (!glyphs_ || count() == 0) {
        return;
    }
    QPainter painter(this);
    const double rowHeight = cardHeight() + spacing;
    const QRect exposed = event->rect();
    // The rows come from the exposed rectangle's top and bottom, clamped to row 0 for the top
    // padding; the loop stops at the last card.
    const auto firstRow =
        static_cast<std::size_t>(std::max(0.0, std::floor((exposed.top() - padding) / rowHeight)));
    const auto lastRow = static_cast<std::size_t>(
        std::max(0.0, std::floor((exposed.bottom() - padding) / rowHeight)));
    const std::size_t end = std::min(count(), (lastRow + 1) * columns_);
    for (std::size_t index = firstRow * columns_; index < end; ++index) {
        const core::Glyph* glyph = order_->glyphAt(*glyphs_, index);
        // While the order lags behind the list, a position may have no glyph, and that card is
        // left out.
        if (!glyph) {
            continue;
        }
        const bool selected = selection_ && selection_->contains(glyph->id);
        GlyphCard::paint(painter, cardRect(index).topLeft(), *glyph, selected, cardSize_, palette(),
                         font());
    }
    // A stale focus index past the cards draws no ring.
    if (focusCard_ && *focusCard_ < count()) {
        // A dashed ring just outside the tile, apart from the selection's outline on its edge.
        const QRectF tile = GlyphCard::tileRect(cardRect(*focusCard_).topLeft(), cardSize_);
        QPainterPath ring;
        ring.addRoundedRect(tile.adjusted(-focusRingGap, -focusRingGap, focusRingGap, focusRingGap),
                            GlyphCard::cornerRadius + focusRingGap,
                            GlyphCard::cornerRadius + focusRingGap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(ring, QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
    }
}

void GlyphGridCells::mousePressEvent(QMouseEvent* event) {
    const std::optional<std::size_t> index = cardAt(event->position().toPoint());
    // Only left presses on a card are taken here; all others go to QWidget.
    if (event->button() != Qt::LeftButton || !index) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    emit cardPressed(*index, event->modifiers());
}

void GlyphGridCells::contextMenuEvent(QContextMenuEvent* event) {
    const std::optional<std::size_t> index = cardAt(event->pos());
    // The request is ignored off a card, so it goes on to the parent widget.
    if (!index) {
        event->ignore();
        return;
    }
    event->accept();
    emit cardContextMenuRequested(*index, event->globalPos());
}

}  // namespace quillmark::editing
