// Writes the font file so that the output path only ever holds a complete font, through the
// shared atomic save (filesave/): the bytes go to a temporary file in the target's folder, which
// replaces the target once written and flushed. An output path that is a symbolic link is
// written through: the link stays and its target is replaced.
#pragma once

#include <string>

#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress {

void writeFileAtomically(const std::string& path, const Bytes& data);

}  // namespace inkpress
