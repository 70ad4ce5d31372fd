/*
 * Concatenates the glyphs' bytes into glyf, padding each to a multiple of 4, and records each
 * glyph's end offset for loca. Over the non-empty glyphs only, it takes the largest point and
 * contour counts for maxp and the union of bounds for head. The loca format is chosen only once
 * glyf, guard byte included, is complete.
 */
#include "inkpress/truetype/glyf_loca.hpp"

#include <algorithm>

#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress::truetype {

GlyfLoca assembleGlyfLoca(const std::vector<Glyph>& glyphs) {
    GlyfLoca result;
    std::size_t glyfSize = 0;
    // (n + 3) & ~3 rounds up to a multiple of 4: a 13-byte glyph reserves 16.
    for (const Glyph& g : glyphs) glyfSize += (g.data.size() + 3) & ~std::size_t(3);
    result.glyf.reserve(glyfSize);
    std::vector<std::uint32_t> offsets{0};
    offsets.reserve(glyphs.size() + 1);
    bool anyBounds = false;
    for (const Glyph& g : glyphs) {
        result.glyf.insert(result.glyf.end(), g.data.begin(), g.data.end());
        result.glyf.insert(result.glyf.end(), (4 - g.data.size() % 4) % 4, 0);
        offsets.push_back(std::uint32_t(result.glyf.size()));
        if (g.empty()) continue;
        result.maxp.maxPoints = std::max(result.maxp.maxPoints, g.pointCount);
        result.maxp.maxContours = std::max(result.maxp.maxContours, g.contourCount);
        if (!anyBounds) {
            result.xMin = g.xMin;
            result.yMin = g.yMin;
            result.xMax = g.xMax;
            result.yMax = g.yMax;
            anyBounds = true;
        } else {
            result.xMin = std::min(result.xMin, g.xMin);
            result.yMin = std::min(result.yMin, g.yMin);
            result.xMax = std::max(result.xMax, g.xMax);
            result.yMax = std::max(result.yMax, g.yMax);
        }
    }
    // Readers refuse a zero-length glyf table: a font of empty glyphs gets one zero byte that no
    // glyph covers, every loca offset staying 0.
    if (result.glyf.empty()) result.glyf.push_back(0);
    // Short entries hold offset / 2 in 16 bits, so they serve glyf sizes up to 131071 bytes. Every
    // offset is a multiple of 4, so halving loses nothing.
    result.indexToLocFormat = result.glyf.size() / 2 <= 0xFFFF ? 0 : 1;
    ByteWriter loca;
    loca.reserve(offsets.size() * (result.indexToLocFormat == 0 ? 2 : 4));
    for (std::uint32_t offset : offsets) {
        if (result.indexToLocFormat == 0)
            loca.u16(offset / 2);
        else
            loca.u32(offset);
    }
    result.loca = loca.take();
    return result;
}

}  // namespace inkpress::truetype
