/*
 * Writes every byte of the view to the descriptor: partial writes advance the offset, EINTR
 * retries, any other error returns its errno, and an empty view returns 0.
 */
#include "Quillmark/platform/write_all.hpp"

#include <unistd.h>

#include <cerrno>

namespace quillmark::platform {

int writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        written += static_cast<std::size_t>(put);
    }
    return 0;
}

}  // namespace quillmark::platform
