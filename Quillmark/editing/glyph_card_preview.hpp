// The outline of one glyph fitted into a canvas, as a grid card shows it.
#pragma once

#include <QPainterPath>
#include <QSizeF>

#include "Quillmark/core/model/glyph.hpp"

class QPainter;

namespace quillmark::editing {

class GlyphPreview {
  public:
    // The outline in canvas coordinates (y down), its stored bounding box fitted with 10 points
    // of margin and centred; empty when the glyph has no outline or its box no positive width
    // or height.
    static QPainterPath fittedPath(const core::Glyph& glyph, QSizeF canvas);
    // Fills that path in the colour given, non-zero winding, antialiased.
    static void drawGlyph(QPainter& painter, const core::Glyph& glyph, QSizeF canvas,
                          const QColor& color);
};

}  // namespace quillmark::editing
