#include "inkpress/woff/woff2_writer.hpp"

#include <brotli/encode.h>
#include <fcntl.h>
#include <unistd.h>
#include <woff2/encode.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#include "inkpress/bytes/big_endian.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/sfnt/head_table.hpp"
#include "inkpress/sfnt/sfnt_writer.hpp"
#include "inkpress/woff/woff_header.hpp"

namespace inkpress {
namespace {

// Points standard error at /dev/null while alive: the encoder prints "Compressed N to M.".
class SilencedStderr {
  public:
    SilencedStderr() {
        std::cerr.flush();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~SilencedStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    SilencedStderr(const SilencedStderr&) = delete;
    SilencedStderr& operator=(const SilencedStderr&) = delete;

  private:
    int saved_ = -1;
};

// Brotli quality 10 instead of the encoder's 11: files about 1% larger, written 2-3 times faster.
constexpr int kBrotliQuality = 10;

struct SfntTable {
    std::string_view tag;
    const std::uint8_t* data;
    std::uint32_t length;
};

// The tables of an sfnt that writeSfnt assembled, in directory order.
std::vector<SfntTable> sfntTables(const Bytes& sfnt) {
    std::vector<SfntTable> tables;
    const std::size_t count = sfnt.size() < kSfntHeaderSize ? 0 : readU16(&sfnt[kNumTablesOffset]);
    for (std::size_t at = kSfntHeaderSize;
         at < tableDirectorySize(count) && at + kTableRecordSize <= sfnt.size();
         at += kTableRecordSize) {
        const std::uint32_t offset = readU32(&sfnt[at + kTableRecordOffsetOffset]);
        const std::uint32_t length = readU32(&sfnt[at + kTableRecordLengthOffset]);
        if (offset > sfnt.size() || length > sfnt.size() - offset) break;
        tables.push_back({std::string_view(reinterpret_cast<const char*>(&sfnt[at]), 4),
                          sfnt.data() + offset, length});
    }
    return tables;
}

// The WOFF2 table-directory index of a tag, or 63 for a tag written out in full.
std::uint8_t knownTagIndex(std::string_view tag) {
    static constexpr std::array<std::string_view, 29> kKnown{
        "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "cvt ", "fpgm",
        "glyf", "loca", "prep", "CFF ", "VORG", "EBDT", "EBLC", "gasp", "hdmx", "kern",
        "LTSH", "PCLT", "VDMX", "vhea", "vmtx", "BASE", "GDEF", "GPOS", "GSUB"};
    for (std::size_t i = 0; i < kKnown.size(); ++i)
        if (kKnown[i] == tag) return std::uint8_t(i);
    return 63;
}

void putBase128(ByteWriter& w, std::uint32_t value) {
    int groups = 1;
    while (groups < 5 && (value >> (7 * groups)) != 0) ++groups;
    for (int g = groups - 1; g >= 0; --g) w.u8(((value >> (7 * g)) & 0x7F) | (g > 0 ? 0x80 : 0));
}

// A WOFF2 file whose tables are all stored as they are (null transforms), Brotli-compressed as
// one stream in directory order.
Bytes writeUntransformedWoff2(const Bytes& sfnt) {
    const std::vector<SfntTable> tables = sfntTables(sfnt);
    Bytes stream;
    ByteWriter directory;
    for (const SfntTable& table : tables) {
        const std::uint8_t index = knownTagIndex(table.tag);
        // glyf and loca mark "stored as they are" with transform version 3, the others with 0.
        const bool glyfOrLoca = table.tag == "glyf" || table.tag == "loca";
        directory.u8(index | (glyfOrLoca ? 0xC0 : 0));
        if (index == 63) directory.tag(table.tag);
        putBase128(directory, table.length);
        stream.insert(stream.end(), table.data, table.data + table.length);
    }
    Bytes compressed(BrotliEncoderMaxCompressedSize(stream.size()));
    std::size_t compressedSize = compressed.size();
    if (!BrotliEncoderCompress(kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_FONT,
                               stream.size(), stream.data(), &compressedSize, compressed.data()))
        throw Failure(FailureKind::Save, "the WOFF2 encoder could not compress the font");
    compressed.resize(compressedSize);
    const Bytes entries = directory.take();

    const std::size_t total = (kWoff2HeaderSize + entries.size() + compressed.size() + 3) & ~3u;
    std::uint32_t fontRevision = 0;
    for (const SfntTable& table : tables)
        if (table.tag == kHeadTag && table.length >= kHeadFontRevisionOffset + 4)
            fontRevision = readU32(table.data + kHeadFontRevisionOffset);
    ByteWriter w;
    w.reserve(total);
    w.u32(kWoff2Signature);
    w.u32(readU32(sfnt.data()));
    w.u32(std::uint32_t(total));
    w.u16(std::uint32_t(tables.size()));
    w.u16(0);  // reserved
    w.u32(std::uint32_t(sfnt.size()));
    w.u32(std::uint32_t(compressed.size()));
    w.u32(fontRevision);                   // major and minor version: the font's revision
    for (int i = 0; i < 5; ++i) w.u32(0);  // no metadata, no private data
    w.append(entries);
    w.append(compressed);
    w.padTo4();
    return w.take();
}

}  // namespace

Bytes writeWoff2(const Bytes& sfnt) {
    // A glyf table of empty glyphs only is one zero byte; the encoder would rebuild it as a
    // zero-length table, which readers refuse, so such a font keeps its tables as they are.
    for (const SfntTable& table : sfntTables(sfnt))
        if (table.tag == "glyf" && table.length == 1) return writeUntransformedWoff2(sfnt);
    woff2::WOFF2Params params;
    params.brotli_quality = kBrotliQuality;
    Bytes out(woff2::MaxWOFF2CompressedSize(sfnt.data(), sfnt.size()));
    std::size_t length = out.size();
    bool ok;
    {
        SilencedStderr quiet;
        ok = woff2::ConvertTTFToWOFF2(sfnt.data(), sfnt.size(), out.data(), &length, params);
    }
    if (!ok) throw Failure(FailureKind::Save, "the WOFF2 encoder could not compress the font");
    out.resize(length);
    return out;
}

}  // namespace inkpress
