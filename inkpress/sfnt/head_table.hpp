// The font header table (head, version 1.0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "inkpress/bytes/byte_writer.hpp"
#include "inkpress/sfnt/glyph_metrics.hpp"

namespace inkpress {

inline constexpr std::string_view kHeadTag = "head";
inline constexpr std::uint32_t kHeadVersion = 0x00010000;  // 1.0
inline constexpr std::uint32_t kHeadMagicNumber = 0x5F0F3CF5;
// Where the fields that the file writers read and patch lie: fontRevision follows the version,
// checkSumAdjustment follows fontRevision.
inline constexpr std::size_t kHeadFontRevisionOffset = 4;
inline constexpr std::size_t kHeadCheckSumAdjustmentOffset = 8;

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
