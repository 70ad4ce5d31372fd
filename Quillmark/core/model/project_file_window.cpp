#include "Quillmark/core/model/project_file_window.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillmark::core {
namespace {

// How many reads' worth of memory the window keeps for the next file at most.
constexpr std::size_t keptCapacity = 16;

}  // namespace

ProjectFileWindow::ProjectFileWindow(std::size_t readSize)
    : readSize_(std::max<std::size_t>(readSize, 1)) {}

void ProjectFileWindow::readFile(int fd, std::size_t size) {
    forget();
    fd_ = fd;
    size_ = size;
    base_ = memory_.get();
    readable_ = memory_ ? capacity_ + padding : 0;
}

void ProjectFileWindow::showBytes(std::string_view bytes, std::size_t spareCapacity) {
    forget();
    size_ = end_ = bytes.size();
    base_ = bytes.data();
    readable_ = bytes.size() + spareCapacity;
}

void ProjectFileWindow::forget() {
    // Memory grown far past a read (a glyph that never closed, a long tail) is given back rather
    // than kept for the next file.
    if (capacity_ > keptCapacity * readSize_) {
        memory_.reset();
        capacity_ = 0;
    }
    fd_ = -1;
    base_ = nullptr;
    readable_ = start_ = end_ = size_ = 0;
    failed_ = false;
}

std::string_view ProjectFileWindow::from(std::size_t offset) const {
    return {base_ + (offset - start_), end_ - offset};
}

bool ProjectFileWindow::readMore(std::size_t keepFrom) {
    if (fd_ < 0 || failed_ || end_ == size_) return false;
    const std::size_t kept = end_ - keepFrom;
    const std::size_t wanted = std::min(readSize_, size_ - end_);
    // Grown only when what is kept leaves less than half a read of room, so that the window stays
    // the size of a read plus the largest part kept.
    if (capacity_ - kept < wanted / 2 + 1) {
        reserve(std::max(2 * capacity_, kept + wanted), kept);
    } else {
        std::memmove(memory_.get(), base_ + (keepFrom - start_), kept);
    }
    base_ = memory_.get();
    readable_ = capacity_ + padding;
    start_ = keepFrom;
    char* const into = memory_.get() + kept;
    const std::size_t count = std::min(wanted, capacity_ - kept);
    ssize_t got;
    do {
        got = ::pread(fd_, into, count, static_cast<off_t>(end_));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // A read error, or the file ends before the size it had: it changed while it was read.
        failed_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(got);
    return true;
}

void ProjectFileWindow::show(std::size_t offset, std::size_t count) {
    while (from(offset).size() < count && readMore(offset)) {
    }
}

std::string_view ProjectFileWindow::padded(std::size_t begin, std::size_t end) {
    const char* const text = base_ + (begin - start_);
    const std::size_t size = end - begin;
    if (readable_ >= end - start_ + padding) return {text, size};
    // Shown bytes without room after them: memory_ holds no view then.
    if (capacity_ < size || !memory_) reserve(size, 0);
    if (size > 0) std::memcpy(memory_.get(), text, size);
    return {memory_.get(), size};
}

void ProjectFileWindow::reserve(std::size_t count, std::size_t kept) {
    auto memory = std::make_unique_for_overwrite<char[]>(count + padding);
    if (kept > 0) std::memcpy(memory.get(), base_ + (end_ - start_ - kept), kept);
    memory_ = std::move(memory);
    capacity_ = count;
}

}  // namespace quillmark::core
