#include "Quillmark/platform/read_all.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quillmark::platform {

int readAll(int fd, std::string& bytes, std::size_t spareCapacity) {
    // The size is only a first guess: the file may grow or shrink while it is read.
    struct stat info {};
    std::size_t expected = 0;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        expected = static_cast<std::size_t>(info.st_size);
    }
    bytes.reserve(expected + std::max<std::size_t>(spareCapacity, 1));
    char chunk[64 * 1024];
    std::size_t size = 0;
    for (;;) {
        // Straight into the bytes the string holds already (what they held needs no clearing),
        // then through a small chunk appended to it, so that new memory is written only once.
        const bool inPlace = size < bytes.size();
        char* const into = inPlace ? bytes.data() + size : chunk;
        const std::size_t room = inPlace ? bytes.size() - size : sizeof chunk;
        const ssize_t got = ::read(fd, into, room);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            bytes.clear();
            return error;
        }
        if (got == 0) {
            break;
        }
        if (!inPlace) {
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    if (bytes.capacity() - size < spareCapacity) {
        bytes.reserve(size + spareCapacity);
    }
    return 0;
}

}  // namespace quillmark::platform
