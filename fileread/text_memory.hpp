// Memory for a file's text, followed by `padding` readable bytes: refused with "too large to
// open" when it cannot be had, never std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fileread {

// Room for `count` bytes and the padding, not cleared; many megabytes of it in huge pages where
// the system has them. `fileSize` is the size the error names.
// Throws ReadError (tooLarge) when `count` is more than the machine's memory or the allocation
// fails.
std::unique_ptr<char[]> textMemory(std::size_t count, std::uint64_t fileSize);

}  // namespace fileread
