// The options that the toolkit takes out of the program's command line once the application is
// made (-platform, -style, -display and the like), so that the line can be read before that.
#pragma once

#include <string>
#include <vector>

namespace quillmark::shell {

// The arguments (the program's name first) less the toolkit's options and their values, in
// either spelling (-style or --style, -style=NAME); everything after "--" is kept.
std::vector<std::string> withoutToolkitOptions(const std::vector<std::string>& arguments);

}  // namespace quillmark::shell
