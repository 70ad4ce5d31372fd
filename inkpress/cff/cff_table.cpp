/*
 * Writes a version 1 CFF table in a fixed order: header, Name, Top DICT and String INDEXes, an
 * empty global subroutine INDEX, the charset, then the CharStrings INDEX. The Top DICT must hold
 * the absolute offsets of the charset, CharStrings and Private DICT. Those offsets are found first
 * by sizing each part with indexSize, and only then is the table written. A glyph name in the
 * standard strings uses its standard id. Any other name gets an id after them and an entry in the
 * String INDEX.
 */
#include "inkpress/cff/cff_table.hpp"

#include <string>
#include <string_view>
#include <unordered_map>

#include "inkpress/cff/cff_integer.hpp"
#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

constexpr const char* kStandardStrings[] = {
#include "inkpress/cff/cff_standard_strings.inc"
};
// Ids from this count upward name the String INDEX's own entries, so it must equal the number of
// entries in kStandardStrings.
constexpr int kStandardStringCount = 391;

constexpr int kOpFontBBox = 5;
constexpr int kOpCharset = 15;
constexpr int kOpCharStrings = 17;
constexpr int kOpPrivate = 18;

// The bytes of an INDEX's items, plus the one its offsets count from.
template <typename Item>
std::size_t indexDataEnd(const std::vector<Item>& items) {
    // Offsets count from 1, so an INDEX whose items are 3 and 4 bytes long ends at offset 8.
    std::size_t total = 1;
    for (const auto& item : items) total += item.size();
    return total;
}

int indexOffsetSize(std::size_t dataEnd) {
    // Takes the fewest bytes that hold the largest offset: a dataEnd of 255 takes 1 byte, and 256
    // takes 2.
    return dataEnd <= 0xFF ? 1 : dataEnd <= 0xFFFF ? 2 : dataEnd <= 0xFFFFFF ? 3 : 4;
}

template <typename Item>
void writeIndex(ByteWriter& w, const std::vector<Item>& items) {
    w.u16(static_cast<std::uint32_t>(items.size()));
    // An empty INDEX is its count alone, two zero bytes, with no offSize or offsets.
    if (items.empty()) return;
    const int offSize = indexOffsetSize(indexDataEnd(items));
    w.u8(offSize);
    std::size_t offset = 1;
    const auto put = [&](std::size_t v) {
        for (int i = offSize - 1; i >= 0; --i) w.u8(static_cast<std::uint32_t>(v >> (8 * i)));
    };
    // Writes count + 1 offsets, the first always 1 and each later one the end of an item: items of
    // 3 and 4 bytes give 1, 4, 8.
    put(offset);
    for (const auto& item : items) put(offset += item.size());
    for (const auto& item : items) w.append(item);
}

// What writeIndex writes, counted without writing it.
template <typename Item>
std::size_t indexSize(const std::vector<Item>& items) {
    if (items.empty()) return 2;
    const std::size_t dataEnd = indexDataEnd(items);
    // Count and offSize make 3 bytes, then come count + 1 offsets and dataEnd - 1 bytes of data.
    // Items of 3 and 4 bytes give 3 + 3 * 1 + 7 = 13.
    return 3 + (items.size() + 1) * std::size_t(indexOffsetSize(dataEnd)) + dataEnd - 1;
}

// Offsets always take five bytes so that the Top DICT's size does not depend on them.
void dictOffset(ByteWriter& w, int v) {
    w.u8(29);
    w.i32(v);
}

void dictNumber(ByteWriter& w, int v) {
    // Within 16 bits the short forms of writeCffInteger serve; a larger value takes operator 29
    // with 32 bits.
    if (v >= -32768 && v <= 32767) {
        writeCffInteger(w, v);
    } else {
        dictOffset(w, v);
    }
}

Bytes topDict(const GlyphBox& box, int charsetOffset, int charStringsOffset, int privateOffset) {
    ByteWriter w;
    dictNumber(w, box.xMin);
    dictNumber(w, box.yMin);
    dictNumber(w, box.xMax);
    dictNumber(w, box.yMax);
    w.u8(kOpFontBBox);
    dictOffset(w, charsetOffset);
    w.u8(kOpCharset);
    dictOffset(w, charStringsOffset);
    w.u8(kOpCharStrings);
    dictOffset(w, 0);  // Private DICT size: empty
    dictOffset(w, privateOffset);
    w.u8(kOpPrivate);
    return w.take();
}

}  // namespace

Bytes buildCffTable(const CffFont& font) {
    // Built once, on first use; maps each standard string to its id, which is its position in the
    // list.
    static const std::unordered_map<std::string_view, int> standard = [] {
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < kStandardStringCount; ++i) m.emplace(kStandardStrings[i], i);
        return m;
    }();

    std::vector<std::string> strings;
    ByteWriter charset;
    charset.u8(0);  // format 0: one string id per glyph after .notdef
    // Glyph 0 is .notdef and has no charset entry, so g starts at 1.
    for (std::size_t g = 1; g < font.glyphNames.size(); ++g) {
        const std::string& name = font.glyphNames[g];
        if (auto it = standard.find(name); it != standard.end()) {
            charset.u16(it->second);
        } else {
            // The first name outside the standard list gets id 391, the next 392, and so on in
            // glyph order.
            charset.u16(static_cast<std::uint32_t>(kStandardStringCount + strings.size()));
            strings.push_back(name);
        }
    }

    // The sanitizer accepts fewer than 65000 strings in all, standard ones included.
    constexpr std::size_t kMaxCustomStrings = 65000 - kStandardStringCount - 1;
    if (strings.size() > kMaxCustomStrings)
        throw Failure(FailureKind::Range, "the CFF table would need " +
                                              std::to_string(strings.size()) +
                                              " glyph names of its own; it holds at most " +
                                              std::to_string(kMaxCustomStrings) +
                                              " (TrueType flavours have no such limit)");
    const std::vector<std::string> names{font.postScriptName};
    const std::size_t headerSize = 4;
    // The offsets here are 0 but still take five bytes each, so the size matches the real Top
    // DICT. The real box is passed because its numbers' encoded lengths vary.
    const std::size_t topDictSize = topDict(font.fontBox, 0, 0, 0).size();
    // indexSize reads only item sizes, so a zeroed buffer of topDictSize bytes gives the Top DICT
    // INDEX's size.
    const std::size_t topIndexSize = indexSize(std::vector<Bytes>{Bytes(topDictSize)});
    const std::size_t charsetOffset =
        headerSize + indexSize(names) + topIndexSize + indexSize(strings) + 2;  // + empty subrs
    const std::size_t charStringsOffset = charsetOffset + charset.size();
    // The Private DICT is empty, so its offset is the end of the CharStrings INDEX, which is also
    // the end of the table.
    const std::size_t privateOffset = charStringsOffset + indexSize(font.charstrings);

    ByteWriter w;
    // privateOffset equals the whole table's size, so writing never regrows the buffer.
    w.reserve(privateOffset);
    w.u8(1);  // major
    w.u8(0);  // minor
    w.u8(4);  // header size
    w.u8(4);  // absolute offset size
    writeIndex(w, names);
    writeIndex(w, std::vector<Bytes>{topDict(font.fontBox, static_cast<int>(charsetOffset),
                                             static_cast<int>(charStringsOffset),
                                             static_cast<int>(privateOffset))});
    writeIndex(w, strings);
    w.u16(0);  // global subroutines: none
    w.append(charset.bytes());
    writeIndex(w, font.charstrings);
    return w.take();
}

}  // namespace inkpress
