/*
 * Strips the toolkit's own command-line options from a copy of the arguments, so the rest can be
 * read before the application object exists. Each argument after the first loses one or two
 * leading dashes and is matched against three name lists. A bare flag is dropped alone, an option
 * that takes a value also drops the next argument, and a name that starts with a listed "name="
 * form is dropped as one argument. The first argument, anything shorter than two characters or not
 * starting with '-', and everything from "--" on are kept unchanged.
 */
#include "Quillmark/shell/toolkit_options.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillmark::shell {

namespace {

// The options of the application, the window system and its X11 plug-in, without their dashes.
constexpr std::array<std::string_view, 6> kFlags{"reverse", "widgetcount", "nograb",
                                                 "dograb",  "sync",        "testability"};
// Options whose value is the next argument; a match skips that argument as well.
constexpr std::array<std::string_view, 16> kWithValue{"platform",
                                                      "platformpluginpath",
                                                      "platformtheme",
                                                      "plugin",
                                                      "qwindowgeometry",
                                                      "qwindowicon",
                                                      "qwindowtitle",
                                                      "session",
                                                      "display",
                                                      "geometry",
                                                      "title",
                                                      "icon",
                                                      "name",
                                                      "visual",
                                                      "style",
                                                      "stylesheet"};
// Options whose value is joined to them by "=".
constexpr std::array<std::string_view, 3> kJoined{"style=", "stylesheet=", "qmljsdebugger="};

// Exact match only: "style=x" is not found here, but it is caught by the kJoined prefix test
// below.
bool contains(const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> withoutToolkitOptions(const std::vector<std::string>& arguments) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Index 0 is the program's name; "-" alone and plain positional arguments pass through.
        if (i == 0 || argument.size() < 2 || argument[0] != '-') {
            kept.push_back(argument);
            continue;
        }
        if (argument == "--") {
            // The "--" itself is copied too, since the range starts at i.
            kept.insert(kept.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.end());
            break;
        }
        std::string_view name(argument);
        // Either spelling gives the same name: "--style" and "-style" both become "style". A third
        // dash stays, so "---style" matches no list and is kept.
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        if (contains(kFlags, name)) continue;
        if (contains(kWithValue, name)) {
            // If the option is the last argument, i reaches the end and the loop stops, so a
            // missing value raises no error.
            ++i;  // its value, when there is one
            continue;
        }
        // Only the joined forms in kJoined are matched this way: "-style=Fusion" is dropped, while
        // "-platform=xcb" matches no list and is kept.
        if (std::any_of(kJoined.begin(), kJoined.end(),
                        [name](std::string_view joined) { return name.starts_with(joined); })) {
            continue;
        }
        // Unknown dashed options stay for the program's own parser.
        kept.push_back(argument);
    }
    return kept;
}

}  // namespace quillmark::shell
