// The names a font file carries, mended where a font stack would reject them: the PostScript
// name, Mac Roman text, and the glyph names written into post and CFF.
#pragma once

#include <string>
#include <vector>

namespace inkpress {

// A name as the document gave it and as it is written, for the closing notes.
struct MendedName {
    std::string what;  // e.g. "PostScript name", "glyph name"
    std::string before;
    std::string after;
};

// Printable ASCII without spaces or [](){}<>/%, at most 63 characters: letters outside ASCII are
// transliterated, other characters dropped; an empty result becomes "MyFont".
std::string mendPostScriptName(const std::string& name);

// The text with every character Mac Roman lacks transliterated to ASCII, or "?" (UTF-8).
std::string mendForMacRoman(const std::string& utf8);
// The Mac Roman bytes of mendForMacRoman(utf8).
std::string encodeMacRoman(const std::string& utf8);

// Names for post and CFF, one per glyph order entry: control characters become "_", names are
// cut to 255 bytes, and a name already used by an earlier glyph gets the first free suffix
// ".1", ".2", ...; every change is appended to mended.
std::vector<std::string> writtenGlyphNames(const std::vector<std::string>& glyphOrder,
                                           std::vector<MendedName>& mended);

}  // namespace inkpress

namespace inkpress {

// Whether every character of the text has a Mac Roman byte.
bool macRomanCanEncode(const std::string& utf8);

}  // namespace inkpress
