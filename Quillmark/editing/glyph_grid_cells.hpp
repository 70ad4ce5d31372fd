// The card area of the glyph grid: lays the cards out in adaptive columns and paints only the
// cards that are exposed, so a large project costs nothing for the cards out of view. Presses
// and context-menu requests on a card are reported with the card's position in the display
// order. The card the keyboard is on shows a focus ring.
#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/editing/glyph_sort_order.hpp"

namespace quillmark::editing {

class GlyphGridCells : public QWidget {
    Q_OBJECT

  public:
    static constexpr int spacing = 16;  // between columns and between rows
    static constexpr int padding = 16;  // around the grid
    static constexpr double extraColumnWidth = 30;

    explicit GlyphGridCells(QWidget* parent = nullptr);

    // The cards to show: the glyphs of the list in the display order; the list, the order and
    // the selection must stay alive until the next call. A card whose glyph the list no longer
    // holds at its position is left out until the order is brought up to date.
    void setContent(const std::vector<core::Glyph>* glyphs, const GlyphDisplayOrder* order,
                    const core::ProjectManager::GlyphIdSet* selection, double cardSize);
    // Lays the cards out for this width and takes the height they need.
    void layOut(int width);

    // The card that has the keyboard focus, drawn with a focus ring; none while the grid has no
    // focus.
    void setFocusCard(std::optional<std::size_t> index);
    std::optional<std::size_t> focusCard() const { return focusCard_; }

    // The places in the display order of the selected cards.
    std::vector<std::size_t> selectedCards() const;

    int columnCount() const { return columns_; }
    double columnWidth() const { return columnWidth_; }
    // The card at this position of the display order, in this widget's coordinates.
    QRectF cardRect(std::size_t index) const;
    std::optional<std::size_t> cardAt(QPoint position) const;

  signals:
    void cardPressed(std::size_t index, Qt::KeyboardModifiers modifiers);
    void cardContextMenuRequested(std::size_t index, QPoint globalPosition);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    double cardHeight() const;
    std::size_t count() const { return order_ ? order_->size() : 0; }

    const std::vector<core::Glyph>* glyphs_ = nullptr;
    const GlyphDisplayOrder* order_ = nullptr;
    const core::ProjectManager::GlyphIdSet* selection_ = nullptr;
    double cardSize_ = 120;
    int columns_ = 1;
    double columnWidth_ = 120;
    double gridLeft_ = padding;
    std::optional<std::size_t> focusCard_;
};

}  // namespace quillmark::editing
