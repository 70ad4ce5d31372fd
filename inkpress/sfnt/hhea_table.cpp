/*
 * Builds hhea and hmtx from the per-glyph metrics; both call numberOfHMetrics, so the count hhea
 * records matches the number of long entries hmtx writes.
 */
#include "inkpress/sfnt/hhea_table.hpp"

#include <algorithm>
#include <climits>

namespace inkpress {

int numberOfHMetrics(const GlyphMetricsList& glyphs) {
    int n = static_cast<int>(glyphs.size());
    while (n > 1 && glyphs[n - 1].advanceWidth == glyphs[n - 2].advanceWidth) --n;
    return n;
}

Bytes buildHheaTable(int ascent, int descent, const GlyphMetricsList& glyphs) {
    int advanceMax = 0;
    int minLsb = INT_MAX, minRsb = INT_MAX, maxExtent = INT_MIN;
    for (const auto& g : glyphs) {
        advanceMax = std::max(advanceMax, g.advanceWidth);
        if (!g.hasInk) continue;
        // Extent is the side bearing plus the ink width: lsb 50, box 100..400 and advance 500 give
        // extent 350 and right side bearing 150.
        const int extent = g.leftSideBearing + (g.box.xMax - g.box.xMin);
        minLsb = std::min(minLsb, g.leftSideBearing);
        minRsb = std::min(minRsb, g.advanceWidth - extent);
        maxExtent = std::max(maxExtent, extent);
    }
    // When no glyph has ink, the sentinels are written as 0 instead.
    if (maxExtent == INT_MIN) minLsb = minRsb = maxExtent = 0;
    const auto clamp16 = [](int v) { return std::clamp(v, -32768, 32767); };

    ByteWriter w;
    w.u16(1);  // majorVersion
    w.u16(0);  // minorVersion
    w.i16(ascent);
    w.i16(descent);
    w.i16(0);  // lineGap
    w.u16(advanceMax);
    w.i16(clamp16(minLsb));
    w.i16(clamp16(minRsb));
    w.i16(clamp16(maxExtent));
    w.i16(1);                              // caretSlopeRise
    w.i16(0);                              // caretSlopeRun
    w.i16(0);                              // caretOffset
    for (int i = 0; i < 4; ++i) w.i16(0);  // reserved
    w.i16(0);                              // metricDataFormat
    w.u16(numberOfHMetrics(glyphs));
    return w.take();
}

Bytes buildHmtxTable(const GlyphMetricsList& glyphs) {
    const int longCount = numberOfHMetrics(glyphs);
    ByteWriter w;
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i) {
        // Only the first longCount glyphs carry an advance; the rest store just their side bearing
        // and reuse the last advance.
        if (i < longCount) w.u16(glyphs[i].advanceWidth);
        w.i16(glyphs[i].leftSideBearing);
    }
    return w.take();
}

}  // namespace inkpress
