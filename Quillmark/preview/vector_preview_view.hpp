// The outline text preview: a sample text set from the project's glyph outlines, advance widths and
// kerning pairs (no font file), in a scroll view, with an optional overlay whose hover highlight
// and clicks report a glyph (glyph mode) or a pair of adjacent glyphs (pair mode).
#pragma once

#include <QRectF>
#include <QScrollArea>
#include <QSizeF>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/core/model/kerning_pair.hpp"
#include "Quillmark/preview/preview_glyph_index.hpp"
#include "Quillmark/preview/preview_layout.hpp"

class QPainter;

namespace quillmark::preview {

class VectorPreviewView : public QScrollArea {
    Q_OBJECT

  public:
    using PairCallback = std::function<void(const std::string& left, const std::string& right)>;
    using GlyphCallback = std::function<void(const std::string& glyphName)>;

    // What the owner hands over each time it is re-evaluated; the view never changes it. The
    // glyph and pair lists are the owner's own (not copies): the view reads them afresh at every
    // use, so they must outlive it; none stands for an empty list.
    struct Inputs {
        std::string text;
        const std::vector<core::Glyph>* glyphs = nullptr;
        const std::vector<core::KerningPair>* kerningPairs = nullptr;
        PreviewMetrics metrics;
        double fontSize = 48;
        // The owner's live count of changes to the lists, read at every use: an unchanged count
        // promises unchanged lists, so one layout serves every use until the count, the text,
        // the size or a metric changes. None promises nothing: every use lays the text out anew.
        const std::uint64_t* listsRevision = nullptr;
        bool interactiveKerningMode = false;
        bool interactiveGlyphMode = false;
        PairCallback onPairClicked;
        GlyphCallback onGlyphClicked;
    };

    enum class OverlayKind { none, pair, glyph };

    explicit VectorPreviewView(Inputs inputs, QWidget* parent = nullptr);

    // Takes fresh inputs and runs the change handlers against the previous ones. The handlers
    // only clear state or request a rebuild; rebuilds run later on the main queue.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }

    // The layout of the current inputs (it refers to them: use it before the next setInputs).
    std::shared_ptr<const PreviewLayout> layout() const;

    // View state.
    const std::vector<CharacterInfo>& characters() const { return characters_; }
    const std::vector<CharacterPairInfo>& characterPairs() const { return characterPairs_; }
    const std::optional<CharacterInfo>& hoveredGlyph() const { return hoveredGlyph_; }
    const std::optional<CharacterPairInfo>& hoveredPair() const { return hoveredPair_; }
    QSizeF canvasSize() const { return canvasSize_; }
    bool needsRecalculation() const { return needsRecalculation_; }

    // The drawing canvas (content coordinates) and the overlay laid over it (absent without a
    // mode).
    QWidget* canvas() const { return canvas_; }
    QWidget* overlay() const { return overlay_; }
    OverlayKind overlayKind() const { return overlayKind_; }

    const std::vector<core::Glyph>& glyphs() const;
    const std::vector<core::KerningPair>& kerningPairs() const;

    // Drawing; glyphs that lie wholly outside `exposed` (when given) are not filled.
    void drawText(QPainter& painter, const QRectF& exposed = {}) const;
    void drawText(QPainter& painter, const PreviewLayout& layout, const QRectF& exposed) const;
    static void drawGlyph(QPainter& painter, double x, double baseline, const core::Glyph& glyph,
                          double scale, const QColor& color, const QRectF& exposed = {});
    void drawPairHighlight(QPainter& painter) const;
    void drawGlyphHighlight(QPainter& painter) const;
    // Records the size the canvas was drawn at; a new size rebuilds the active mode's boxes.
    void updateCanvasSize(QSizeF size);

    // Hit boxes, hover and clicks.
    void calculateCharacters();
    void calculateCharacterPairs();
    void recalculateHitAreas();
    void updateHoveredPair(QPointF point);
    void updateHoveredGlyph(QPointF point);
    void clearHover();
    void handlePairTap();
    void handleGlyphTap();

    // Adds a task to the main queue; it runs after the current event.
    void post(std::function<void()> task);

  private:
    void requestRecalculation();
    void refreshContent();

    Inputs inputs_;
    // The last layout, while the inputs it was made from promise to be current.
    struct LaidOut {
        std::shared_ptr<const PreviewLayout> layout;
        std::uint64_t listsRevision = 0;
        std::string text;
        double fontSize = 0;
        PreviewMetrics metrics;
    };
    mutable LaidOut laidOut_;
    // Brought up to date with the lists before each new layout.
    mutable PreviewGlyphIndex index_;
    struct IndexedLists {
        const std::vector<core::Glyph>* glyphs;
        const std::vector<core::KerningPair>* kerningPairs;
        std::size_t glyphCount;
        std::size_t pairCount;
        std::uint64_t listsRevision;
        bool operator==(const IndexedLists&) const = default;
    };
    mutable std::optional<IndexedLists> indexed_;
    // The list sizes of the last inputs, for the change handlers.
    std::size_t glyphCount_ = 0;
    std::size_t pairCount_ = 0;
    std::optional<CharacterPairInfo> hoveredPair_;
    std::optional<CharacterInfo> hoveredGlyph_;
    std::vector<CharacterPairInfo> characterPairs_;
    std::vector<CharacterInfo> characters_;
    QSizeF canvasSize_{0, 0};
    bool needsRecalculation_ = false;

    QWidget* canvas_;
    QWidget* overlay_ = nullptr;
    OverlayKind overlayKind_ = OverlayKind::none;
};

}  // namespace quillmark::preview
