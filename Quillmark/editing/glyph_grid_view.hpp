// The glyph tab's left column: every glyph of the project as a card, in the chosen display
// order, with the header's sort menu and card-size slider. Selects glyphs (click, Ctrl-click,
// Shift-click, Ctrl+A while it holds the focus), deletes them from the card's context menu and
// imports SVG files dropped on it. It answers the keyboard as a file manager's icon view: the
// arrows, Home, End, Page Up and Page Down select (Shift extends from the anchor, Ctrl moves the
// focused card alone), Ctrl+Space toggles the focused card, the Menu key and Shift+F10 open its
// context menu; the selection stays in view as the cards reflow.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/editing/glyph_sort_order.hpp"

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
    // The card the keyboard is on, in the display order: the one last moved to or selected.
    std::optional<std::size_t> currentCard() const;
    // The context menu of the focused card while it is open from the keyboard.
    QMenu* openContextMenu() const { return openMenu_; }

    GlyphGridCells* cards() const { return cells_; }
    QScrollArea* scrollArea() const { return scrollArea_; }
    QToolButton* sortButton() const { return sortButton_; }
    QSlider* sizeSlider() const { return sizeSlider_; }

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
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
    // Arrows, Home, End, Page Up and Page Down: the card they go to; none for other keys.
    std::optional<std::size_t> navigationTarget(const QKeyEvent* event) const;
    void moveToCard(std::size_t index, Qt::KeyboardModifiers modifiers);
    void openCurrentCardMenu();
    void showFocusCard();
    void scrollToCard(std::size_t index);
    // Lays the cards out again; a selected card that was in view stays in view.
    void keepSelectionInView(const std::function<void()>& relayOut);
    // The card that the view keeps in sight: the focused card if selected, else the first selected.
    std::optional<std::size_t> keptCard() const;

    ui::ProjectManagerBridge& projectManager_;
    core::ProjectManager& manager_;
    const core::SVGDropDelegate& dropDelegate_;
    double cardSize_ = initialCardSize;
    GlyphSortOrder sortOrder_ = GlyphSortOrder::unicode;
    GlyphDisplayOrder displayOrder_;
    bool selectionChanged_ = false;
    std::optional<core::Uuid> currentId_;
    QPointer<QMenu> openMenu_;
    std::size_t observerId_ = 0;

    QToolButton* sortButton_;
    QMenu* sortMenu_;
    QSlider* sizeSlider_;
    QScrollArea* scrollArea_;
    GlyphGridCells* cells_;
};

}  // namespace quillmark::editing
