/*
 * Takes a non-blocking exclusive flock on a file for the object's lifetime, and records the
 * system's error text when the open or the lock fails.
 */
#include "Quillmark/platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillmark::platform {

FileLock::FileLock(const std::string& path, bool create) {
    // O_NOFOLLOW refuses a path whose last part is a symbolic link; O_CLOEXEC keeps the
    // descriptor, and so the lock, out of programs this process executes.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags, 0600);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        failure_ = std::strerror(errno);
        return;
    }
    int result = -1;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // errno is read before close, which may overwrite it.
        failure_ = std::strerror(errno);
        ::close(descriptor);
        return;
    }
    // Set only on success, so held() stays false on every failure path; closing it in the
    // destructor releases the lock.
    descriptor_ = descriptor;
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

}  // namespace quillmark::platform
