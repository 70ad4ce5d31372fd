// Builds the glyf-table form of one simple TrueType glyph from a cubic outline.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "inkpress/outline.hpp"

namespace inkpress::truetype {

// A built simple glyph: its glyf bytes (unpadded, no instructions) and the figures other tables
// need.
struct Glyph {
    std::vector<std::uint8_t> data;  // empty for a glyph without contours
    std::int16_t xMin = 0;           // bounds of all points; 0 for an empty glyph
    std::int16_t yMin = 0;
    std::int16_t xMax = 0;
    std::int16_t yMax = 0;
    std::uint16_t contourCount = 0;
    std::uint16_t pointCount = 0;

    bool empty() const { return contourCount == 0; }
    // The minimum x, which becomes the left side bearing; an empty glyph has none.
    std::optional<std::int16_t> minX() const {
        return empty() ? std::nullopt : std::optional<std::int16_t>(xMin);
    }
};

// Converts the outline (maximum error 1.0 font unit, contours reversed), rounds it to the integer
// grid and packs it. Throws GlyphBuildError when it does not fit a TrueType glyph.
Glyph buildGlyph(const Outline& outline);

// The built-in .notdef outline in fixed font units: a hollow box 400 by 700 from x = 50, outer
// contour counter-clockwise and inner clockwise, as cubic outlines run.
Outline notdefOutline();

}  // namespace inkpress::truetype
