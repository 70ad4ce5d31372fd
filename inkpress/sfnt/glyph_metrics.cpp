/*
 * Computes the font-wide ink box as the union of the boxes of the glyphs with ink; glyphs without
 * ink are skipped.
 */
#include "inkpress/sfnt/glyph_metrics.hpp"

#include <algorithm>

namespace inkpress {

GlyphBox fontBox(const GlyphMetricsList& glyphs) {
    GlyphBox box;
    bool any = false;
    for (const auto& g : glyphs) {
        if (!g.hasInk) continue;
        if (!any) {
            // The first inked glyph seeds the box, so the default box never enters the union.
            box = g.box;
            any = true;
            continue;
        }
        box.xMin = std::min(box.xMin, g.box.xMin);
        box.yMin = std::min(box.yMin, g.box.yMin);
        box.xMax = std::max(box.xMax, g.box.xMax);
        box.yMax = std::max(box.yMax, g.box.yMax);
    }
    return box;
}

}  // namespace inkpress
