// Type 2 charstrings without advance width: coordinates rounded to whole units, lines and
// curves as rlineto and rrcurveto, every contour closed implicitly.
#pragma once

#include "inkpress/outline/glyph_forms.hpp"
#include "inkpress/outline/outline.hpp"

namespace inkpress {

// The outline's coordinates must lie within the 16-bit range; a step longer than a charstring
// operand can hold is split into shorter ones. An outline whose charstring would pass 65,535
// bytes is a GlyphDataError.
Charstring buildCharstring(const Outline& outline);

// Rounds as font tools do: halves go up (floor of x + 0.5).
double roundCoordinate(double v);

}  // namespace inkpress
