/*
 * Builds the naming table: each UTF-8 text becomes a Mac Roman record and a UTF-16BE Windows
 * record, the records are sorted by their four IDs and their strings packed after the record
 * array, with the 16-bit length and offset checked before each record is written.
 * checkNameTextSize lets a caller refuse an overlong text earlier, by counting bytes alone.
 */
#include "inkpress/sfnt/name_table.hpp"

#include <algorithm>
#include <tuple>

#include "inkpress/bytes/big_endian.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/sfnt/font_names.hpp"
#include "inkpress/text/utf8.hpp"

namespace inkpress {
namespace {

std::string utf16be(const std::string& utf8) {
    std::string out;
    const auto unit = [&](char32_t u) { appendU16(out, static_cast<std::uint16_t>(u)); };
    for (char32_t c : decodeUtf8(utf8)) {
        if (c < 0x10000) {
            unit(c);
        } else {
            // Beyond U+FFFF a surrogate pair is written: U+1F600 gives 0xF600 after the
            // subtraction, so D83D then DE00.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

struct Record {
    int platform, encoding, language, nameId;
    std::string data;
};

constexpr std::size_t kMaxRecordBytes = 0xFFFF;
// The naming table's header (version, count, storageOffset) and its name records (platformID,
// encodingID, languageID, nameID, length, stringOffset).
constexpr std::size_t kNameHeaderSize = 6;
constexpr std::size_t kNameRecordSize = 12;

}  // namespace

void checkNameTextSize(std::string_view utf8, std::string_view what) {
    // Every UTF-8 sequence becomes one UTF-16 unit, a four-byte one (beyond U+FFFF) two.
    std::size_t utf16Bytes = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Only lead bytes count, continuation bytes (10xxxxxx) are skipped: "é" (C3 A9) counts 2
        // bytes, a four-byte sequence 4.
        if ((b & 0xC0) != 0x80) utf16Bytes += b >= 0xF0 ? 4 : 2;
    }
    if (utf16Bytes > kMaxRecordBytes)
        throw Failure(FailureKind::NameTable,
                      std::string(what) +
                          " is too long for the naming table: " + std::to_string(utf16Bytes) +
                          " bytes as UTF-16, a record holds at most 65535");
}

Bytes buildNameTable(const NameRecords& records) {
    std::vector<Record> all;
    for (const auto& [id, text] : records) {
        all.push_back({1, 0, 0, id, encodeMacRoman(text)});
        all.push_back({3, 1, 0x409, id, utf16be(text)});
    }
    // Records go in ascending platform, encoding, language and name ID, so every Mac record
    // (platform 1) precedes the Windows ones.
    std::sort(all.begin(), all.end(), [](const Record& a, const Record& b) {
        return std::tie(a.platform, a.encoding, a.language, a.nameId) <
               std::tie(b.platform, b.encoding, b.language, b.nameId);
    });

    ByteWriter w;
    w.u16(0);  // version
    w.u16(static_cast<std::uint32_t>(all.size()));
    // Strings start after the 6-byte header and 12 bytes per record: 4 records give 54.
    w.u16(static_cast<std::uint32_t>(kNameHeaderSize + kNameRecordSize * all.size()));
    std::string storage;
    for (const Record& r : all) {
        // Both the record's length and its start in storage are written as 16-bit fields, so
        // either passing 0xFFFF stops the build.
        if (r.data.size() > kMaxRecordBytes || storage.size() > kMaxRecordBytes)
            throw Failure(FailureKind::NameTable,
                          "the font's name texts are too long for the naming table (64 KiB)");
        w.u16(r.platform);
        w.u16(r.encoding);
        w.u16(r.language);
        w.u16(r.nameId);
        w.u16(static_cast<std::uint32_t>(r.data.size()));
        w.u16(static_cast<std::uint32_t>(storage.size()));
        storage += r.data;
    }
    w.append(storage);
    return w.take();
}

}  // namespace inkpress
