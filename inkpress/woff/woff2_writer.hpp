// WOFF2 through Google's woff2 encoder (Brotli), keeping the encoder's chatter off the user's
// error stream.
#pragma once

#include "inkpress/sfnt/byte_writer.hpp"

namespace inkpress {

Bytes writeWoff2(const Bytes& sfnt);

}  // namespace inkpress
