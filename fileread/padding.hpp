// Readable bytes after any text a reader shows, so that a parser (simdjson's) may read past its
// end in place. Their contents do not matter.
#pragma once

#include <cstddef>

namespace fileread {

inline constexpr std::size_t padding = 64;

}  // namespace fileread
