/*
 * Writes the post table: format 2 gives each glyph either the index of a standard Macintosh name
 * or a new index past them with its name stored as a length-prefixed string; format 3 has only the
 * shared header and also stands in when custom names run out.
 */
#include "inkpress/sfnt/post_table.hpp"

#include <cmath>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace inkpress {
namespace {

constexpr const char* kMacGlyphNames[] = {
#include "inkpress/sfnt/mac_glyph_names.inc"
};
// The standard Macintosh glyph names: glyphNameIndex values below this name one of them, the
// others a name of the table's own.
constexpr int kStandardGlyphCount = 258;
static_assert(std::size(kMacGlyphNames) == kStandardGlyphCount);

constexpr std::uint32_t kPostVersion2 = 0x00020000;
constexpr std::uint32_t kPostVersion3 = 0x00030000;

void header(ByteWriter& w, std::uint32_t version, const PostValues& v) {
    w.u32(version);
    w.u32(0);  // italicAngle
    w.i16(v.underlinePosition);
    w.i16(v.underlineThickness);
    w.u32(0);                              // isFixedPitch
    for (int i = 0; i < 4; ++i) w.u32(0);  // memory hints
}

}  // namespace

// Em 2048 gives -205 (204.8 rounded) and 102 (102.4).
PostValues defaultPostValues(int unitsPerEm) {
    return {-static_cast<int>(std::lround(unitsPerEm * 0.1)),
            static_cast<int>(std::lround(unitsPerEm * 0.05))};
}

Bytes buildPostTableFormat2(const PostValues& v, const std::vector<std::string>& names) {
    constexpr std::size_t kMaxCustomNames = 0xFFFF - kStandardGlyphCount;
    // Built once, on the first call: each standard name to its index.
    static const std::unordered_map<std::string_view, int> standard = [] {
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < kStandardGlyphCount; ++i) m.emplace(kMacGlyphNames[i], i);
        return m;
    }();
    ByteWriter w;
    header(w, kPostVersion2, v);
    w.u16(static_cast<std::uint32_t>(names.size()));
    std::string strings;
    int custom = 0;
    for (const std::string& name : names) {
        if (auto it = standard.find(name); it != standard.end()) {
            w.u16(it->second);
            continue;
        }
        // Custom indices run from 258 up to 0xFFFF, 65277 names; at the next one the whole table
        // becomes format 3, with no names at all.
        if (static_cast<std::size_t>(custom) == kMaxCustomNames) return buildPostTableFormat3(v);
        w.u16(kStandardGlyphCount + custom++);
        // One length byte then the bytes, hence the 255-byte limit on a name.
        strings.push_back(static_cast<char>(name.size()));
        strings += name;
    }
    w.append(strings);
    return w.take();
}

Bytes buildPostTableFormat3(const PostValues& v) {
    ByteWriter w;
    header(w, kPostVersion3, v);
    return w.take();
}

}  // namespace inkpress
