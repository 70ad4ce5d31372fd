// Big-endian byte buffer for building font tables.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "inkpress/bytes/big_endian.hpp"

namespace inkpress {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
  public:
    // Room for the expected size, so that a large table is not regrown as it is written.
    void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    // Empties the buffer and keeps its room.
    void clear() { bytes_.clear(); }
    void u8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v) { appendU16(bytes_, static_cast<std::uint16_t>(v)); }
    void i16(std::int32_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u24(std::uint32_t v) {
        u8(v >> 16);
        u16(v);
    }
    void u32(std::uint32_t v) {
        u16(v >> 16);
        u16(v);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void i64(std::int64_t v) {
        u32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
        u32(static_cast<std::uint32_t>(v));
    }
    void tag(std::string_view t) { u32(tagValue(t)); }
    void append(const Bytes& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void append(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    void padTo4() {
        while (bytes_.size() % 4) bytes_.push_back(0);
    }
    void patchU16(std::size_t at, std::uint32_t v) {
        storeU16(&bytes_[at], static_cast<std::uint16_t>(v));
    }
    void patchU32(std::size_t at, std::uint32_t v) {
        patchU16(at, v >> 16);
        patchU16(at + 2, v);
    }

    std::size_t size() const { return bytes_.size(); }
    const Bytes& bytes() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }

  private:
    Bytes bytes_;
};

}  // namespace inkpress
