#pragma once

// A 128-bit identifier: random version 4 when generated, written in the 36-character
// upper-case form, read in either case.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark::core {

class Uuid {
  public:
    // The nil UUID (all zero bits).
    Uuid() = default;
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A fresh random version 4 UUID.
    static Uuid generate();
    // Reads 8-4-4-4-12 hexadecimal digits joined by hyphens, either case; nothing else.
    static std::optional<Uuid> parse(std::string_view text);

    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"
    std::string toString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    bool isNil() const;

    auto operator<=>(const Uuid&) const = default;

  private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace quillmark::core

template <>
struct std::hash<quillmark::core::Uuid> {
    std::size_t operator()(const quillmark::core::Uuid& uuid) const noexcept;
};
