// Preloaded into inkpress by the changing-input test: shrinks the input file to
// INKPRESS_SHRINK_SIZE bytes once inkpress has mapped it (INKPRESS_SHRINK_AT=map) or once it
// flushes its summary (INKPRESS_SHRINK_AT=summary), the file being INKPRESS_SHRINK_PATH.
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void shrinkAt(const char* moment) {
    static bool done = false;
    const char* at = std::getenv("INKPRESS_SHRINK_AT");
    const char* path = std::getenv("INKPRESS_SHRINK_PATH");
    const char* size = std::getenv("INKPRESS_SHRINK_SIZE");
    if (done || !at || !path || !size || std::strcmp(at, moment) != 0) return;
    done = true;
    if (::truncate(path, std::atol(size)) != 0) std::abort();
}

}  // namespace

extern "C" void* mmap(void* address, size_t length, int protection, int flags, int fd,
                      off_t offset) {
    using Mmap = void* (*)(void*, size_t, int, int, int, off_t);
    static const auto real = reinterpret_cast<Mmap>(dlsym(RTLD_NEXT, "mmap"));
    void* result = real(address, length, protection, flags, fd, offset);
    if (fd >= 0 && result != MAP_FAILED) shrinkAt("map");
    return result;
}

extern "C" void* mmap64(void* address, size_t length, int protection, int flags, int fd,
                        off_t offset) {
    return mmap(address, length, protection, flags, fd, offset);
}

// The driver flushes standard output once, right after the summary.
extern "C" int fflush(FILE* stream) {
    using Fflush = int (*)(FILE*);
    static const auto real = reinterpret_cast<Fflush>(dlsym(RTLD_NEXT, "fflush"));
    const int result = real(stream);
    if (stream == stdout) shrinkAt("summary");
    return result;
}
