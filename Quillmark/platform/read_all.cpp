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
    bytes.resize(std::max<std::size_t>(expected + std::max<std::size_t>(spareCapacity, 1), 4096));
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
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
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    if (bytes.capacity() - size < spareCapacity) {
        bytes.reserve(size + spareCapacity);
    }
    return 0;
}

}  // namespace quillmark::platform
