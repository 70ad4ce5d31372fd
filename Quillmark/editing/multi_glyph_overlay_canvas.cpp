/*
 * Draws every selected glyph over the others. mapping() fits the span from descender to ascender
 * into the height less 100 points. paintEvent draws five guide lines, then a vertical line through
 * the origin, then each outline filled in a translucent colour chosen by its index. setContent
 * stores the glyphs and guide values and asks for a repaint.
 */
#include "Quillmark/editing/multi_glyph_overlay_canvas.hpp"

#include <QPainter>
#include <cmath>

#include "Quillmark/ui/outline_path.hpp"

namespace quillmark::editing {

std::optional<MultiGlyphOverlayCanvas::Mapping> MultiGlyphOverlayCanvas::mapping(QSizeF size,
                                                                                 double ascender,
                                                                                 double descender) {
    // Example: height 600, ascender 800, descender -200 gives (600 - 100) / 1000 = 0.5; the
    // descender maps to y 550 and the ascender to 550 - 1000 * 0.5 = 50.
    const double scale = (size.height() - 100) / (ascender - descender);
    // A height below 100 gives a negative scale, and ascender equal to descender gives an infinite
    // or NaN one; written as !(scale > 0), the test also rejects NaN.
    if (!std::isfinite(scale) || !(scale > 0)) {
        return std::nullopt;
    }
    return Mapping{scale, 0.15 * size.width(), size.height() - 50, descender};
}

MultiGlyphOverlayCanvas::MultiGlyphOverlayCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("multiGlyphOverlayCanvas");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MultiGlyphOverlayCanvas::setContent(std::vector<core::Glyph> glyphs, double ascender,
                                         double descender, double xHeight, double capHeight) {
    glyphs_ = std::move(glyphs);
    ascender_ = ascender;
    descender_ = descender;
    xHeight_ = xHeight;
    capHeight_ = capHeight;
    update();
}

void MultiGlyphOverlayCanvas::paintEvent(QPaintEvent*) {
    const std::optional<Mapping> m = mapping(size(), ascender_, descender_);
    // With no mapping nothing is painted, not even the guides.
    if (!m) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();

    struct Guide {
        double y;
        QColor color;
    };
    const Guide guides[] = {
        {0, ui::style::withOpacity(ui::style::baselineGuide, 0.3)},
        {xHeight_, ui::style::withOpacity(ui::style::xHeightGuide, 0.2)},
        {capHeight_, ui::style::withOpacity(ui::style::capHeightGuide, 0.2)},
        {ascender_, ui::style::withOpacity(ui::style::ascenderGuide, 0.2)},
        {descender_, ui::style::withOpacity(ui::style::descenderGuide, 0.2)},
    };
    for (const Guide& guide : guides) {
        // Only y is used, because each guide spans the full width.
        const double y = m->map({0, guide.y}).y();
        painter.setPen(QPen(guide.color, 1));
        painter.drawLine(QPointF(0, y), QPointF(w, y));
    }
    painter.setPen(QPen(ui::style::withOpacity(ui::style::baselineGuide, 0.6), 1.5));
    // Marks x = 0 in font units, at 15 % of the width.
    painter.drawLine(QPointF(m->originX, 0), QPointF(m->originX, height()));

    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (glyphs_[i].fontPath.empty()) {
            continue;  // still uses up its colour
        }
        const QPainterPath path =
            ui::outlinePath(glyphs_[i].fontPath, [&](core::Point p) { return m->map(p); });
        // The colour follows the index i, so a glyph keeps its colour when an earlier one is
        // skipped; the ninth glyph reuses the first colour.
        painter.fillPath(path, ui::style::withOpacity(colors[i % colors.size()], glyphOpacity));
    }
}

}  // namespace quillmark::editing
