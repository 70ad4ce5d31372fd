#include "Quillmark/platform/read_all.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quillmark::platform {

int readAll(int fd, std::string& bytes, std::size_t spareCapacity) {
    // The string's characters are set before the kernel fills them; growing it a piece at a
    // time, right before each read, keeps that setting in the cache instead of a second pass
    // over the whole of a large file.
    constexpr std::size_t piece = 256 * 1024;
    // The size is only a first guess: the file may grow or shrink while it is read.
    struct stat info {};
    std::size_t expected = 0;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        expected = static_cast<std::size_t>(info.st_size);
    }
    bytes.reserve(std::max<std::size_t>(expected + std::max<std::size_t>(spareCapacity, 1), 4096));
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size == bytes.capacity()) {
                bytes.reserve(size * 2);
            }
            bytes.resize(std::min(bytes.capacity(), size + piece));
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
