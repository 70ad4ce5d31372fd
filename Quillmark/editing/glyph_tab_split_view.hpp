// The glyph tab: the glyph grid on the left and, on the right, the editor for the selection:
// the single-glyph editor for one selected glyph, the multi-glyph editor for two or more, and
// an invitation to select a glyph otherwise.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"

class QSplitter;

namespace quillmark::core {
class SVGDropDelegate;
}

namespace quillmark::ui {
class ProjectManagerBridge;
struct ViewEnvironment;
}  // namespace quillmark::ui

namespace quillmark::editing {

class GlyphGridView;

class GlyphSplitView : public QWidget {
    Q_OBJECT

  public:
    static constexpr int sidebarMinWidth = 300;
    static constexpr int sidebarIdealWidth = 600;
    // The canvas's least width worth editing in: the grid gives way (down to its minimum) before
    // the canvas becomes narrower.
    static constexpr int canvasUsefulWidth = 480;

    // Builds the editor of the glyph with this id (the id the editor keeps for its life).
    using SingleGlyphEditorFactory = std::function<QWidget*(
        ui::ProjectManagerBridge& projectManager, const core::Uuid& glyphId)>;

    explicit GlyphSplitView(const ui::ViewEnvironment& environment, QWidget* parent = nullptr);
    GlyphSplitView(ui::ProjectManagerBridge& projectManager,
                   const core::SVGDropDelegate& dropDelegate,
                   SingleGlyphEditorFactory singleGlyphEditor = {}, QWidget* parent = nullptr);

    // The glyphs of the list whose id is selected, in list order (a glyph listed twice comes
    // twice); selected ids that name no glyph give nothing.
    static std::vector<core::Glyph> filterSelectedGlyphs(
        const std::vector<core::Glyph>& glyphs, const core::ProjectManager::GlyphIdSet& selection);
    // The single-glyph editor of the application.
    static SingleGlyphEditorFactory defaultSingleGlyphEditor();

    // Rebuilds the editor pane when the selection calls for another editor.
    void refresh();

    // Hides or shows the grid column; shown again, it has the width it had.
    void setGridShown(bool shown);
    bool isGridShown() const;
    // The width the grid column wants (at least its minimum; the ideal, or where the user
    // dragged it), kept while the column is hidden. The column has it where the canvas keeps its
    // useful width beside it; otherwise it has what leaves the canvas that width, but never less
    // than its minimum.
    void setGridColumnWidth(int width);
    int gridColumnWidth() const { return gridColumnWidth_; }

    GlyphGridView* grid() const { return grid_; }
    QSplitter* splitter() const { return splitter_; }
    // The editor pane's current content: an editor or the placeholder.
    QWidget* detail() const { return detail_; }

  signals:
    // The user dragged the divider to give the grid column this width.
    void gridColumnWidthChanged(int width);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Puts the editor pane's controls right after the grid's in the Tab order; the pane is built
    // later than the rest of the window (its editor even a turn later), so it would come last.
    void orderEditorFocus();

    // What the editor pane shows; a change builds the pane anew.
    struct Identity {
        enum class Kind { placeholder, single, multi } kind = Kind::placeholder;
        core::Uuid glyph;
        core::ProjectManager::GlyphIdSet selection;
        bool operator==(const Identity&) const = default;
    };
    Identity currentIdentity() const;
    QWidget* makePlaceholder();
    // The grid column's width in a split of this width, for the width the column wants.
    static int fittedGridWidth(int wantedWidth, int splitWidth, int handleWidth);
    // Gives the grid column its fitted width once the splitter has a width to share.
    void applyGridColumnWidth();

    ui::ProjectManagerBridge& projectManager_;
    SingleGlyphEditorFactory singleGlyphEditor_;
    QSplitter* splitter_;
    GlyphGridView* grid_;
    QWidget* detailArea_;
    QWidget* detail_ = nullptr;
    std::optional<Identity> identity_;
    int gridColumnWidth_ = sidebarIdealWidth;
    bool gridColumnPlaced_ = false;
};

}  // namespace quillmark::editing
