// WOFF 1.0: the tables of an sfnt file, each compressed with zlib when that makes it smaller.
#pragma once

#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress {

// sfnt: a complete font file as writeSfnt makes it.
Bytes writeWoff(const Bytes& sfnt);

}  // namespace inkpress
