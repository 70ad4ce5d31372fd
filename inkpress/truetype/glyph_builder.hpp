// Builds the glyf-table form of one simple TrueType glyph from a cubic outline.
#pragma once

#include "inkpress/outline/glyph_forms.hpp"
#include "inkpress/outline/outline.hpp"

namespace inkpress::truetype {

// Converts the outline (maximum error 1.0 font unit, contours reversed), rounds it to the integer
// grid and packs it. Throws GlyphBuildError when it does not fit a TrueType glyph.
Glyph buildGlyph(const Outline& outline);

// The built-in .notdef outline in fixed font units: a hollow box 400 by 700 from x = 50, outer
// contour counter-clockwise and inner clockwise, as cubic outlines run.
Outline notdefOutline();

}  // namespace inkpress::truetype
