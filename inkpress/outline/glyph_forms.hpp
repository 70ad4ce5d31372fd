// The compiled forms of a glyph's outline: what the TrueType and CFF back ends make of it and the
// font-data document keeps per glyph, so that the document needs neither back end.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "inkpress/outline/glyph_box.hpp"

namespace inkpress {

namespace truetype {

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

}  // namespace truetype

// A Type 2 charstring without advance width, and the box of its rounded outline.
struct Charstring {
    std::vector<std::uint8_t> bytes;
    bool hasInk = false;
    GlyphBox box;
};

// A glyph's outline in the form of the font's outline format.
struct GlyphForm {
    truetype::Glyph trueType;  // for TrueType outlines
    Charstring cff;            // for CFF outlines
};

}  // namespace inkpress
