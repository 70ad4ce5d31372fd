/*
 * Repackages a complete sfnt file as WOFF 1.0. writeWoff reads the sfnt's table directory and
 * zlib-compresses each table. It then writes the WOFF header, a directory of 20-byte entries, and
 * the table data, with each table padded to four bytes. Each Entry keeps the sfnt's tag, checksum
 * and original length next to the bytes that will actually be stored.
 */
#include "inkpress/woff/woff_writer.hpp"

#include <zlib.h>

#include <string>
#include <vector>

#include "inkpress/bytes/big_endian.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/sfnt/head_table.hpp"
#include "inkpress/sfnt/sfnt_writer.hpp"
#include "inkpress/woff/woff_header.hpp"

namespace inkpress {
namespace {

struct Entry {
    std::uint32_t tag, checksum, offset, length;
    Bytes stored;
};

}  // namespace

Bytes writeWoff(const Bytes& sfnt) {
    const std::uint32_t flavor = readU32(&sfnt[0]);
    const std::size_t numTables = readU16(&sfnt[kNumTablesOffset]);
    std::vector<Entry> entries;
    std::uint32_t totalSfntSize = static_cast<std::uint32_t>(tableDirectorySize(numTables));
    // Stays 1.0 in 16.16 fixed point unless a head table is long enough to hold its fontRevision
    // field.
    std::uint32_t fontRevision = 0x00010000;
    for (std::size_t i = 0; i < numTables; ++i) {
        const std::size_t rec = tableDirectorySize(i);
        Entry e{readU32(&sfnt[rec]),
                readU32(&sfnt[rec + kTableRecordChecksumOffset]),
                readU32(&sfnt[rec + kTableRecordOffsetOffset]),
                readU32(&sfnt[rec + kTableRecordLengthOffset]),
                {}};
        const std::uint8_t* data = sfnt.data() + e.offset;
        if (e.tag == tagValue(kHeadTag) && e.length >= kHeadFontRevisionOffset + 4)
            fontRevision = readU32(&sfnt[e.offset + kHeadFontRevisionOffset]);
        uLongf size = compressBound(e.length);
        Bytes packed(size);
        if (compress2(packed.data(), &size, data, e.length, Z_DEFAULT_COMPRESSION) != Z_OK)
            throw Failure(FailureKind::Save, "zlib could not compress a table for WOFF");
        // A table stays compressed only when zlib made it strictly smaller. Otherwise the raw
        // bytes are stored, and the entry's stored size equals its original length, which is how
        // WOFF marks an uncompressed table.
        if (size < e.length) {
            packed.resize(size);
            e.stored = std::move(packed);
        } else {
            e.stored.assign(data, data + e.length);
        }
        // The header's totalSfntSize is the size of the rebuilt sfnt: the directory plus each
        // table padded to four bytes, so a 13-byte table adds 16.
        totalSfntSize += (e.length + 3) & ~3u;
        entries.push_back(std::move(e));
    }

    ByteWriter w;
    w.u32(kWoffSignature);
    w.u32(flavor);
    w.u32(0);  // length, patched below
    w.u16(static_cast<std::uint32_t>(numTables));
    w.u16(0);
    w.u32(totalSfntSize);
    w.u16(fontRevision >> 16);             // majorVersion
    w.u16(fontRevision & 0xFFFF);          // minorVersion
    for (int i = 0; i < 5; ++i) w.u32(0);  // no metadata, no private data
    // Table data starts right after the header and directory: with 10 tables, 44 + 20 × 10 = 264.
    // Each next offset adds the stored size rounded up to four, which matches the padTo4 calls
    // below.
    std::uint32_t offset =
        static_cast<std::uint32_t>(kWoffHeaderSize + kWoffTableDirectoryEntrySize * numTables);
    for (const Entry& e : entries) {
        w.u32(e.tag);
        w.u32(offset);
        w.u32(static_cast<std::uint32_t>(e.stored.size()));
        w.u32(e.length);
        w.u32(e.checksum);
        offset += (static_cast<std::uint32_t>(e.stored.size()) + 3) & ~3u;
    }
    for (const Entry& e : entries) {
        w.append(e.stored);
        w.padTo4();
    }
    // The file's length is known only once all the padded data is written, so the placeholder at
    // byte 8 is patched last.
    w.patchU32(8, static_cast<std::uint32_t>(w.size()));
    return w.take();
}

}  // namespace inkpress
