/*
 * Builds the OS/2 table from fixed regular-face values, em-relative subscript, superscript and
 * strikeout sizes, the glyphs' average advance, and Unicode range and Latin 1 code page bits taken
 * from the mapped characters. unicodeRangeBits finds each character's block in a sorted table and
 * can be used on its own.
 */
#include "inkpress/sfnt/os2_table.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace inkpress {
namespace {

struct UnicodeBlock {
    char32_t first;
    char32_t last;
    int bit;
};

// Searched with upper_bound on first, so the entries must be sorted by their first code point and
// must not overlap.
constexpr UnicodeBlock kBlocks[] = {
#include "inkpress/sfnt/unicode_range_blocks.inc"
};

constexpr int kNonPlane0Bit = 57;
constexpr std::uint16_t kFsSelectionRegular = 1u << 6;
constexpr std::uint16_t kFsSelectionUseTypoMetrics = 1u << 7;

// Rounded to the nearest unit: 1000 × 0.075 gives 75, 2048 × 0.35 gives 717 (716.8).
int emFraction(int unitsPerEm, double fraction) {
    return static_cast<int>(std::lround(unitsPerEm * fraction));
}

}  // namespace

std::array<std::uint32_t, 4> unicodeRangeBits(const std::vector<char32_t>& codePoints) {
    std::array<std::uint32_t, 4> words{};
    // Bit n lands in word n / 32: bit 57 sets bit 25 of the second word.
    const auto set = [&](int bit) { words[bit / 32] |= 1u << (bit % 32); };
    for (char32_t cp : codePoints) {
        if (cp >= 0x10000) set(kNonPlane0Bit);
        // Finds the first block starting after cp and steps back to the last one starting at or
        // before it; a code point between blocks, or below the first, sets no block bit.
        auto it = std::upper_bound(std::begin(kBlocks), std::end(kBlocks), cp,
                                   [](char32_t c, const UnicodeBlock& b) { return c < b.first; });
        if (it == std::begin(kBlocks)) continue;
        --it;
        if (cp <= it->last) set(it->bit);
    }
    return words;
}

Bytes buildOs2Table(const Os2Values& v, const GlyphMetricsList& glyphs,
                    const std::vector<char32_t>& codePoints) {
    long long widthSum = 0, widthCount = 0;
    for (const auto& g : glyphs) {
        // Zero-width glyphs are left out of the average: advances 500, 600 and 0 give 550.
        if (g.advanceWidth == 0) continue;
        widthSum += g.advanceWidth;
        ++widthCount;
    }
    const int avgWidth =
        widthCount ? static_cast<int>(std::lround(static_cast<double>(widthSum) / widthCount)) : 0;
    const int em = v.unitsPerEm;
    const int strikeoutSize = emFraction(em, 0.05);

    ByteWriter w;
    w.u16(4);  // version
    w.i16(avgWidth);
    w.u16(400);                    // usWeightClass: regular
    w.u16(5);                      // usWidthClass: medium
    w.u16(0);                      // fsType: installable embedding
    w.i16(emFraction(em, 0.65));   // ySubscriptXSize
    w.i16(emFraction(em, 0.60));   // ySubscriptYSize
    w.i16(0);                      // ySubscriptXOffset
    w.i16(emFraction(em, 0.075));  // ySubscriptYOffset
    w.i16(emFraction(em, 0.65));   // ySuperscriptXSize
    w.i16(emFraction(em, 0.60));   // ySuperscriptYSize
    w.i16(0);                      // ySuperscriptXOffset
    w.i16(emFraction(em, 0.35));   // ySuperscriptYOffset
    w.i16(strikeoutSize);
    // Half the x-height plus half the stroke puts the stroke's middle at half the x-height: em
    // 1000 and x-height 500 give size 50 and position 275.
    w.i16(std::clamp(v.xHeight / 2 + strikeoutSize / 2, -32768, 32767));  // yStrikeoutPosition
    w.i16(0);                                                             // sFamilyClass
    for (int i = 0; i < 10; ++i) w.u8(0);                                 // panose: any
    for (std::uint32_t word : unicodeRangeBits(codePoints)) w.u32(word);
    w.tag("NONE");  // achVendID
    w.u16(kFsSelectionRegular | kFsSelectionUseTypoMetrics);
    // codePoints is sorted, so front and back are the lowest and highest; the fields are 16-bit,
    // so a character beyond the BMP is written as 0xFFFF.
    const std::uint32_t first = codePoints.empty() ? 0 : codePoints.front();
    const std::uint32_t last = codePoints.empty() ? 0 : codePoints.back();
    w.u16(std::min<std::uint32_t>(first, 0xFFFF));
    w.u16(std::min<std::uint32_t>(last, 0xFFFF));
    w.i16(v.ascender);
    w.i16(v.descender);
    w.i16(0);                      // sTypoLineGap
    w.u16(v.ascender);             // usWinAscent
    w.u16(std::abs(v.descender));  // usWinDescent
    // Bit 0 of ulCodePageRange1 is set when any character lies in 0x20..0xFF.
    const bool latin1 = std::any_of(codePoints.begin(), codePoints.end(),
                                    [](char32_t c) { return c >= 0x20 && c <= 0xFF; });
    w.u32(latin1 ? 1u : 0u);  // ulCodePageRange1: Latin 1
    w.u32(0);
    w.i16(v.xHeight);
    w.i16(v.capHeight);
    w.u16(0);   // usDefaultChar
    w.u16(32);  // usBreakChar
    w.u16(v.maxContext);
    return w.take();
}

}  // namespace inkpress
