// A test shim for saving, loaded ahead of the C library (linked into a test, or LD_PRELOAD for a
// child): it wraps rename, fsync, open and stat so that a test can, through the environment,
//   QUILLMARK_SHIM_SWAP_LINK=link QUILLMARK_SHIM_SWAP_TO=folder
//       at the first rename, point the folder link `link` at `folder` and plant a file there
//       under the name being renamed from (what an attacker who swaps the link would do);
//   QUILLMARK_SHIM_KILL_AT_FSYNC=1      kill the process at the first fsync of a regular file;
//   QUILLMARK_SHIM_FAIL_FSYNC=errno     make fsync of a regular file fail with that error;
//   QUILLMARK_SHIM_NO_TMPFILE=1         answer O_TMPFILE as a file system without it does;
//   QUILLMARK_SHIM_NO_PROC=1            answer stat of /proc/self/fd/ as a system without /proc.
// Each wrapped call does exactly what the C library does when its variable is not set.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/real_call.h"

// Swaps the folder link and plants a file under the temporary file's name, once.
static void swapAtRename(const char* from) {
    const char* link = getenv("QUILLMARK_SHIM_SWAP_LINK");
    const char* to = getenv("QUILLMARK_SHIM_SWAP_TO");
    if (link == NULL || to == NULL) {
        return;
    }
    unlink(link);
    if (symlink(to, link) != 0) {
        perror("save shim: symlink");
    }
    const char* base = strrchr(from, '/');
    base = base == NULL ? from : base + 1;
    char planted[4096];
    snprintf(planted, sizeof planted, "%s/%s", to, base);
    const int fd = open(planted, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (write(fd, "planted", 7) != 7) {
            perror("save shim: write");
        }
        close(fd);
    }
    unsetenv("QUILLMARK_SHIM_SWAP_LINK");
    unsetenv("QUILLMARK_SHIM_SWAP_TO");
}

static int refusesTmpfile(int flags) {
    if ((flags & O_TMPFILE) != O_TMPFILE || getenv("QUILLMARK_SHIM_NO_TMPFILE") == NULL) {
        return 0;
    }
    errno = EOPNOTSUPP;
    return 1;
}

static int hidesProc(const char* path) {
    if (getenv("QUILLMARK_SHIM_NO_PROC") == NULL ||
        strncmp(path, "/proc/self/fd/", strlen("/proc/self/fd/")) != 0) {
        return 0;
    }
    errno = ENOENT;
    return 1;
}

// Tells a test that the shim is in place.
int quillmark_save_shim_loaded(void) {
    return 1;
}

int rename(const char* from, const char* to) {
    swapAtRename(from);
    int (*real_rename)(const char*, const char*);
    FIND(real_rename, "rename");
    return real_rename(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    swapAtRename(from);
    int (*real_renameat)(int, const char*, int, const char*);
    FIND(real_renameat, "renameat");
    return real_renameat(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    swapAtRename(from);
    int (*real_renameat2)(int, const char*, int, const char*, unsigned int);
    FIND(real_renameat2, "renameat2");
    return real_renameat2(fromFolder, from, toFolder, to, flags);
}

int fsync(int fd) {
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (getenv("QUILLMARK_SHIM_KILL_AT_FSYNC") != NULL) {
            kill(getpid(), SIGKILL);
        }
        const char* error = getenv("QUILLMARK_SHIM_FAIL_FSYNC");
        if (error != NULL) {
            errno = atoi(error);
            return -1;
        }
    }
    int (*real_fsync)(int);
    FIND(real_fsync, "fsync");
    return real_fsync(fd);
}

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE
                            ? (mode_t)va_arg(rest, unsigned int)
                            : 0;
    va_end(rest);
    if (refusesTmpfile(flags)) {
        return -1;
    }
    int (*real_open)(const char*, int, ...);
    FIND(real_open, "open");
    return real_open(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE
                            ? (mode_t)va_arg(rest, unsigned int)
                            : 0;
    va_end(rest);
    if (refusesTmpfile(flags)) {
        return -1;
    }
    int (*real_openat)(int, const char*, int, ...);
    FIND(real_openat, "openat");
    return real_openat(folder, path, flags, mode);
}

int stat(const char* path, struct stat* info) {
    if (hidesProc(path)) {
        return -1;
    }
    int (*real_stat)(const char*, struct stat*);
    FIND(real_stat, "stat");
    return real_stat(path, info);
}
