// The inkpress run: command line in, font file out, progress on the two streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace inkpress {

// Runs one generation with the given arguments (without the program name); returns the exit status.
int runDriver(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace inkpress
