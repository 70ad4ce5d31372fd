#include "fileread/opened_file.hpp"

#include <fcntl.h>

#include <cerrno>
#include <ctime>

#include "fileread/read_error.hpp"

namespace fileread {
namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

OpenedFile::OpenedFile(const std::string& path, OpenOptions options) {
    // Without O_NONBLOCK, opening a pipe that has no writer waits for one.
    const int flags = O_RDONLY | O_CLOEXEC | (options.regularFileOnly ? O_NONBLOCK : 0);
    fd_.reset(::open(path.c_str(), flags));
    if (!fd_.valid()) throw ReadError(ReadFailure::open, errno);
    ::clock_gettime(CLOCK_REALTIME, &lookedAt_);
    if (::fstat(fd_.get(), &opened_) != 0) throw ReadError(ReadFailure::read, errno);
    if (S_ISDIR(opened_.st_mode)) throw ReadError(ReadFailure::read, EISDIR);
    if (options.regularFileOnly && !S_ISREG(opened_.st_mode)) {
        throw ReadError(ReadFailure::notRegularFile);
    }
    // A regular file's reads never wait, whatever the file: a file of /proc that has nothing to
    // give yet fails at once. A pipe, read only without the rule, waits for its bytes.
    if (S_ISREG(opened_.st_mode) && !options.regularFileOnly) {
        const int status = ::fcntl(fd_.get(), F_GETFL);
        if (status < 0 || ::fcntl(fd_.get(), F_SETFL, status | O_NONBLOCK) != 0) {
            throw ReadError(ReadFailure::open, errno);
        }
    }
}

void OpenedFile::checkUnchanged() const {
    if (!regular()) return;
    struct stat now {};
    if (::fstat(fd_.get(), &now) != 0 || now.st_dev != opened_.st_dev ||
        now.st_ino != opened_.st_ino || now.st_size != opened_.st_size ||
        !sameTime(now.st_mtim, opened_.st_mtim) || !sameTime(now.st_ctim, opened_.st_ctim)) {
        throw ReadError(ReadFailure::changed);
    }
}

}  // namespace fileread
