// Why a file could not be read. what() is the reason on its own, without the file's name, for
// the program to put after it: the system's own text ("Input/output error"), or one of ours.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace fileread {

enum class ReadFailure {
    open,            // the file could not be opened: code() says why
    notRegularFile,  // refused at once: a pipe, a device or a socket (OpenOptions)
    read,            // a read failed: code() says why (EISDIR for a folder)
    changed,         // the file changed while it was read, or a read of it ended early
    tooLarge,        // its text does not fit in memory: size() says how large it is
};

class ReadError : public std::runtime_error {
  public:
    ReadError(ReadFailure failure, int code = 0, std::uint64_t size = 0);

    ReadFailure failure() const { return failure_; }
    // The errno value of the failed call, for open and read.
    int code() const { return code_; }
    // The size of a file too large to open (for a pipe, what was read of it before).
    std::uint64_t size() const { return size_; }

  private:
    ReadFailure failure_;
    int code_;
    std::uint64_t size_;
};

}  // namespace fileread
