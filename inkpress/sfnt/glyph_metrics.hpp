// One glyph's horizontal metrics and ink box as the metric tables need them.
#pragma once

#include <cstdint>
#include <vector>

#include "inkpress/outline/glyph_box.hpp"

namespace inkpress {

struct GlyphMetrics {
    int advanceWidth = 0;     // 0..65535
    int leftSideBearing = 0;  // -32768..32767
    bool hasInk = false;      // false for a glyph without contours; box is then unused
    GlyphBox box;
};

using GlyphMetricsList = std::vector<GlyphMetrics>;  // in glyph order

// Union of the boxes of the glyphs that have ink; all zero when none has.
GlyphBox fontBox(const GlyphMetricsList& glyphs);

}  // namespace inkpress
