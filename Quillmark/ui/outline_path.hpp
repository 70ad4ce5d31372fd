// A glyph outline as a Qt painter path, through a point mapping of the caller's choosing.
#pragma once

#include <QPainterPath>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"

namespace quillmark::ui {

// Replays outline commands through a point mapping: moveTo starts a subpath, lineTo and curveTo
// extend it, closePath closes it. The path fills by non-zero winding.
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
