// The big-endian words that font tables hold: reading them back, and their bytes written most
// significant first.
#pragma once

#include <cstdint>
#include <string_view>

namespace inkpress {

inline std::uint16_t readU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

inline std::uint32_t readU32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

// Appends a 16-bit word's two bytes to a buffer of bytes or characters.
template <class Buffer>
void appendU16(Buffer& out, std::uint16_t v) {
    using Byte = typename Buffer::value_type;
    out.push_back(static_cast<Byte>(v >> 8));
    out.push_back(static_cast<Byte>(v));
}

inline void storeU16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 8);
    at[1] = static_cast<std::uint8_t>(v);
}

// A four-character tag (a table's, a file's signature) as the word it is stored as; a shorter
// tag is padded with spaces.
constexpr std::uint32_t tagValue(std::string_view tag) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(i < tag.size() ? tag[i] : ' ');
    return value;
}

}  // namespace inkpress
