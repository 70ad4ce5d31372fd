// The font header table (head, version 1.0).
#pragma once

#include <cstdint>

#include "inkpress/bytes/byte_writer.hpp"
#include "inkpress/sfnt/glyph_metrics.hpp"

namespace inkpress {

struct HeadValues {
    int unitsPerEm = 1000;
    std::int32_t fontRevision = 0x00010000;  // 16.16 fixed
    GlyphBox box;
    int indexToLocFormat = 0;
    int lowestRecPPEM = 8;
};

// checkSumAdjustment is left 0 for the sfnt writer; created and modified are 0 so that the same
// document always gives the same bytes.
Bytes buildHeadTable(const HeadValues& v);

}  // namespace inkpress
