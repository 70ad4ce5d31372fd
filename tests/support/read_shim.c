// A test shim for reading a file that changes meanwhile, linked into a test ahead of the C
// library: it wraps read and pread so that a test can cut a file (or make it longer) in the
// middle of a read of it. The wrapped calls do exactly what the C library does until a test asks
// for a cut.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#include "tests/support/real_call.h"

static char cutFile[4096];
static long long cutAfter = -1;
static long long cutTo = 0;
static long long readSoFar = 0;

// Once `after` bytes of the file at `path` have been read (by read or pread, from now on), the
// file is cut to `size` bytes, or made that long with zeros; the read that got there goes on with
// what the file holds then. Once.
void quillmark_read_shim_cut_file_after(const char* path, long long after, long long size) {
    snprintf(cutFile, sizeof cutFile, "%s", path);
    cutAfter = after;
    cutTo = size;
    readSoFar = 0;
}

static int isCutFile(int fd) {
    char link[64];
    char target[sizeof cutFile];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    if (size <= 0) return 0;
    target[size] = '\0';
    return strcmp(target, cutFile) == 0;
}

// One read of `count` bytes into `into`, at `offset` when `positioned`.
static ssize_t readOnce(int fd, char* into, size_t count, int positioned, off_t offset) {
    static ssize_t (*realRead)(int, void*, size_t);
    static ssize_t (*realPread)(int, void*, size_t, off_t);
    if (realRead == NULL) {
        FIND(realRead, "read");
        FIND(realPread, "pread");
    }
    return positioned ? realPread(fd, into, count, offset) : realRead(fd, into, count);
}

// A read that cuts the file where the test asked, between the bytes before and after that point.
static ssize_t readCutting(int fd, char* into, size_t count, int positioned, off_t offset) {
    if (cutAfter < 0 || !isCutFile(fd)) return readOnce(fd, into, count, positioned, offset);
    const long long beforeCut = cutAfter - readSoFar;
    size_t first = count < (size_t)beforeCut ? count : (size_t)beforeCut;
    ssize_t got = 0;
    if (first > 0) {
        got = readOnce(fd, into, first, positioned, offset);
        if (got <= 0) return got;
        readSoFar += got;
        if ((size_t)got < first) return got;
    }
    if (readSoFar < cutAfter) return got;
    cutAfter = -1;
    if (truncate(cutFile, (off_t)cutTo) != 0) perror("read shim: truncate");
    const ssize_t rest = readOnce(fd, into + got, count - (size_t)got, positioned, offset + got);
    return rest < 0 ? (got > 0 ? got : rest) : got + rest;
}

ssize_t read(int fd, void* into, size_t count) {
    return readCutting(fd, into, count, 0, 0);
}

ssize_t pread(int fd, void* into, size_t count, off_t offset) {
    return readCutting(fd, into, count, 1, offset);
}
