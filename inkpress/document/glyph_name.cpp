/*
 * Turns document glyph names into font glyph names. sanitizeGlyphName rewrites each code point,
 * and digitGlyphName gives all-digit names word forms; checkGlyph applies them in that order.
 */
#include "inkpress/document/glyph_name.hpp"

#include <algorithm>
#include <cstdio>

#include "inkpress/text/utf8.hpp"

namespace inkpress {
namespace {

struct LetterName {
    char32_t letter;
    const char* name;
};

// Accented Latin letters paired with their glyph names, searched linearly for each code point.
constexpr LetterName kLetterNames[] = {
    {U'ä', "adieresis"},  {U'à', "agrave"}, {U'á', "aacute"},   {U'â', "acircumflex"},
    {U'ö', "odieresis"},  {U'è', "egrave"}, {U'é', "eacute"},   {U'ê', "ecircumflex"},
    {U'ü', "udieresis"},  {U'ì', "igrave"}, {U'í', "iacute"},   {U'î', "icircumflex"},
    {U'Ä', "Adieresis"},  {U'ò', "ograve"}, {U'ó', "oacute"},   {U'ô', "ocircumflex"},
    {U'Ö', "Odieresis"},  {U'ù', "ugrave"}, {U'ú', "uacute"},   {U'û', "ucircumflex"},
    {U'Ü', "Udieresis"},  {U'ñ', "ntilde"}, {U'ç', "ccedilla"}, {U'æ', "ae"},
    {U'ß', "germandbls"}, {U'œ', "oe"},     {U'Æ', "AE"},       {U'Œ', "OE"},
};

constexpr const char* kDigitNames[] = {"zero", "one", "two",   "three", "four",
                                       "five", "six", "seven", "eight", "nine"};

}  // namespace

std::string sanitizeGlyphName(const std::string& rawName) {
    std::string out;
    for (char32_t c : decodeUtf8(rawName)) {
        const auto it = std::find_if(std::begin(kLetterNames), std::end(kLetterNames),
                                     [c](const LetterName& l) { return l.letter == c; });
        if (it != std::end(kLetterNames)) {
            out += it->name;
        } else if (c < 128) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[16];
            std::snprintf(hex, sizeof hex, "uni%04X", static_cast<unsigned>(c));
            out += hex;
        }
    }
    // A name with no characters left, such as an empty one, becomes "glyph".
    return out.empty() ? "glyph" : out;
}

std::optional<std::string> digitGlyphName(const std::string& name) {
    if (name.empty() ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // "7" becomes "seven"; longer digit runs are prefixed, so "42" becomes "digit42".
    if (name.size() == 1) return std::string(kDigitNames[name[0] - '0']);
    return "digit" + name;
}

}  // namespace inkpress
