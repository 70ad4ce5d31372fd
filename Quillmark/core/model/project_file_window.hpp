#pragma once

// A project's text as a reader walks it from its start: either a file read on through a window of
// memory of its own, which holds only the part the reader still needs, or a text held in memory,
// all of it in view. Whatever is in view is followed by `padding` readable bytes, so that a parser
// can read it in place. The window's memory is kept for the next file; a file's descriptor never
// is.

#include <cstddef>
#include <memory>
#include <string_view>

namespace quillmark::core {

class ProjectFileWindow {
  public:
    // Readable bytes after whatever is in view (their contents do not matter).
    static constexpr std::size_t padding = 64;
    // How many bytes one read of a file asks for at most, unless told otherwise.
    static constexpr std::size_t defaultReadSize = 1 << 20;

    explicit ProjectFileWindow(std::size_t readSize = defaultReadSize);
    ProjectFileWindow(const ProjectFileWindow&) = delete;
    ProjectFileWindow& operator=(const ProjectFileWindow&) = delete;

    // Shows the first `size` bytes of the file open at `fd`, read from its start as they are asked
    // for; nothing is read yet. The descriptor stays the caller's; forget() lets go of it.
    void readFile(int fd, std::size_t size);
    // Shows `bytes`, all of them in view at once, followed by `spareCapacity` readable bytes. They
    // must stay as they are while they are shown.
    void showBytes(std::string_view bytes, std::size_t spareCapacity);
    // Shows nothing and holds nothing of what it showed, only its memory (unless that grew far
    // past the size of a read).
    void forget();

    // The size of the whole text.
    std::size_t size() const { return size_; }
    // The bytes in view from `offset` of the text on; `offset` is not before what was kept.
    std::string_view from(std::size_t offset) const;
    // Lets go of the bytes before `keepFrom` and reads on. False when nothing more was read: the
    // text is all in view, or reading failed.
    bool readMore(std::size_t keepFrom);
    // Reads on, keeping what is in view from `offset`, until `count` bytes from there are in view
    // or the text ends.
    void show(std::size_t offset, std::size_t count);
    // Whether a read of the file failed or found it shorter than its size: it changed meanwhile.
    bool failed() const { return failed_; }

    // The bytes [begin, end) in view, followed by `padding` readable bytes: in place, or a copy in
    // the window's memory where shown bytes have no such room after them.
    std::string_view padded(std::size_t begin, std::size_t end);

  private:
    // New memory with room for `count` bytes, which starts with the last `kept` bytes in view.
    void reserve(std::size_t count, std::size_t kept);

    std::size_t readSize_;
    std::unique_ptr<char[]> memory_;
    std::size_t capacity_ = 0;  // of memory_, not counting its padding
    int fd_ = -1;
    const char* base_ = nullptr;  // where the byte at start_ is
    std::size_t readable_ = 0;    // readable bytes from base_ on
    std::size_t start_ = 0;       // the offset of the first byte in view
    std::size_t end_ = 0;         // the offset after the last byte in view
    std::size_t size_ = 0;
    bool failed_ = false;
};

}  // namespace quillmark::core
