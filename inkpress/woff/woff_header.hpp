// The fixed layout of the two web font containers: each file's signature, the size of its header
// and, for WOFF, of a table directory entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "inkpress/bytes/big_endian.hpp"

namespace inkpress {

// WOFF: the header (signature .. privLength), then one entry per table (tag, offset, compLength,
// origLength, origChecksum).
inline constexpr std::uint32_t kWoffSignature = tagValue("wOFF");
inline constexpr std::size_t kWoffHeaderSize = 44;
inline constexpr std::size_t kWoffTableDirectoryEntrySize = 20;

// WOFF2: the header (signature .. privLength); its table directory entries vary in size.
inline constexpr std::uint32_t kWoff2Signature = tagValue("wOF2");
inline constexpr std::size_t kWoff2HeaderSize = 48;

}  // namespace inkpress
