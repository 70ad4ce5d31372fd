// The inkpress run: command line in, font file out, progress on the two streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace inkpress {

// "otf", "ttf", "woff" or "woff2" from the last path component's extension (any letter case;
// leading dots do not start one); anything else gives "otf".
std::string getFormatFromPath(const std::string& path);

// Runs one generation with the given arguments (without the program name); returns the exit
// status: 0 when the font file was written, 1 otherwise (with a failure trace on err).
int runDriver(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace inkpress
