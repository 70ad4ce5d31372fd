// The character map (cmap): format 4 for the BMP, plus format 12 when a character lies above
// U+FFFF, under the Unicode (0,3)/(0,4) and Windows (3,1)/(3,10) encodings.
#pragma once

#include <cstdint>
#include <map>

#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress {

using CharacterMap = std::map<char32_t, std::uint16_t>;  // code point to glyph index

Bytes buildCmapFormat4(const CharacterMap& map);   // BMP characters only; may exceed 64 KiB
Bytes buildCmapFormat12(const CharacterMap& map);  // all characters
Bytes buildCmapTable(const CharacterMap& map);

}  // namespace inkpress
