// A 64-bit digest of bytes taken in order, in pieces of any size, to tell whether a file read
// twice gave the same bytes both times. Fast rather than secure: it tells versions of a file
// apart, not bytes made to collide.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fileread {

class ContentDigest {
  public:
    // Takes `count` bytes after those taken before.
    void add(const char* bytes, std::size_t count);
    // The digest of all the bytes taken.
    std::uint64_t value() const;
    // How many bytes were taken.
    std::uint64_t size() const { return size_; }

  private:
    static constexpr std::size_t stripe = 32;  // four lanes of eight bytes
    void addStripes(const unsigned char* bytes, std::size_t count);

    std::uint64_t lanes_[4] = {0x9E3779B97F4A7C15u, 0xBF58476D1CE4E5B9u, 0x94D049BB133111EBu,
                               0xD6E8FEB86659FD93u};
    unsigned char pending_[stripe] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t size_ = 0;
};

}  // namespace fileread
