// Assembles font tables into one sfnt file: table directory sorted by tag, checksums, padding and
// the head table's checksum adjustment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "inkpress/bytes/big_endian.hpp"
#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress {

inline constexpr std::uint32_t kSfntVersionTrueType = 0x00010000;
inline constexpr std::uint32_t kSfntVersionCff = tagValue("OTTO");

// The table directory: a 12-byte header (sfntVersion, numTables, searchRange, entrySelector,
// rangeShift), then one 16-byte record per table (tableTag, checksum, offset, length).
inline constexpr std::size_t kSfntHeaderSize = 12;
inline constexpr std::size_t kTableRecordSize = 16;
inline constexpr std::size_t kNumTablesOffset = 4;  // after sfntVersion
inline constexpr std::size_t kTableRecordChecksumOffset = 4;
inline constexpr std::size_t kTableRecordOffsetOffset = 8;
inline constexpr std::size_t kTableRecordLengthOffset = 12;

// Where the table data starts in a font of tableCount tables.
constexpr std::size_t tableDirectorySize(std::size_t tableCount) {
    return kSfntHeaderSize + kTableRecordSize * tableCount;
}

using TableMap = std::map<std::string, Bytes>;  // tag (four characters) to table bytes

// Sum of the data as big-endian 32-bit words, the last one zero-padded.
std::uint32_t tableChecksum(const std::uint8_t* data, std::size_t length);

// The whole font file; a "head" table gets its checkSumAdjustment filled in.
Bytes writeSfnt(std::uint32_t sfntVersion, const TableMap& tables);

}  // namespace inkpress
