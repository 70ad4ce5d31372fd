#pragma once

// Outlines the stroke of a path into closed contours that a font fills with the nonzero rule:
// widths, caps, joins, the miter limit and dashes, with curves kept as curves.

#include <span>
#include <vector>

#include "Quillmark/core/model/path_command.hpp"

namespace quillmark::core {

struct StrokeStyle {
    enum class Cap { butt, round, square };
    enum class Join { miter, round, bevel };

    double width = 1;
    Cap cap = Cap::butt;
    Join join = Join::miter;
    double miterLimit = 4;
    // Dash and gap lengths, already even in count and valid (none, negative or all zero: solid).
    std::vector<double> dashes;
    double dashOffset = 0;
};

// The contours whose nonzero fill is the area the stroke of `path` paints. `path` holds absolute
// moveTo, lineTo, curveTo and closePath commands in one coordinate system, as the stroke's width
// is measured; every painted point has a winding of the same sign as a positive-area contour
// (clockwise on screen, with y down), and the outline stays within `tolerance` of the true edge.
std::vector<PathCommand> outlineStroke(std::span<const PathCommand> path, const StrokeStyle& style,
                                       double tolerance);

}  // namespace quillmark::core
