// One read(2) or pread(2), retried while a signal interrupts it: the one place both readers ask
// the system for bytes.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace fileread {

// At most `count` bytes into `into`, at `offset`, or at the descriptor's position when `offset`
// is negative; the bytes got, 0 at the end, -1 with errno set on an error.
ssize_t readRetrying(int fd, char* into, std::size_t count, off_t offset);

}  // namespace fileread
