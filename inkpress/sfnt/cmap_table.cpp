/*
 * Builds the cmap table from an ordered code-point map. Format 4 gathers BMP code points into runs
 * of consecutive characters, and addRun encodes each as delta segments or one glyph-array segment,
 * whichever is smaller; format 12 groups code points whose glyphs rise with them. buildCmapTable
 * always builds format 4, adds format 12 when a character lies above U+FFFF or format 4 outgrows
 * its 16-bit length, and writes encoding records before the subtables, records for one subtable
 * sharing its offset.
 */
#include "inkpress/sfnt/cmap_table.hpp"

#include <vector>

#include "inkpress/sfnt/binary_search_fields.hpp"

namespace inkpress {
namespace {

// The cmap header (version, numTables) and its encoding records (platformID, encodingID,
// subtableOffset).
constexpr std::uint32_t kCmapHeaderSize = 4;
constexpr std::uint32_t kEncodingRecordSize = 8;
// Format 4's length follows its format; format 12's header (format, reserved, length, language,
// numGroups) precedes groups of startCharCode, endCharCode and startGlyphID.
constexpr std::size_t kFormat4LengthOffset = 2;
constexpr std::size_t kFormat12HeaderSize = 16;
constexpr std::size_t kSequentialMapGroupSize = 12;

struct Segment {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    int delta = 0;                      // used when glyphs is empty
    std::vector<std::uint16_t> glyphs;  // a range-offset segment's glyph indices
};

// Splits one run of consecutive code points into segments, choosing the smaller encoding.
void addRun(const std::vector<std::pair<std::uint32_t, std::uint16_t>>& run,
            std::vector<Segment>& out) {
    std::vector<Segment> deltaSegments;
    for (const auto& [cp, gid] : run) {
        const int delta = static_cast<int>(gid) - static_cast<int>(cp);
        if (!deltaSegments.empty() && deltaSegments.back().delta == delta)
            deltaSegments.back().end = cp;
        else
            deltaSegments.push_back({cp, cp, delta, {}});
    }
    // Each segment costs 8 bytes; one glyph-array segment costs 8 plus 2 per glyph, and deltas win
    // a tie. Example: code points 65–68 to glyphs 3, 4, 9, 10 give two delta segments, 16 bytes
    // against 8 + 8.
    if (deltaSegments.size() * 8 <= 8 + 2 * run.size()) {
        out.insert(out.end(), deltaSegments.begin(), deltaSegments.end());
        return;
    }
    Segment s{run.front().first, run.back().first, 0, {}};
    for (const auto& entry : run) s.glyphs.push_back(entry.second);
    out.push_back(std::move(s));
}

}  // namespace

Bytes buildCmapFormat4(const CharacterMap& map) {
    std::vector<Segment> segments;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> run;
    for (const auto& [cp, gid] : map) {
        // The map is ordered, so every later code point lies above the BMP too.
        if (cp > 0xFFFF) break;
        if (!run.empty() && run.back().first + 1 != cp) {
            addRun(run, segments);
            run.clear();
        }
        run.emplace_back(cp, gid);
    }
    if (!run.empty()) addRun(run, segments);
    // Format 4 must end with a segment for 0xFFFF; delta 1 maps it to glyph 0, as 0xFFFF + 1 wraps
    // to 0 modulo 65536. A map already ending at U+FFFF needs none.
    if (segments.empty() || segments.back().end != 0xFFFF)
        segments.push_back({0xFFFF, 0xFFFF, 1, {}});

    const auto segCount = static_cast<std::uint32_t>(segments.size());
    // Example: 5 segments give entrySelector 2, searchRange 8 and rangeShift 2.
    const BinarySearchFields search = binarySearchFields(segCount, 2);  // over 16-bit entries

    ByteWriter w;
    w.u16(4);  // format
    w.u16(0);  // length, patched below
    w.u16(0);  // language
    w.u16(segCount * 2);
    w.u16(search.searchRange);
    w.u16(search.entrySelector);
    w.u16(search.rangeShift);
    for (const auto& s : segments) w.u16(s.end);
    w.u16(0);  // reservedPad
    for (const auto& s : segments) w.u16(s.start);
    // Negative deltas go out as their 16-bit two's-complement value, which readers add modulo
    // 65536.
    for (const auto& s : segments) w.u16(static_cast<std::uint16_t>(s.delta));
    std::uint32_t arrayIndex = 0;
    for (std::uint32_t i = 0; i < segCount; ++i) {
        if (segments[i].glyphs.empty()) {
            w.u16(0);
        } else {
            // Bytes from this idRangeOffset entry to the segment's first glyph: 2 per remaining
            // entry to reach the glyph array, plus 2 per earlier array glyph; with 3 segments, i =
            // 0 gets 6.
            w.u16(2 * (segCount - i) + 2 * arrayIndex);
            arrayIndex += static_cast<std::uint32_t>(segments[i].glyphs.size());
        }
    }
    for (const auto& s : segments)
        for (std::uint16_t g : s.glyphs) w.u16(g);
    w.patchU16(kFormat4LengthOffset, static_cast<std::uint32_t>(w.size()));
    return w.take();
}

Bytes buildCmapFormat12(const CharacterMap& map) {
    struct Group {
        std::uint32_t start, end, glyph;
    };
    std::vector<Group> groups;
    // Example: 0x41→5, 0x42→6, 0x43→9 give groups 0x41–0x42 from 5 and 0x43 from 9.
    for (const auto& [cp, gid] : map) {
        if (!groups.empty() && groups.back().end + 1 == cp &&
            groups.back().glyph + (cp - groups.back().start) == gid)
            groups.back().end = cp;
        else
            groups.push_back({cp, cp, gid});
    }
    ByteWriter w;
    w.u16(12);  // format
    w.u16(0);   // reserved
    w.u32(
        static_cast<std::uint32_t>(kFormat12HeaderSize + kSequentialMapGroupSize * groups.size()));
    w.u32(0);  // language
    w.u32(static_cast<std::uint32_t>(groups.size()));
    for (const auto& g : groups) {
        w.u32(g.start);
        w.u32(g.end);
        w.u32(g.glyph);
    }
    return w.take();
}

Bytes buildCmapTable(const CharacterMap& map) {
    const bool beyondBmp = !map.empty() && map.rbegin()->first > 0xFFFF;
    Bytes format4 = buildCmapFormat4(map);
    // Format 4's length field is 16 bits, so a larger subtable is left out and only format 12
    // records are written.
    const bool format4Fits = format4.size() <= 0xFFFF;
    Bytes format12 = (beyondBmp || !format4Fits) ? buildCmapFormat12(map) : Bytes{};

    struct Record {
        int platform, encoding;
        const Bytes* table;
    };
    std::vector<Record> records;
    // Records are pushed sorted by platform, then encoding, as cmap requires.
    if (format4Fits) records.push_back({0, 3, &format4});
    if (!format12.empty()) records.push_back({0, 4, &format12});
    if (format4Fits) records.push_back({3, 1, &format4});
    if (!format12.empty()) records.push_back({3, 10, &format12});

    ByteWriter w;
    w.u16(0);  // version
    w.u16(static_cast<std::uint32_t>(records.size()));
    // Format 4 follows the records directly; format 12 comes after it, or in its place when format
    // 4 is left out.
    const std::uint32_t format4Offset =
        kCmapHeaderSize + kEncodingRecordSize * static_cast<std::uint32_t>(records.size());
    const std::uint32_t format12Offset =
        format4Offset + (format4Fits ? static_cast<std::uint32_t>(format4.size()) : 0);
    for (const auto& r : records) {
        w.u16(r.platform);
        w.u16(r.encoding);
        w.u32(r.table == &format4 ? format4Offset : format12Offset);
    }
    if (format4Fits) w.append(format4);
    w.append(format12);
    return w.take();
}

}  // namespace inkpress
