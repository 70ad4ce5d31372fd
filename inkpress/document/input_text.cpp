#include "inkpress/document/input_text.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

[[noreturn]] void readFailed(const std::string& path, int error) {
    throw Failure(FailureKind::Input, "cannot read " + path + ": " + std::strerror(error));
}

}  // namespace

void InputText::throwChanged() const {
    throw Failure(FailureKind::Input,
                  "cannot read " + path_ + ": the input changed while it was read");
}

void InputText::release(const char* begin, const char* end) {
    // A piece that ends just before begin may still be read up to the padding past its end.
    if (end - begin > static_cast<std::ptrdiff_t>(simdjson::SIMDJSON_PADDING))
        mapping_.release(begin + simdjson::SIMDJSON_PADDING, end);
}

void InputText::read(const std::string& path) {
    path_ = path;
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throw Failure(FailureKind::Input, "cannot open " + path + ": " + std::strerror(errno));
    if (mapping_.map(file.get(), simdjson::SIMDJSON_PADDING)) return;
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            readFailed(path, errno);
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    buffer_ = simdjson::padded_string(bytes);
}

}  // namespace inkpress
