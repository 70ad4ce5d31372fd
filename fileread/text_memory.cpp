#include "fileread/text_memory.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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
        auto memory = std::make_unique_for_overwrite<char[]>(count + padding);
        // A text of many megabytes is read through once: in huge pages, where the system has
        // them, it takes a fault every 2 MB rather than every page.
        constexpr std::uintptr_t huge = 2 << 20;
        if (count >= 4 * huge) {
            const auto begin = reinterpret_cast<std::uintptr_t>(memory.get());
            const std::uintptr_t first = (begin + huge - 1) / huge * huge;
            const std::uintptr_t last = (begin + count) / huge * huge;
            if (first < last) {
                ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
            }
        }
        return memory;
    } catch (const std::bad_alloc&) {
        throw ReadError(ReadFailure::tooLarge, 0, fileSize);
    }
}

}  // namespace fileread
