#pragma once

#include <cstddef>
#include <string>

namespace quillmark::platform {

// Reads an open file descriptor to its end into `bytes` (replacing what it held, reusing its
// memory, never clearing new memory first), with at least `spareCapacity` bytes of capacity left
// after the data. Retries interrupted reads. Returns 0 on success, otherwise the errno of the
// failed read.
int readAll(int fd, std::string& bytes, std::size_t spareCapacity = 0);

}  // namespace quillmark::platform
