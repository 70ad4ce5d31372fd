/*
 * Fits names to the font's encodings: a PostScript name is cut to printable ASCII without
 * delimiters, Mac Roman text keeps the characters that encoding has and transliterates or replaces
 * the rest, and glyph names are cut to 255 bytes, stripped of control characters and made unique
 * with numbered suffixes, each change recorded in mended.
 */
#include "inkpress/sfnt/font_names.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "inkpress/text/unicode_text.hpp"
#include "inkpress/text/utf8.hpp"

namespace inkpress {
namespace {

// Entry i is the character of Mac Roman byte 0x80 + i.
constexpr char32_t kMacRomanHigh[128] = {
#include "inkpress/sfnt/mac_roman.inc"
};

constexpr std::size_t kMaxPostScriptName = 63;
constexpr std::size_t kMaxGlyphName = 255;

std::string toAscii(const std::string& utf8) {
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return utf8;
    return transliterateToAscii(utf8);
}

bool validInPostScriptName(char32_t c) {
    return c > 0x20 && c < 0x7F && !std::strchr("[](){}<>/%", static_cast<char>(c));
}

int macRomanByte(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    for (int i = 0; i < 128; ++i)
        if (kMacRomanHigh[i] == c) return 0x80 + i;
    return -1;
}

}  // namespace

// Example: "My Font (Bold)" gives "MyFontBold"; a name left with no valid character becomes
// "MyFont".
std::string mendPostScriptName(const std::string& name) {
    std::string out;
    for (char32_t c : decodeUtf8(toAscii(name))) {
        if (validInPostScriptName(c)) out.push_back(static_cast<char>(c));
        if (out.size() == kMaxPostScriptName) break;
    }
    return out.empty() ? "MyFont" : out;
}

std::string mendForMacRoman(const std::string& utf8) {
    std::string out;
    for (char32_t c : decodeUtf8(utf8)) {
        if (macRomanByte(c) >= 0) {
            appendUtf8(out, c);
            continue;
        }
        // Transliterates one character alone; a result that is empty or not all ASCII becomes "?".
        std::string single;
        appendUtf8(single, c);
        const std::string ascii = toAscii(single);
        const bool usable = !ascii.empty() && std::all_of(ascii.begin(), ascii.end(), [](char a) {
            return static_cast<unsigned char>(a) < 0x80;
        });
        out += usable ? ascii : "?";
    }
    return out;
}

std::string encodeMacRoman(const std::string& utf8) {
    std::string out;
    // After mending, every character is ASCII or in the table, so macRomanByte yields a byte here.
    for (char32_t c : decodeUtf8(mendForMacRoman(utf8)))
        out.push_back(static_cast<char>(macRomanByte(c)));
    return out;
}

std::vector<std::string> writtenGlyphNames(const std::vector<std::string>& glyphOrder,
                                           std::vector<MendedName>& mended) {
    std::vector<std::string> names;
    names.reserve(glyphOrder.size());
    for (const std::string& raw : glyphOrder) {
        std::string name = raw.substr(0, kMaxGlyphName);
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
        names.push_back(std::move(name));
    }
    // taken holds every cleaned name, so a suffix never takes a name found anywhere in the list;
    // seen holds names kept so far. Example: "a", "a", "a.1" become "a", "a.2", "a.1".
    std::unordered_set<std::string> taken(names.begin(), names.end());
    std::unordered_set<std::string> seen;
    for (std::string& name : names) {
        if (seen.insert(name).second) continue;
        for (int n = 1;; ++n) {
            const std::string suffix = "." + std::to_string(n);
            // Cuts the base so name and suffix stay within 255 bytes.
            std::string candidate = name.substr(0, kMaxGlyphName - suffix.size()) + suffix;
            if (taken.insert(candidate).second) {
                name = std::move(candidate);
                seen.insert(name);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] != glyphOrder[i]) mended.push_back({"glyph name", glyphOrder[i], names[i]});
    return names;
}

}  // namespace inkpress

namespace inkpress {

// True only when every character has a Mac Roman byte without mending.
bool macRomanCanEncode(const std::string& utf8) {
    for (char32_t c : decodeUtf8(utf8))
        if (macRomanByte(c) < 0) return false;
    return true;
}

}  // namespace inkpress
