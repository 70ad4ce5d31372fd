#include "filemap/mapped_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace filemap {

bool MappedFile::map(int fd, std::size_t padding) {
    unmap();
    struct stat info {};
    const long page = ::sysconf(_SC_PAGESIZE);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 || page <= 0) {
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    const auto pageSize = static_cast<std::size_t>(page);
    if (size > SIZE_MAX - padding - pageSize) return false;
    const std::size_t total = (size + padding + pageSize - 1) / pageSize * pageSize;
    // Zero pages for the whole, then the file over its start: the bytes after the end of the
    // file in its last page read as zeros too.
    void* base = ::mmap(nullptr, total, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return false;
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (kept < 0 || ::mmap(base, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED ||
        !watch_.start(static_cast<char*>(base), total)) {
        if (kept >= 0) ::close(kept);
        ::munmap(base, total);
        return false;
    }
    base_ = static_cast<char*>(base);
    size_ = size;
    mappedSize_ = total;
    fd_ = kept;
    return true;
}

void MappedFile::unmap() {
    watch_.stop();
    if (base_ != nullptr) ::munmap(base_, mappedSize_);
    if (fd_ >= 0) ::close(fd_);
    base_ = nullptr;
    size_ = 0;
    mappedSize_ = 0;
    fd_ = -1;
}

void MappedFile::release(const char* begin, const char* end) {
    if (!mapped() || begin < base_ || end > base_ + size_ || begin >= end) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) / page * page;
    // The range stays reserved, so no later mapping can take its place before the whole goes.
    if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

bool MappedFile::changed(bool readFailed) const {
    if (!mapped()) return false;
    if (watch_.faulted()) return true;
    if (!readFailed) return false;
    struct stat info {};
    return ::fstat(fd_, &info) != 0 || static_cast<std::size_t>(info.st_size) != size_;
}

}  // namespace filemap
