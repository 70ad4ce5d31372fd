// The sizes font readers load: the sanitizer that browsers use refuses a font beyond them, so a
// font that would pass them is an error instead of a file.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "inkpress/font_format.hpp"

namespace inkpress {

// tag to table size in bytes. Plain OpenType: each table and the whole file at most 1 GiB; WOFF
// and WOFF2: each table at most 150 MiB and the font at most 300 MiB once
// decompressed. Throws a RangeError naming the table or the font.
void checkFontSizeLimits(const std::map<std::string, std::size_t>& tableSizes, FontFormat format);

}  // namespace inkpress
