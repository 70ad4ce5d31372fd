#include "inkpress/document/input_text.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

InputText::~InputText() {
    watch_.stop();
    if (mapping_) ::munmap(mapping_, mappedSize_);
    if (mappedFile_ >= 0) ::close(mappedFile_);
}

void InputText::checkUnchanged(bool readFailed) const {
    bool changed = watch_.faulted();
    if (!changed && readFailed && mappedFile_ >= 0) {
        struct stat info {};
        changed =
            ::fstat(mappedFile_, &info) != 0 || static_cast<std::size_t>(info.st_size) != size_;
    }
    if (changed)
        throw Failure(FailureKind::Input,
                      "cannot read " + path_ + ": the input changed while it was read");
}

void InputText::release(const char* begin, const char* end) {
    if (!mapping_ || begin < mapping_ || end > mapping_ + size_) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // A piece that ends just before begin may still be read up to the padding past its end.
    const std::uintptr_t first =
        (reinterpret_cast<std::uintptr_t>(begin) + simdjson::SIMDJSON_PADDING + page - 1) / page *
        page;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) / page * page;
    // The range stays reserved, so no later mapping can take its place before the whole goes.
    if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

// The file's pages followed by zeroed pages that hold the padding.
bool InputText::map(int fd, std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (size == 0 || page == 0 || size > SIZE_MAX - simdjson::SIMDJSON_PADDING - page) return false;
    const std::size_t total = (size + simdjson::SIMDJSON_PADDING + page - 1) / page * page;
    void* base = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return false;
    if (::mmap(base, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
        ::munmap(base, total);
        return false;
    }
    if (!watch_.start(static_cast<char*>(base), total)) {
        ::munmap(base, total);
        return false;
    }
    mapping_ = static_cast<char*>(base);
    size_ = size;
    mappedSize_ = total;
    return true;
}

void InputText::read(const std::string& path) {
    path_ = path;
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throw Failure(FailureKind::Input, "cannot open " + path + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) &&
        map(file.get(), static_cast<std::size_t>(info.st_size))) {
        mappedFile_ = ::dup(file.get());
        return;
    }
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
