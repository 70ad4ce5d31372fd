#include "fileread/file_text.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "fileread/padding.hpp"
#include "fileread/read_confirmation.hpp"
#include "fileread/read_error.hpp"
#include "fileread/system_read.hpp"
#include "fileread/text_memory.hpp"

namespace fileread {
namespace {

// One read into `into` (see readRetrying); the bytes got, 0 at the end, and throws the system's
// error.
std::size_t readOnce(int fd, char* into, std::size_t count, off_t offset) {
    const ssize_t got = readRetrying(fd, into, count, offset);
    if (got < 0) throw ReadError(ReadFailure::read, errno);
    return static_cast<std::size_t>(got);
}

constexpr std::size_t streamReadSize = 64 * 1024;

}  // namespace

void FileText::read(const OpenedFile& file) {
    size_ = 0;
    try {
        // A regular file is as long as its size at the first look: one of /proc that says it is
        // empty but streams (/proc/self/pagemap) is refused at its first byte, never read on.
        if (file.regular()) {
            readRegular(file);
        } else {
            readStream(file);
        }
        std::memset(memory_.get() + size_, 0, padding);
        file.checkUnchanged();
        confirmText(file, text());
    } catch (...) {
        size_ = 0;
        throw;
    }
}

void FileText::readRegular(const OpenedFile& file) {
    const std::uint64_t size = file.size();
    if (size > SIZE_MAX) throw ReadError(ReadFailure::tooLarge, 0, size);
    reserve(static_cast<std::size_t>(size), size);
    while (size_ < size) {
        const std::size_t got =
            readOnce(file.fd(), memory_.get() + size_, static_cast<std::size_t>(size) - size_,
                     static_cast<off_t>(size_));
        if (got == 0) throw ReadError(ReadFailure::changed);
        size_ += got;
    }
    // One byte more, into the padding: a file that grew meanwhile has it.
    if (readOnce(file.fd(), memory_.get() + size_, 1, static_cast<off_t>(size_)) != 0) {
        throw ReadError(ReadFailure::changed);
    }
}

void FileText::readStream(const OpenedFile& file) {
    for (;;) {
        if (capacity_ - size_ < streamReadSize) {
            reserve(std::max(2 * capacity_, size_ + streamReadSize), size_);
        }
        const std::size_t got = readOnce(file.fd(), memory_.get() + size_, capacity_ - size_, -1);
        if (got == 0) return;
        size_ += got;
    }
}

void FileText::reserve(std::size_t count, std::uint64_t fileSize) {
    if (memory_ && capacity_ >= count) return;
    auto memory = textMemory(count, fileSize);
    if (size_ > 0) std::memcpy(memory.get(), memory_.get(), size_);
    memory_ = std::move(memory);
    capacity_ = count;
}

void FileText::release(const char* begin, const char* end) {
    const char* const text = memory_.get();
    if (text == nullptr || begin < text || end > text + size_ || begin >= end) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) / page * page;
    if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void FileText::forget(std::size_t kept) {
    size_ = 0;
    if (capacity_ > kept) {
        memory_.reset();
        capacity_ = 0;
    }
}

void readWholeFile(const std::string& path, FileText& into, OpenOptions options) {
    const OpenedFile file(path, options);
    into.read(file);
}

}  // namespace fileread
