// The project file that a command-line argument names: a path, taken against the working
// directory, or a local file's URL (file:///path, file://localhost/path), as file managers pass
// them. A name is the system's bytes throughout; it is never re-encoded.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::shell {

struct ProjectArgument {
    // The file's absolute path as bytes; empty when the argument names no local file.
    std::string path;
    // Why it names none: a URL of another host or scheme, or one that does not read.
    std::string refusal;
};

// workingDirectory is absolute; hostName is this machine's, which a URL may give for itself.
ProjectArgument readProjectArgument(std::string_view argument, std::string_view workingDirectory,
                                    std::string_view hostName);

}  // namespace quillmark::shell
