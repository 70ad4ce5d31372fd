// The naming table (name, format 0): each record on the Macintosh Roman (1,0,0) and Windows
// Unicode BMP English (3,1,0x409) platforms.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress {

using NameRecords = std::vector<std::pair<int, std::string>>;  // name ID to UTF-8 text

// Fails when the texts do not fit the table's 16-bit offsets.
Bytes buildNameTable(const NameRecords& records);

// Refuses, by its size alone and before any conversion, a text (valid UTF-8) that no record of
// the table can hold: its UTF-16 form passes a record's 16-bit length. what names it in the error.
void checkNameTextSize(std::string_view utf8, std::string_view what);

}  // namespace inkpress
