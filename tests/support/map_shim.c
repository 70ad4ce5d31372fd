// A test shim for reading through a mapping, linked into a test ahead of the C library: it wraps
// mmap and memcpy so that a test can cut a file right after it has been mapped, before anything
// reads it, or while it is read, as a copy out of its mapping starts. The wrapped calls do
// exactly what the C library does until a test asks for a cut.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

static long long cutTo = -1;
static long long cutOnCopyTo = -1;
static int copiesBeforeCut = 0;
static const char* mappedBegin = NULL;
static const char* mappedEnd = NULL;
static char mappedFile[4096];

// The next successful mapping of a file cuts that file to `size` bytes; once.
void quillmark_map_shim_cut_next_mapped_file(long long size) {
    cutTo = size;
}

// The next successful mapping of a file cuts that file to `size` bytes when the `copy`-th call
// of memcpy (from 1) that copies out of the mapping starts; once.
void quillmark_map_shim_cut_next_mapped_file_on_copy(long long size, int copy) {
    cutOnCopyTo = size;
    copiesBeforeCut = copy;
}

static void cut(const char* file, long long size) {
    if (truncate(file, (off_t)size) != 0) perror("map shim: truncate");
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    union {
        void* found;
        void* (*call)(void*, size_t, int, int, int, off_t);
    } real = {dlsym(RTLD_NEXT, "mmap")};
    void* mapped = real.call(address, length, protection, flags, fd, offset);
    if (mapped == MAP_FAILED || fd < 0 || (cutTo < 0 && cutOnCopyTo < 0)) return mapped;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, mappedFile, sizeof mappedFile - 1);
    if (size <= 0) return mapped;
    mappedFile[size] = '\0';
    if (cutTo >= 0) {
        cut(mappedFile, cutTo);
        cutTo = -1;
    } else {
        mappedBegin = mapped;
        mappedEnd = (const char*)mapped + length;
    }
    return mapped;
}

void* memcpy(void* to, const void* from, size_t size) {
    static union {
        void* found;
        void* (*call)(void*, const void*, size_t);
    } real;
    if (real.found == NULL) real.found = dlsym(RTLD_NEXT, "memcpy");
    const char* source = from;
    if (mappedBegin != NULL && source >= mappedBegin && source < mappedEnd &&
        --copiesBeforeCut == 0) {
        mappedBegin = mappedEnd = NULL;
        cut(mappedFile, cutOnCopyTo);
        cutOnCopyTo = -1;
    }
    return real.call(to, from, size);
}
