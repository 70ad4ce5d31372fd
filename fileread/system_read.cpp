/*
 * Retries only on EINTR; any count, end, or other error returns as the system gave it.
 */
#include "fileread/system_read.hpp"

#include <unistd.h>

#include <cerrno>

namespace fileread {

ssize_t readRetrying(int fd, char* into, std::size_t count, off_t offset) {
    for (;;) {
        const ssize_t got = offset < 0 ? ::read(fd, into, count) : ::pread(fd, into, count, offset);
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace fileread
