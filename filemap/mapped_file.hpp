// A regular file's bytes mapped read-only into memory, so that a reader takes them from the file
// cache instead of copying them into fresh memory, followed by zero bytes that a parser may read
// past the end. A file that shrinks or fails while it is mapped never ends the process: the rest
// of the mapping then reads as zeros, and changed() reports it. Another program can change the
// bytes between two reads of them, so a parser whose second pass trusts its first reads a copy.
// Held for one read only: while mapped, the file stays open.
#pragma once

#include <cstddef>
#include <string_view>

#include "filemap/mapping_watch.hpp"

namespace filemap {

class MappedFile {
  public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() { unmap(); }

    // Maps the regular file open at `fd` as it is now, with at least `padding` readable bytes
    // after it, in place of any mapping held before. False when it cannot be mapped (not a
    // regular file, empty, no address room, no watch left); nothing is held then, and the caller
    // reads the file instead. The mapping holds a descriptor of the file until unmap().
    bool map(int fd, std::size_t padding);
    // Lets go of the mapping and its descriptor.
    void unmap();

    bool mapped() const { return base_ != nullptr; }
    std::string_view text() const { return {base_, size_}; }
    // How many readable bytes follow text() (zeros, at least the padding asked for).
    std::size_t padding() const { return mappedSize_ - size_; }

    // Gives the whole pages inside [begin, end) of text() back to the system; a later read of
    // them takes the file's pages again. Does nothing outside text().
    void release(const char* begin, const char* end);

    // Whether the file changed while it was read: a fault on the mapping, and after a read that
    // failed on what it found also a size that differs from the mapped one, as a file cut inside
    // its last page reads as zeros without a fault.
    bool changed(bool readFailed) const;

    // Runs `read` over text(). When the file changed meanwhile (see changed()), throws what
    // `changedError` throws instead of what `read` gave; otherwise `read`'s own exception passes.
    template <typename Read, typename ChangedError>
    void readChecked(Read&& read, ChangedError&& changedError) const {
        try {
            read();
        } catch (...) {
            if (changed(true)) changedError();
            throw;
        }
        if (changed(false)) changedError();
    }

  private:
    char* base_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mappedSize_ = 0;
    int fd_ = -1;
    MappingWatch watch_;
};

}  // namespace filemap
