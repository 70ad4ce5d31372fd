// The glyph tab's left column: every glyph of the project as a card, in the chosen display
// order, with the header's sort menu and card-size slider. Selects glyphs (click, Ctrl-click,
// Shift-click, Ctrl+A while it holds the focus), deletes them from the card's context menu and
// imports SVG files dropped on it.
#pragma once

#include <QWidget>
#include <cstddef>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/editing/glyph_sort_order.hpp"

class QMenu;
class QScrollArea;
class QSlider;
class QToolButton;

namespace quillmark::core {
class SVGDropDelegate;
}

namespace quillmark::ui {
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::editing {

class GlyphGridCells;

class GlyphGridView : public QWidget {
    Q_OBJECT

  public:
    static constexpr double initialCardSize = 120;
    static constexpr int minCardSize = 80;
    static constexpr int maxCardSize = 200;
    static constexpr int cardSizeStep = 10;
    static constexpr int sliderWidth = 120;

    GlyphGridView(ui::ProjectManagerBridge& projectManager,
                  const core::SVGDropDelegate& dropDelegate, QWidget* parent = nullptr);
    ~GlyphGridView() override;

    double cardSize() const { return cardSize_; }
    GlyphSortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(GlyphSortOrder order);
    // The display order of the last refresh; the cards show it and Shift ranges follow it.
    const GlyphDisplayOrder& displayOrder() const { return displayOrder_; }
    // The glyphs in that order, as copies.
    std::vector<core::Glyph> sortedGlyphs() const;

    // Re-reads the controller: the display order, the selection, the cards.
    void refresh();

    // The card's click handling: Ctrl toggles, Shift extends from the anchor, else selects.
    void handleCardClick(const core::Uuid& glyphId, Qt::KeyboardModifiers modifiers);
    // The card's context menu for this glyph: one delete item, for the glyph or the selection.
    QMenu* contextMenuItems(const core::Glyph& glyph, QWidget* parent);

    GlyphGridCells* cards() const { return cells_; }
    QScrollArea* scrollArea() const { return scrollArea_; }
    QToolButton* sortButton() const { return sortButton_; }
    QSlider* sizeSlider() const { return sizeSlider_; }

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Ctrl+A (characters exactly "a", Ctrl among the modifiers) while the grid has the focus.
    bool isSelectAllKey(const QKeyEvent* event) const;
    void setCardSize(double size);
    void refreshSortMenu();
    void showContextMenu(std::size_t index, QPoint globalPosition);

    ui::ProjectManagerBridge& projectManager_;
    core::ProjectManager& manager_;
    const core::SVGDropDelegate& dropDelegate_;
    double cardSize_ = initialCardSize;
    GlyphSortOrder sortOrder_ = GlyphSortOrder::unicode;
    GlyphDisplayOrder displayOrder_;
    bool selectionChanged_ = false;
    std::size_t observerId_ = 0;

    QToolButton* sortButton_;
    QMenu* sortMenu_;
    QSlider* sizeSlider_;
    QScrollArea* scrollArea_;
    GlyphGridCells* cells_;
};

}  // namespace quillmark::editing
