// The outline of one glyph fitted into a canvas, as a grid card shows it.
#pragma once

#include <QPainterPath>
#include <QSizeF>

#include "Quillmark/core/model/glyph.hpp"

class QPainter;

namespace quillmark::ui {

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

// Replays outline commands through a point mapping: moveTo starts a subpath, lineTo and curveTo
// extend it, closePath closes it.
template <typename Map>
QPainterPath outlinePath(const std::vector<core::PathCommand>& commands, Map map) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const core::PathCommand& command : commands) {
        switch (command.kind()) {
            case core::PathCommand::Kind::moveTo:
                path.moveTo(map(command.point()));
                break;
            case core::PathCommand::Kind::lineTo:
                path.lineTo(map(command.point()));
                break;
            case core::PathCommand::Kind::curveTo:
                path.cubicTo(map(command.control1()), map(command.control2()), map(command.end()));
                break;
            case core::PathCommand::Kind::closePath:
                path.closeSubpath();
                break;
        }
    }
    return path;
}

}  // namespace quillmark::ui
