// The naming table (name, format 0): each record on the Macintosh Roman (1,0,0) and Windows
// Unicode BMP English (3,1,0x409) platforms.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "inkpress/sfnt/byte_writer.hpp"

namespace inkpress {

using NameRecords = std::vector<std::pair<int, std::string>>;  // name ID to UTF-8 text

// Fails when the texts do not fit the table's 16-bit offsets.
Bytes buildNameTable(const NameRecords& records);

}  // namespace inkpress
