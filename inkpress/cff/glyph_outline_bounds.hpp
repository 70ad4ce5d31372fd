// The ink box of an outline: its line ends and the extrema of its cubic curves.
#pragma once

#include "inkpress/outline/glyph_box.hpp"
#include "inkpress/outline/outline.hpp"

namespace inkpress {

// Floor of the minima and ceiling of the maxima; false when the outline has no contour.
bool outlineBounds(const Outline& outline, GlyphBox& box);

}  // namespace inkpress
