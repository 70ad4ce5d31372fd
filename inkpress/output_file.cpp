#include "inkpress/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& step, int error) {
    throw Failure("SaveError", "could not " + step + " " + path + ": " + std::strerror(error));
}

// The file to replace: a symbolic link stays a link and the file it points to is replaced, also
// when that file does not exist yet.
std::filesystem::path replacedFile(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as the kernel follows them
    std::filesystem::path target(path);
    std::error_code error;
    for (int links = 0; std::filesystem::is_symlink(target, error); ++links) {
        if (links == kMaxLinks) fail(path, "follow the links of", ELOOP);
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) fail(path, "follow the link", error.value());
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

}  // namespace

void writeFileAtomically(const std::string& path, const Bytes& data) {
    const std::filesystem::path target = replacedFile(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // A fixed-length name, so that a target name near the file system's limit still works.
    std::string pattern = (folder / ".inkpress-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) fail(path, "create a file beside", errno);
    const std::string temp(name.data());
    const auto abandon = [&](const std::string& step) {
        const int error = errno;
        close(fd);
        unlink(temp.c_str());
        fail(path, step, error);
    };

    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) abandon("set the permissions of");
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("write");
        }
        written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0) abandon("flush");
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        fail(path, "write", error);
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        fail(path, "replace", error);
    }
}

}  // namespace inkpress
