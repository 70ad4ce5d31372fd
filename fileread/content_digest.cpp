/*
 * Folds bytes into four 64-bit lanes one 32-byte stripe at a time, holding any tail shorter than a
 * stripe in pending_ until more bytes come, so pieces of any sizes give the digest of the bytes
 * joined. value() mixes the lanes, the byte count and the pending tail without changing the state,
 * so it can be asked at any point and adding more afterwards goes on as before.
 */
#include "fileread/content_digest.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace fileread {
namespace {

constexpr std::uint64_t multiplier = 0x9E3779B185EBCA87u;
constexpr std::uint64_t mixer = 0xC2B2AE3D27D4EB4Fu;

// memcpy reads eight bytes that need not be aligned for a 64-bit load; the value takes the
// machine's byte order.
std::uint64_t word(const unsigned char* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::uint64_t round(std::uint64_t lane, std::uint64_t value) {
    return std::rotl(lane + value * mixer, 31) * multiplier;
}

std::uint64_t avalanche(std::uint64_t value) {
    value ^= value >> 33;
    value *= mixer;
    value ^= value >> 29;
    value *= multiplier;
    return value ^ (value >> 32);
}

}  // namespace

void ContentDigest::add(const char* bytes, std::size_t count) {
    const auto* from = reinterpret_cast<const unsigned char*>(bytes);
    size_ += count;
    // A partial stripe from earlier calls is filled first, so stripes fall on the same offsets
    // whatever the piece sizes: with 20 pending and 50 given, 12 complete it, one whole stripe of
    // 32 follows, and 6 stay pending.
    if (pendingSize_ > 0) {
        const std::size_t taken = std::min(count, stripe - pendingSize_);
        std::memcpy(pending_ + pendingSize_, from, taken);
        pendingSize_ += taken;
        from += taken;
        count -= taken;
        // Returning here matters: going on would reset pendingSize_ to zero and lose the bytes
        // just gathered.
        if (pendingSize_ < stripe) return;
        addStripes(pending_, stripe);
        pendingSize_ = 0;
    }
    const std::size_t whole = count / stripe * stripe;
    addStripes(from, whole);
    std::memcpy(pending_, from + whole, count - whole);
    pendingSize_ = count - whole;
}

void ContentDigest::addStripes(const unsigned char* bytes, std::size_t count) {
    std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    for (const unsigned char* end = bytes + count; bytes < end; bytes += stripe) {
        a = round(a, word(bytes));
        b = round(b, word(bytes + 8));
        c = round(c, word(bytes + 16));
        d = round(d, word(bytes + 24));
    }
    lanes_[0] = a;
    lanes_[1] = b;
    lanes_[2] = c;
    lanes_[3] = d;
}

std::uint64_t ContentDigest::value() const {
    std::uint64_t value = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) +
                          std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) value = (value ^ round(0, lane)) * multiplier + mixer;
    // Adding the count makes the digest depend on the length as well as on the bytes.
    value += size_;
    // The bytes after the last whole stripe, eight at a time and then one by one.
    std::size_t at = 0;
    for (; at + 8 <= pendingSize_; at += 8) {
        value = std::rotl(value ^ round(0, word(pending_ + at)), 27) * multiplier + mixer;
    }
    for (; at < pendingSize_; ++at)
        value = std::rotl(value ^ (pending_[at] * multiplier), 11) * mixer;
    return avalanche(value);
}

}  // namespace fileread
