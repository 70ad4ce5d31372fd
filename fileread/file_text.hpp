// A whole file's text in memory of its own, followed by `padding` readable bytes (zeros), as a
// parser reads it in place. Read for a text that is parsed whole, from a regular file or a pipe.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "fileread/opened_file.hpp"

namespace fileread {

class FileText {
  public:
    FileText() = default;
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;

    // Reads `file` whole from its start, in place of what was held, reusing its memory. Throws
    // ReadError: read (the system's error), tooLarge, and changed when a regular file's read ends
    // before its size or goes past it, or the file is no longer what it was when it was opened;
    // where its times may not show a rewrite, also when a second read gives other bytes.
    void read(const OpenedFile& file);

    std::string_view text() const { return {memory_.get(), size_}; }
    const char* data() const { return memory_.get(); }
    std::size_t size() const { return size_; }

    // Gives the whole pages inside [begin, end) of text() back to the system, so that a text
    // parsed in one pass need not be held whole; they read as zeros afterwards. Nothing outside
    // text().
    void release(const char* begin, const char* end);
    // Holds no text, and gives its memory back when that is more than `kept` bytes.
    void forget(std::size_t kept = 0);
    // The memory held (not counting the padding).
    std::size_t heldMemory() const { return capacity_; }

  private:
    // Room for at least `count` bytes, keeping the `size_` held.
    void reserve(std::size_t count, std::uint64_t fileSize);
    void readRegular(const OpenedFile& file);
    void readStream(const OpenedFile& file);

    std::unique_ptr<char[]> memory_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

// Opens the file at `path` and reads it whole into `into`; nothing of the file stays open,
// whatever ends the read. Throws ReadError.
void readWholeFile(const std::string& path, FileText& into, OpenOptions options = {});

}  // namespace fileread
