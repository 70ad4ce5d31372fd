/*
 * Holds each fuzz input in one anonymous in-memory file, opened for the object's whole life and
 * reached through its /proc/self/fd path; a failure to create or write it aborts.
 */
#include "scratch_file.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

ScratchFile::ScratchFile() : fd_(memfd_create("fuzz-input", 0)) {
    if (fd_ < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

ScratchFile::~ScratchFile() {
    close(fd_);
}

const std::string& ScratchFile::hold(const std::uint8_t* data, std::size_t size) {
    // Truncating first drops the tail of a longer earlier input; an empty input leaves the file
    // empty.
    if (ftruncate(fd_, 0) != 0 ||
        (size > 0 && pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))) {
        std::perror("scratch file");
        std::abort();
    }
    return path_;
}
