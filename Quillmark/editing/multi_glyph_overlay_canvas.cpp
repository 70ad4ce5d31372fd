#include "Quillmark/editing/multi_glyph_overlay_canvas.hpp"

#include <QPainter>
#include <cmath>

#include "Quillmark/ui/outline_path.hpp"

namespace quillmark::ui {

namespace {

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

}  // namespace

const std::array<QColor, 8> MultiGlyphOverlayCanvas::colors{
    QColor(0, 122, 255),   // blue
    QColor(255, 59, 48),   // red
    QColor(52, 199, 89),   // green
    QColor(175, 82, 222),  // purple
    QColor(255, 149, 0),   // orange
    QColor(255, 45, 85),   // pink
    QColor(50, 173, 230),  // cyan
    QColor(255, 204, 0),   // yellow
};

std::optional<MultiGlyphOverlayCanvas::Mapping> MultiGlyphOverlayCanvas::mapping(QSizeF size,
                                                                                 double ascender,
                                                                                 double descender) {
    const double scale = (size.height() - 100) / (ascender - descender);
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
        {0, withOpacity(palette().color(QPalette::PlaceholderText), 0.3)},
        {xHeight_, withOpacity(colors[0], 0.2)},
        {capHeight_, withOpacity(colors[2], 0.2)},
        {ascender_, withOpacity(colors[3], 0.2)},
        {descender_, withOpacity(colors[1], 0.2)},
    };
    for (const Guide& guide : guides) {
        const double y = m->map({0, guide.y}).y();
        painter.setPen(QPen(guide.color, 1));
        painter.drawLine(QPointF(0, y), QPointF(w, y));
    }
    painter.setPen(QPen(withOpacity(colors[0], 0.6), 1.5));
    painter.drawLine(QPointF(m->originX, 0), QPointF(m->originX, height()));

    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (glyphs_[i].fontPath.empty()) {
            continue;  // still uses up its colour
        }
        const QPainterPath path =
            outlinePath(glyphs_[i].fontPath, [&](core::Point p) { return m->map(p); });
        painter.fillPath(path, withOpacity(colors[i % colors.size()], glyphOpacity));
    }
}

}  // namespace quillmark::ui
