// The inkpress run: command line in, font file out, progress on the two streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "inkpress/font_format.hpp"

namespace inkpress {

// The format from the last path component's extension, .otf, .ttf, .woff or .woff2 (any letter
// case; leading dots do not start one); anything else gives OTF.
FontFormat getFormatFromPath(const std::string& path);

// Runs one generation with the given arguments (without the program name); returns the exit
// status: 0 when the font file was written, 1 otherwise (with a failure trace on err).
int runDriver(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace inkpress
