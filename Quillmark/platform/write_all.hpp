#pragma once

#include <string_view>

namespace quillmark::platform {

// Writes every byte to an open file descriptor, retrying short and interrupted writes.
// Returns 0 on success, otherwise the errno of the failed write.
int writeAll(int fd, std::string_view bytes);

}  // namespace quillmark::platform
