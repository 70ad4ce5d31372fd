// Preloaded into inkpress by the changing-input test: changes the input file INKPRESS_CHANGE_PATH
// once inkpress has begun to read it (INKPRESS_CHANGE_AT=read: it mapped the file, or read its
// first 4096 bytes, which that read then returns on their own), once it gives back the first
// pages of the mapped file that it parsed (INKPRESS_CHANGE_AT=parse), or once it flushes its
// summary (INKPRESS_CHANGE_AT=summary). The change cuts the file to INKPRESS_CHANGE_SIZE bytes,
// or writes the bytes of the file INKPRESS_CHANGE_WITH over it in place (emptying it first, as
// cp does, when INKPRESS_CHANGE_TRUNCATE is set). With INKPRESS_CHANGE_KEEP_TIMES set, fstat of
// the input gives the times of its first look whatever happens, as on a file system whose clock
// is too coarse to show the change.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr long readBefore = 4096;
long readSoFar = 0;
bool done = false;

void changeAt(const char* moment) {
    const char* at = std::getenv("INKPRESS_CHANGE_AT");
    const char* path = std::getenv("INKPRESS_CHANGE_PATH");
    if (done || !at || !path || std::strcmp(at, moment) != 0) return;
    done = true;
    if (const char* size = std::getenv("INKPRESS_CHANGE_SIZE")) {
        if (::truncate(path, std::atol(size)) != 0) std::abort();
        return;
    }
    std::ifstream in(std::getenv("INKPRESS_CHANGE_WITH"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int flags = O_WRONLY | (std::getenv("INKPRESS_CHANGE_TRUNCATE") ? O_TRUNC : 0);
    const int fd = ::open(path, flags);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

// Whether fd is open on the input.
bool isInput(int fd) {
    const char* path = std::getenv("INKPRESS_CHANGE_PATH");
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = ::readlink(link, target, sizeof target - 1);
    if (!path || size <= 0) return false;
    target[size] = '\0';
    return std::strcmp(target, path) == 0;
}

// A read of the input: the first 4096 bytes come on their own, and the change follows them.
template <typename Read>
ssize_t readInput(int fd, std::size_t count, Read&& read) {
    const char* at = std::getenv("INKPRESS_CHANGE_AT");
    if (done || !at || std::strcmp(at, "read") != 0 || !isInput(fd)) return read(count);
    const std::size_t first = std::min<std::size_t>(count, readBefore - readSoFar);
    const ssize_t got = read(first);
    if (got > 0) readSoFar += got;
    if (readSoFar >= readBefore || got == 0) changeAt("read");
    return got;
}

}  // namespace

extern "C" ssize_t read(int fd, void* into, size_t count) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    return readInput(fd, count, [&](std::size_t n) { return real(fd, into, n); });
}

extern "C" ssize_t pread(int fd, void* into, size_t count, off_t offset) {
    using Pread = ssize_t (*)(int, void*, size_t, off_t);
    static const auto real = reinterpret_cast<Pread>(dlsym(RTLD_NEXT, "pread"));
    return readInput(fd, count, [&](std::size_t n) { return real(fd, into, n, offset); });
}

extern "C" ssize_t pread64(int fd, void* into, size_t count, off_t offset) {
    return pread(fd, into, count, offset);
}

// Where the input is mapped.
char* mappedBegin = nullptr;
char* mappedEnd = nullptr;

extern "C" void* mmap(void* address, size_t length, int protection, int flags, int fd,
                      off_t offset) {
    using Mmap = void* (*)(void*, size_t, int, int, int, off_t);
    static const auto real = reinterpret_cast<Mmap>(dlsym(RTLD_NEXT, "mmap"));
    void* result = real(address, length, protection, flags, fd, offset);
    if (fd >= 0 && result != MAP_FAILED && isInput(fd)) {
        mappedBegin = static_cast<char*>(result);
        mappedEnd = mappedBegin + length;
        changeAt("read");
    }
    return result;
}

extern "C" int madvise(void* address, size_t length, int advice) {
    using Madvise = int (*)(void*, size_t, int);
    static const auto real = reinterpret_cast<Madvise>(dlsym(RTLD_NEXT, "madvise"));
    const int result = real(address, length, advice);
    if (static_cast<char*>(address) >= mappedBegin && static_cast<char*>(address) < mappedEnd)
        changeAt("parse");
    return result;
}

// The input's times at its first look, once it has had one.
bool looked = false;
timespec firstModified{}, firstChanged{};

void keepTimes(int fd, timespec& modified, timespec& changed) {
    if (!std::getenv("INKPRESS_CHANGE_KEEP_TIMES") || !isInput(fd)) return;
    if (!looked) {
        looked = true;
        firstModified = modified;
        firstChanged = changed;
    }
    modified = firstModified;
    changed = firstChanged;
}

extern "C" int fstat(int fd, struct stat* info) {
    using Fstat = int (*)(int, struct stat*);
    static const auto real = reinterpret_cast<Fstat>(dlsym(RTLD_NEXT, "fstat"));
    const int result = real(fd, info);
    if (result == 0) keepTimes(fd, info->st_mtim, info->st_ctim);
    return result;
}

extern "C" int fstat64(int fd, struct stat64* info) {
    using Fstat = int (*)(int, struct stat64*);
    static const auto real = reinterpret_cast<Fstat>(dlsym(RTLD_NEXT, "fstat64"));
    const int result = real(fd, info);
    if (result == 0) keepTimes(fd, info->st_mtim, info->st_ctim);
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
    if (stream == stdout) changeAt("summary");
    return result;
}
