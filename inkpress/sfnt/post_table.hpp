// The PostScript table (post): format 2 with glyph names for TrueType outlines, format 3 for CFF.
#pragma once

#include <string>
#include <vector>

#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress {

struct PostValues {
    int underlinePosition = -100;
    int underlineThickness = 50;
};

// Underline at a tenth of the em below the baseline, a twentieth of the em thick.
PostValues defaultPostValues(int unitsPerEm);

// names: one per glyph, each at most 255 bytes without NUL (see writtenGlyphNames). When more
// custom names than the 16-bit name index can reach are needed, the table is format 3.
Bytes buildPostTableFormat2(const PostValues& v, const std::vector<std::string>& names);
Bytes buildPostTableFormat3(const PostValues& v);

}  // namespace inkpress
