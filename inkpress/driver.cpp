#include "inkpress/driver.hpp"

namespace inkpress {

int runDriver(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    if (args.size() < 2) {
        out << "Usage: inkpress <input.json> <output.otf|ttf|woff|woff2>\n"
            << "Format is determined from file extension\n";
        return 1;
    }
    return 1;
}

}  // namespace inkpress
