#pragma once

// Turns the text of an SVG path's `d` attribute into outline commands, in the SVG's own
// coordinates or mapped into font units (y up) with the box of the control polygon.

#include <optional>
#include <string_view>
#include <vector>

#include "Quillmark/core/model/geometry.hpp"
#include "Quillmark/core/model/path_command.hpp"

namespace quillmark::core {

class PathConverter {
  public:
    struct Conversion {
        std::vector<PathCommand> commands;
        Rect boundingBox;
    };

    // Reads the full SVG path-data grammar into absolute moveTo, lineTo, curveTo and closePath
    // commands: quadratics become exact cubics, arcs cubics of at most 90 degrees each. Data
    // that breaks the grammar (or a number that overflows single precision) ends the outline
    // after the last complete command before it. Every coordinate is finite.
    static std::vector<PathCommand> parsePath(std::string_view pathData);

    // parsePath, then every point (x, y) becomes (k (x - left), k (bottom - y)) with
    // k = unitsPerEm / 100 and the viewBox edges in y-down coordinates (bottom is the larger y).
    // The box is that of the control polygon; without any point it is
    // (+infinity, +infinity, -infinity, -infinity). A command whose mapped points would not be
    // finite ends the outline.
    static Conversion convert(std::string_view pathData, const Rect& viewBox, double unitsPerEm);

    // The box of every point of the commands, curve control points included; none without points.
    static std::optional<Rect> controlPolygonBounds(const std::vector<PathCommand>& commands);
};

}  // namespace quillmark::core
