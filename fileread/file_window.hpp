// A file's text as a reader walks it from its start, read on through a window of memory of its
// own that holds only the part the reader still needs (or a text held in memory, all of it in
// view). Whatever is in view is followed by `padding` readable bytes, so that a parser can read
// it in place. Reading is linear in the file's size, however much of it the reader keeps: a
// small kept part is moved to the front for the next read, and a part that outgrows a read gets
// memory for the rest of the file (its size is known) at once, so that it moves once. The memory
// is kept for the next file, up to a bound; a file never is.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "fileread/opened_file.hpp"
#include "fileread/read_confirmation.hpp"

namespace fileread {

class FileWindow {
  public:
    // How many bytes one read of a file asks for at least, unless told otherwise.
    static constexpr std::size_t defaultReadSize = 1 << 20;
    // How many reads' worth of memory the window keeps for the next file at most.
    static constexpr std::size_t keptReads = 16;

    explicit FileWindow(std::size_t readSize = defaultReadSize);
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;

    // Shows the regular file `file` from its start, the size it had when it was opened; nothing
    // is read yet. `file` stays open while it is shown; forget() lets go of it. The bytes read go
    // to `confirmation` too, when there is one, in the file's order.
    void readFile(const OpenedFile& file, ReadConfirmation* confirmation = nullptr);
    // Shows `bytes`, all of them in view at once, followed by `spareCapacity` readable bytes. They
    // must stay as they are while they are shown.
    void showBytes(std::string_view bytes, std::size_t spareCapacity);
    // Shows nothing and holds nothing of what it showed, only its memory, unless that grew past
    // `keptReads` reads.
    void forget();
    // The memory held for the next file (not counting the padding).
    std::size_t heldMemory() const { return capacity_; }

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
    // The bytes [begin, end) in view, followed by `padding` readable bytes: in place, or a copy in
    // the window's memory where shown bytes have no such room after them.
    std::string_view padded(std::size_t begin, std::size_t end);
    // `prefix` followed by the text from `offset` to its end, all of it read, in the window's
    // memory and followed by `padding` readable bytes; the text from `offset` is not copied
    // again where it is in view already. A file's text is no longer in view after it (shown
    // bytes still are), and nothing more is read. Empty when reading failed.
    std::string_view restAfter(std::string_view prefix, std::size_t offset);

    // Whether a read of the file failed or ended before its size.
    bool failed() const { return failed_; }
    // Throws the ReadError of a failed read: the system's error, or changed for a read that ended
    // before the file's size. Nothing when no read failed.
    void throwIfFailed() const;

  private:
    // Reads the bytes from end_ on into `into`, at most `count` of them; false when it failed.
    bool readInto(char* into, std::size_t count);
    // New memory with room for `count` bytes, which starts with `kept` bytes in view from `offset`
    // after `lead` bytes left for the caller.
    void reserve(std::size_t count, std::size_t offset, std::size_t kept, std::size_t lead = 0);

    std::size_t readSize_;
    std::unique_ptr<char[]> memory_;
    std::size_t capacity_ = 0;  // of memory_, not counting its padding
    int fd_ = -1;
    ReadConfirmation* confirmation_ = nullptr;
    const char* base_ = nullptr;  // where the byte at start_ is
    std::size_t readable_ = 0;    // readable bytes from base_ on
    std::size_t start_ = 0;       // the offset of the first byte in view
    std::size_t end_ = 0;         // the offset after the last byte in view
    std::size_t size_ = 0;
    bool failed_ = false;
    int error_ = 0;  // of the failed read; 0 when it ended early
};

}  // namespace fileread
