// A file open for reading, with what it was when it was opened (device, inode, size,
// modification and change time) and when that first look was, so that a reader can tell whether
// it changed by the end of the read. A regular file is read without waiting: one that has no
// bytes to give yet (/proc/kmsg) fails at once. Closed when it goes.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "fileread/descriptor.hpp"

namespace fileread {

struct OpenOptions {
    // Refuse anything but a regular file at once ("it is not a regular file"): a program with a
    // window to keep answering must never wait on a pipe or read a device without end. Without
    // it, opening a pipe waits for its writer, and reading it waits for its bytes.
    bool regularFileOnly = false;
};

class OpenedFile {
  public:
    // Opens the file at `path`. Throws ReadError: open (the system's error), notRegularFile, and
    // read with EISDIR for a folder.
    explicit OpenedFile(const std::string& path, OpenOptions options = {});

    int fd() const { return fd_.get(); }
    // A regular file has a size and can be read at any offset; a pipe has neither.
    bool regular() const { return S_ISREG(opened_.st_mode); }
    // The size it had when it was opened (0 for a pipe, and for a file of /proc). A regular
    // file's text is that long: a read that goes past it finds the file changed.
    std::uint64_t size() const { return static_cast<std::uint64_t>(opened_.st_size); }
    // What the first look at it saw, and the time just before it.
    const struct stat& firstLook() const { return opened_; }
    const timespec& firstLookTime() const { return lookedAt_; }

    // Throws ReadError (changed) when the file is no longer what it was when it was opened: its
    // device, inode, size, modification or change time differ, or it cannot be looked at.
    // Nothing for a file that is not regular: a pipe's times change as it is written.
    void checkUnchanged() const;

  private:
    Descriptor fd_;
    struct stat opened_ {};
    timespec lookedAt_{};
};

}  // namespace fileread
