/*
 * Lays out an sfnt file: the directory records carry each table's checksum, offset and length, the
 * tables follow in the same tag order padded to four bytes, and once every byte is in place the
 * head table's checkSumAdjustment is computed over the whole file and patched in.
 */
#include "inkpress/sfnt/sfnt_writer.hpp"

#include "inkpress/bytes/big_endian.hpp"
#include "inkpress/sfnt/binary_search_fields.hpp"
#include "inkpress/sfnt/head_table.hpp"

namespace inkpress {
namespace {

// checkSumAdjustment is this less the checksum of the whole font, taken with the field at 0.
constexpr std::uint32_t kCheckSumAdjustmentBase = 0xB1B0AFBA;

}  // namespace

std::uint32_t tableChecksum(const std::uint8_t* data, std::size_t length) {
    std::uint32_t sum = 0;
    const std::size_t whole = length & ~std::size_t{3};
    for (std::size_t i = 0; i < whole; i += 4) sum += readU32(data + i);
    if (whole < length) {  // the last word, zero-padded
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (whole + k < length ? data[whole + k] : 0);
        sum += word;
    }
    return sum;
}

Bytes writeSfnt(std::uint32_t sfntVersion, const TableMap& tables) {
    const auto numTables = static_cast<std::uint32_t>(tables.size());
    const BinarySearchFields search = binarySearchFields(numTables, kTableRecordSize);

    ByteWriter w;
    w.u32(sfntVersion);
    w.u16(numTables);
    w.u16(search.searchRange);
    w.u16(search.entrySelector);
    w.u16(search.rangeShift);

    // Both this loop and the data loop follow the map's order, so each record's offset points at
    // its own table; offset ends as the file size.
    std::size_t offset = tableDirectorySize(tables.size());
    std::size_t headOffset = 0;
    for (const auto& [tag, data] : tables) {  // std::map keeps the tags sorted
        w.tag(tag);
        w.u32(tableChecksum(data.data(), data.size()));
        w.u32(static_cast<std::uint32_t>(offset));
        w.u32(static_cast<std::uint32_t>(data.size()));
        if (tag == kHeadTag) headOffset = offset;
        offset += (data.size() + 3) & ~std::size_t{3};
    }
    w.reserve(offset);
    for (const auto& [tag, data] : tables) {
        w.append(data);
        w.padTo4();
    }
    if (tables.contains(std::string(kHeadTag))) {
        const std::size_t at = headOffset + kHeadCheckSumAdjustmentOffset;
        // Zeroed first so the whole-file sum is taken with the field at 0 whatever the head data
        // held; the head record's own checksum was taken from the data as passed.
        w.patchU32(at, 0);
        w.patchU32(at, kCheckSumAdjustmentBase - tableChecksum(w.bytes().data(), w.size()));
    }
    return w.take();
}

}  // namespace inkpress
