// Writes the font file so that the output path only ever holds a complete font: the bytes go to
// a temporary file beside it, which replaces the path once written and flushed. An output path
// that is a symbolic link is written through: the link stays and its target is replaced.
#pragma once

#include <string>

#include "inkpress/sfnt/byte_writer.hpp"

namespace inkpress {

void writeFileAtomically(const std::string& path, const Bytes& data);

}  // namespace inkpress
