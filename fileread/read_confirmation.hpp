// Confirms a read where a file's times may not show a rewrite. A file system whose clock is
// coarse (whole seconds on FAT, exFAT, some network shares and ext2/3 with small inodes; a
// tick of some milliseconds on older kernels) stamps a rewrite within the same step as the
// write before it, so a file rewritten at the same size while it was read keeps its device,
// inode, size and times. A file whose times are not safely older than the first look at it is
// read once more after the read and compared; reading any other file costs nothing more.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "fileread/content_digest.hpp"
#include "fileread/opened_file.hpp"

namespace fileread {

// The coarsest step of a file system's clock that a rewrite is sure to show beyond (FAT's).
inline constexpr timespec coarsestFileClock{2, 0};

// Whether a rewrite after a first look that saw `look`, just after the time `now`, may leave
// the file's times as they were: its modification or change time is within coarsestFileClock
// and one `tick` of the coarse system clock that stamps files before `now`, or after it.
bool timesMayHideARewrite(const struct stat& look, const timespec& now, const timespec& tick);

// The step of the system clock that stamps files (the kernel's coarse clock).
const timespec& fileStampTick();

class ReadConfirmation {
  public:
    // For a read of the regular file `file` from its start; needed() when it has bytes and its
    // times may hide a rewrite. `file` stays open until confirm().
    explicit ReadConfirmation(const OpenedFile& file);
    ReadConfirmation(const ReadConfirmation&) = delete;
    ReadConfirmation& operator=(const ReadConfirmation&) = delete;

    bool needed() const { return needed_; }
    // Takes the bytes read (when needed), in order from the file's start.
    void add(const char* bytes, std::size_t count) {
        if (needed_) digest_.add(bytes, count);
    }
    // When needed, reads the file again from its start and throws ReadError unless it holds the
    // bytes taken, as many as its size at the first look: changed, or read with the system's
    // error.
    void confirm() const;

  private:
    const OpenedFile& file_;
    bool needed_;
    ContentDigest digest_;
};

// When the times of the regular file `file` may hide a rewrite, reads it again from its start
// and throws ReadError unless it holds exactly `text` (changed, or read with the system's error).
void confirmText(const OpenedFile& file, std::string_view text);

}  // namespace fileread
