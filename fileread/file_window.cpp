#include "fileread/file_window.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fileread/padding.hpp"
#include "fileread/read_error.hpp"
#include "fileread/system_read.hpp"
#include "fileread/text_memory.hpp"

namespace fileread {

FileWindow::FileWindow(std::size_t readSize) : readSize_(std::max<std::size_t>(readSize, 1)) {}

void FileWindow::readFile(const OpenedFile& file, ReadConfirmation* confirmation) {
    forget();
    fd_ = file.fd();
    confirmation_ = confirmation;
    size_ = static_cast<std::size_t>(file.size());
    base_ = memory_.get();
    readable_ = memory_ ? capacity_ + padding : 0;
}

void FileWindow::showBytes(std::string_view bytes, std::size_t spareCapacity) {
    forget();
    size_ = end_ = bytes.size();
    base_ = bytes.data();
    readable_ = bytes.size() + spareCapacity;
}

void FileWindow::forget() {
    // Memory grown far past a read (a glyph that never closed, a long tail) is given back rather
    // than kept for the next file.
    if (capacity_ > keptReads * readSize_) {
        memory_.reset();
        capacity_ = 0;
    }
    fd_ = -1;
    confirmation_ = nullptr;
    base_ = nullptr;
    readable_ = start_ = end_ = size_ = 0;
    failed_ = false;
    error_ = 0;
}

std::string_view FileWindow::from(std::size_t offset) const {
    return {base_ + (offset - start_), end_ - offset};
}

bool FileWindow::readMore(std::size_t keepFrom) {
    if (fd_ < 0 || failed_ || end_ == size_) return false;
    const std::size_t wanted = std::min(readSize_, size_ - end_);
    const std::size_t kept = end_ - keepFrom;
    const std::size_t used = end_ - start_;
    const bool full = capacity_ - used < wanted / 2 + 1;
    if (full && (kept > capacity_ / 2 || capacity_ - kept < wanted / 2 + 1)) {
        // A part kept that outgrows the memory is a glyph longer than half a read: the file's
        // size bounds it, so the memory grows once, to the rest of the file, and what is kept
        // is never moved again. Only where that much cannot be had does the memory double
        // instead, so that each byte is still moved a bounded number of times.
        if (kept > readSize_ / 2) {
            try {
                reserve(size_ - keepFrom, keepFrom, kept);
            } catch (const ReadError&) {
                reserve(std::max(2 * capacity_, kept + wanted), keepFrom, kept);
            }
        } else {
            reserve(kept + wanted, keepFrom, kept);
        }
        start_ = keepFrom;
    } else if (full || (kept <= readSize_ / 2 && used >= 2 * readSize_)) {
        // A small part kept goes to the front, where a read has room: the moves cost no more
        // than the reads, and memory grown for a long glyph is not walked to its end after it.
        std::memmove(memory_.get(), memory_.get() + (keepFrom - start_), kept);
        start_ = keepFrom;
    }
    base_ = memory_.get();
    readable_ = capacity_ + padding;
    const std::size_t room = capacity_ - (end_ - start_);
    return readInto(memory_.get() + (end_ - start_), std::min(room, wanted));
}

void FileWindow::show(std::size_t offset, std::size_t count) {
    while (from(offset).size() < count && readMore(offset)) {
    }
}

std::string_view FileWindow::padded(std::size_t begin, std::size_t end) {
    const char* const text = base_ + (begin - start_);
    const std::size_t size = end - begin;
    if (readable_ >= end - start_ + padding) return {text, size};
    // Shown bytes without room after them: memory_ holds no view then.
    if (capacity_ < size || !memory_) reserve(size, begin, 0);
    if (size > 0) std::memcpy(memory_.get(), text, size);
    return {memory_.get(), size};
}

std::string_view FileWindow::restAfter(std::string_view prefix, std::size_t offset) {
    const std::size_t rest = size_ - offset;
    const std::size_t total = prefix.size() + rest;
    if (fd_ < 0) {
        // Shown bytes, all in view: copied after the prefix.
        const char* const text = base_ + (offset - start_);
        if (capacity_ < total || !memory_) reserve(total, offset, 0);
        std::memcpy(memory_.get() + prefix.size(), text, rest);
        std::memcpy(memory_.get(), prefix.data(), prefix.size());
        return {memory_.get(), total};
    }
    if (failed_) return {};
    const std::size_t at = offset - start_;
    const std::size_t kept = end_ - offset;
    std::size_t lead = 0;  // where the prefix goes in memory_
    if (at >= prefix.size() && capacity_ - at >= rest) {
        lead = at - prefix.size();
    } else if (capacity_ >= total) {
        std::memmove(memory_.get() + prefix.size(), memory_.get() + at, kept);
    } else {
        reserve(total, offset, kept, prefix.size());
    }
    std::memcpy(memory_.get() + lead, prefix.data(), prefix.size());
    char* into = memory_.get() + lead + prefix.size() + kept;
    bool read = true;
    while (read && end_ < size_) {
        const std::size_t before = end_;
        read = readInto(into, size_ - end_);
        into += end_ - before;
    }
    fd_ = -1;
    base_ = nullptr;
    if (!read) return {};
    return {memory_.get() + lead, total};
}

void FileWindow::throwIfFailed() const {
    if (!failed_) return;
    if (error_ != 0) throw ReadError(ReadFailure::read, error_);
    throw ReadError(ReadFailure::changed);
}

bool FileWindow::readInto(char* into, std::size_t count) {
    const ssize_t got = readRetrying(fd_, into, count, static_cast<off_t>(end_));
    if (got <= 0) {
        // A read error, or the file ends before the size it had: it changed while it was read.
        failed_ = true;
        error_ = got < 0 ? errno : 0;
        return false;
    }
    if (confirmation_ != nullptr) confirmation_->add(into, static_cast<std::size_t>(got));
    end_ += static_cast<std::size_t>(got);
    return true;
}

void FileWindow::reserve(std::size_t count, std::size_t offset, std::size_t kept,
                         std::size_t lead) {
    auto memory = textMemory(count, size_);
    if (kept > 0) std::memcpy(memory.get() + lead, base_ + (offset - start_), kept);
    memory_ = std::move(memory);
    capacity_ = count;
}

}  // namespace fileread
