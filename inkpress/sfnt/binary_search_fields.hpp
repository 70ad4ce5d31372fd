// The searchRange, entrySelector and rangeShift fields that head an array a reader may
// binary-search: the sfnt table directory and the segments of cmap format 4.
#pragma once

#include <cstdint>

namespace inkpress {

struct BinarySearchFields {
    std::uint32_t searchRange = 0;    // unitSize times the largest power of two <= count
    std::uint32_t entrySelector = 0;  // log2 of that power of two
    std::uint32_t rangeShift = 0;     // unitSize times count, less searchRange
};

constexpr BinarySearchFields binarySearchFields(std::uint32_t count, std::uint32_t unitSize) {
    BinarySearchFields fields;
    while ((2u << fields.entrySelector) <= count) ++fields.entrySelector;
    fields.searchRange = (1u << fields.entrySelector) * unitSize;
    fields.rangeShift = count * unitSize - fields.searchRange;
    return fields;
}

}  // namespace inkpress
