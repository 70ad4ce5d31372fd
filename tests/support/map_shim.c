// A test shim for reading through a mapping, linked into a test ahead of the C library: it wraps
// mmap so that a test can cut a file right after it has been mapped, before anything reads it.
// The wrapped call does exactly what the C library does until a test asks for a cut.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

static long long cutTo = -1;

// The next successful mapping of a file cuts that file to `size` bytes; once.
void quillmark_map_shim_cut_next_mapped_file(long long size) {
    cutTo = size;
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    void* (*real_mmap)(void*, size_t, int, int, int, off_t);
    void* found = dlsym(RTLD_NEXT, "mmap");
    memcpy(&real_mmap, &found, sizeof found);
    void* mapped = real_mmap(address, length, protection, flags, fd, offset);
    if (mapped != MAP_FAILED && fd >= 0 && cutTo >= 0) {
        char link[64];
        char file[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t size = readlink(link, file, sizeof file - 1);
        if (size > 0) {
            file[size] = '\0';
            if (truncate(file, (off_t)cutTo) != 0) {
                perror("map shim: truncate");
            }
        }
        cutTo = -1;
    }
    return mapped;
}
