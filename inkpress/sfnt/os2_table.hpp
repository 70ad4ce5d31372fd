// The OS/2 and Windows metrics table, version 4: a regular, installable face.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "inkpress/bytes/byte_writer.hpp"
#include "inkpress/sfnt/glyph_metrics.hpp"

namespace inkpress {

struct Os2Values {
    int unitsPerEm = 1000;
    int ascender = 800;    // typographic ascender and Windows ascent
    int descender = -200;  // typographic descender; Windows descent is its absolute value
    int xHeight = 500;
    int capHeight = 700;
    int maxContext = 0;  // 2 when the font kerns pairs
};

// The four ulUnicodeRange words for the given characters.
std::array<std::uint32_t, 4> unicodeRangeBits(const std::vector<char32_t>& codePoints);

// codePoints: the characters of the character map, sorted ascending.
Bytes buildOs2Table(const Os2Values& v, const GlyphMetricsList& glyphs,
                    const std::vector<char32_t>& codePoints);

}  // namespace inkpress
