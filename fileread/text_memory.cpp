#include "fileread/text_memory.hpp"

#include <unistd.h>

#include <new>

#include "fileread/padding.hpp"
#include "fileread/read_error.hpp"

namespace fileread {
namespace {

// The machine's memory: more than that cannot be held, even where the system would promise it.
std::uint64_t physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return UINT64_MAX;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace

std::unique_ptr<char[]> textMemory(std::size_t count, std::uint64_t fileSize) {
    static const std::uint64_t limit = physicalMemory();
    if (count > limit || count > SIZE_MAX - padding) {
        throw ReadError(ReadFailure::tooLarge, 0, fileSize);
    }
    try {
        return std::make_unique_for_overwrite<char[]>(count + padding);
    } catch (const std::bad_alloc&) {
        throw ReadError(ReadFailure::tooLarge, 0, fileSize);
    }
}

}  // namespace fileread
