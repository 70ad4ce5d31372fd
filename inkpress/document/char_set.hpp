// A set of byte values as a lookup table, for the loops that walk JSON text.
#pragma once

#include <array>
#include <string_view>

namespace inkpress {

using CharSet = std::array<bool, 256>;

constexpr CharSet charSet(std::string_view members) {
    CharSet set{};
    for (char c : members) set[static_cast<unsigned char>(c)] = true;
    return set;
}

}  // namespace inkpress
