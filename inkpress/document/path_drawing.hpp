// Replays a glyph's "fontPath" commands onto an outline: every contour that draws something ends
// closed; a contour that only moved is dropped.
#pragma once

#include <vector>

#include "inkpress/document/font_input.hpp"
#include "inkpress/outline.hpp"

namespace inkpress {

// Fails on a command of a known type without its points, on a point without a numeric "x" or
// "y", and on a coordinate outside the 16-bit range of font outlines. Drawing that follows a
// "closePath" without a new "moveTo" starts a contour at the closed one's start, as in SVG.
Outline drawPath(const std::vector<PathCommandInput>& commands);

}  // namespace inkpress
