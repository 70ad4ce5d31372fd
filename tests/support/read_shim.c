// A test shim for reading a file that changes meanwhile, linked into a test ahead of the C
// library: it wraps read and pread so that a test can cut a file (or make it longer), rewrite it
// in place, or make its reads fail, in the middle of a read of it, and fstat so that the file's
// times can stay as they were, as on a file system whose clock is too coarse to show a rewrite.
// The wrapped calls do exactly what the C library does until a test asks for one of these.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "tests/support/real_call.h"

enum Action { none, cut, rewrite, fail };

static char actedOn[4096];
static enum Action action = none;
static long long actAfter = 0;
static long long readSoFar = 0;
static long long cutTo = 0;
static char* rewriteBytes = NULL;
static size_t rewriteSize = 0;
static int failWith = 0;

static void actOn(const char* path, long long after, enum Action what) {
    snprintf(actedOn, sizeof actedOn, "%s", path);
    actAfter = after;
    readSoFar = 0;
    action = what;
}

// Once `after` bytes of the file at `path` have been read (by read or pread, from now on), the
// file is cut to `size` bytes, or made that long with zeros; the read that got there goes on with
// what the file holds then. Once.
void quillmark_read_shim_cut_file_after(const char* path, long long after, long long size) {
    cutTo = size;
    actOn(path, after, cut);
}

// The same, but the file is rewritten in place with `bytes` as a copy over it does: emptied, then
// written whole (and so of the same size when `bytes` are as long as it was). Once.
void quillmark_read_shim_rewrite_file_after(const char* path, long long after, const char* bytes,
                                            size_t size) {
    free(rewriteBytes);
    rewriteBytes = malloc(size > 0 ? size : 1);
    memcpy(rewriteBytes, bytes, size);
    rewriteSize = size;
    actOn(path, after, rewrite);
}

// Once `after` bytes of the file at `path` have been read, every further read of it fails with
// `error` (EIO, say), until a test asks for something else.
void quillmark_read_shim_fail_reads_after(const char* path, long long after, int error) {
    failWith = error;
    actOn(path, after, fail);
}

static char keptTimesOf[4096];
static struct timespec keptModified;
static struct timespec keptChanged;

// From now on, fstat of the file at `path` gives the modification and change time it has now,
// `earlier` seconds before, whatever happens to it. False when it cannot be looked at.
int quillmark_read_shim_keep_times(const char* path, long long earlier) {
    struct stat info;
    if (stat(path, &info) != 0) return 0;
    snprintf(keptTimesOf, sizeof keptTimesOf, "%s", path);
    keptModified = info.st_mtim;
    keptChanged = info.st_ctim;
    keptModified.tv_sec -= earlier;
    keptChanged.tv_sec -= earlier;
    return 1;
}

// Ends whatever a test asked for.
void quillmark_read_shim_stop(void) {
    action = none;
    keptTimesOf[0] = '\0';
}

static int isOpenOn(int fd, const char* path) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    if (size <= 0) return 0;
    target[size] = '\0';
    return strcmp(target, path) == 0;
}

static int isActedOn(int fd) {
    return isOpenOn(fd, actedOn);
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

static void rewriteFile(void) {
    const int fd = open(actedOn, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        perror("read shim: open");
        return;
    }
    size_t written = 0;
    while (written < rewriteSize) {
        const ssize_t n = write(fd, rewriteBytes + written, rewriteSize - written);
        if (n <= 0) {
            perror("read shim: write");
            break;
        }
        written += (size_t)n;
    }
    close(fd);
}

// Does what the test asked for, once the read has got there; 0, or -1 with errno set for a read
// that is to fail.
static int act(void) {
    switch (action) {
        case cut:
            action = none;
            if (truncate(actedOn, (off_t)cutTo) != 0) perror("read shim: truncate");
            return 0;
        case rewrite:
            action = none;
            rewriteFile();
            return 0;
        case fail:
            errno = failWith;
            return -1;
        case none:
            break;
    }
    return 0;
}

// A read that acts where the test asked, between the bytes before and after that point.
static ssize_t readActing(int fd, char* into, size_t count, int positioned, off_t offset) {
    if (action == none || !isActedOn(fd)) return readOnce(fd, into, count, positioned, offset);
    const long long before = actAfter - readSoFar;
    size_t first = count < (size_t)before ? count : (size_t)before;
    ssize_t got = 0;
    if (first > 0) {
        got = readOnce(fd, into, first, positioned, offset);
        if (got <= 0) return got;
        readSoFar += got;
        if ((size_t)got < first) return got;
    }
    if (readSoFar < actAfter) return got;
    if (act() != 0) return got > 0 ? got : -1;
    const ssize_t rest = readOnce(fd, into + got, count - (size_t)got, positioned, offset + got);
    return rest < 0 ? (got > 0 ? got : rest) : got + rest;
}

ssize_t read(int fd, void* into, size_t count) {
    return readActing(fd, into, count, 0, 0);
}

ssize_t pread(int fd, void* into, size_t count, off_t offset) {
    return readActing(fd, into, count, 1, offset);
}

int fstat(int fd, struct stat* info) {
    static int (*realFstat)(int, struct stat*);
    if (realFstat == NULL) FIND(realFstat, "fstat");
    const int result = realFstat(fd, info);
    if (result == 0 && keptTimesOf[0] != '\0' && isOpenOn(fd, keptTimesOf)) {
        info->st_mtim = keptModified;
        info->st_ctim = keptChanged;
    }
    return result;
}

int fstat64(int fd, struct stat64* info) {
    static int (*realFstat64)(int, struct stat64*);
    if (realFstat64 == NULL) FIND(realFstat64, "fstat64");
    const int result = realFstat64(fd, info);
    if (result == 0 && keptTimesOf[0] != '\0' && isOpenOn(fd, keptTimesOf)) {
        info->st_mtim = keptModified;
        info->st_ctim = keptChanged;
    }
    return result;
}
