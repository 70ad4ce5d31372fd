// WOFF2 through Google's woff2 encoder (Brotli), keeping the encoder's chatter off the user's
// error stream; a font of empty glyphs only is written with its tables untransformed.
#pragma once

#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress {

Bytes writeWoff2(const Bytes& sfnt);

}  // namespace inkpress
