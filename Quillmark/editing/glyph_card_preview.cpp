/*
 * Scales a glyph's stored outline so that its bounding box fits a canvas, centred, and fills it.
 */
#include "Quillmark/editing/glyph_card_preview.hpp"

#include <QPainter>
#include <algorithm>

#include "Quillmark/ui/outline_path.hpp"

namespace quillmark::editing {

QPainterPath GlyphPreview::fittedPath(const core::Glyph& glyph, QSizeF canvas) {
    const core::Rect& box = glyph.boundingBox;
    if (glyph.fontPath.empty() || !(box.width > 0) || !(box.height > 0)) {
        return {};
    }
    const double w = canvas.width();
    const double h = canvas.height();
    // Taking the smaller ratio fits both ways with 10 points on each side: a 500 by 700 box in a
    // 104 by 99.6 canvas gives min(0.168, 0.114), so the height limits.
    const double s = std::min((w - 20) / box.width, (h - 20) / box.height);
    const double offX = (w - box.width * s) / 2 - box.x * s;
    const double offY = (h - box.height * s) / 2 - box.y * s;
    // Subtracting from h flips font y-up into canvas y-down.
    return ui::outlinePath(glyph.fontPath, [&](core::Point p) {
        return QPointF(offX + p.x * s, h - (offY + p.y * s));
    });
}

void GlyphPreview::drawGlyph(QPainter& painter, const core::Glyph& glyph, QSizeF canvas,
                             const QColor& color) {
    const QPainterPath path = fittedPath(glyph, canvas);
    if (path.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
    painter.restore();
}

}  // namespace quillmark::editing
