// Lays built glyphs out as the glyf and loca tables, with the figures head and maxp take from them.
#pragma once

#include <cstdint>
#include <vector>

#include "inkpress/truetype/glyph_builder.hpp"

namespace inkpress::truetype {

// maxp version 1.0 fields that follow from simple glyphs without instructions.
struct MaxpFigures {
    std::uint16_t maxPoints = 0;
    std::uint16_t maxContours = 0;
    std::uint16_t maxCompositePoints = 0;
    std::uint16_t maxCompositeContours = 0;
    std::uint16_t maxZones = 2;
    std::uint16_t maxTwilightPoints = 0;
    std::uint16_t maxStorage = 0;
    std::uint16_t maxFunctionDefs = 0;
    std::uint16_t maxInstructionDefs = 0;
    std::uint16_t maxStackElements = 0;
    std::uint16_t maxSizeOfInstructions = 0;
    std::uint16_t maxComponentElements = 0;
    std::uint16_t maxComponentDepth = 0;
};

struct GlyfLoca {
    std::vector<std::uint8_t> glyf;     // each glyph padded to 4 bytes; one zero byte if all empty
    std::vector<std::uint8_t> loca;     // glyph count + 1 offsets
    std::int16_t indexToLocFormat = 0;  // 0 short (offset / 2), 1 long
    MaxpFigures maxp;
    // Union of the bounds of the non-empty glyphs (head xMin..yMax); all 0 when every glyph is
    // empty.
    std::int16_t xMin = 0;
    std::int16_t yMin = 0;
    std::int16_t xMax = 0;
    std::int16_t yMax = 0;
};

// The glyphs in glyph order. Short offsets are used whenever the table fits them.
GlyfLoca assembleGlyfLoca(const std::vector<Glyph>& glyphs);

}  // namespace inkpress::truetype
