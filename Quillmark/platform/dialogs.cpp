/*
 * Puts a save panel's required extension on a typed name: it keeps an extension that is already
 * there, swaps a replaceable one, or appends it.
 */
#include "Quillmark/platform/dialogs.hpp"

#include <algorithm>

namespace quillmark::platform {

namespace {

bool endsWithExtension(const std::string& name, const std::string& extension) {
    std::string suffix = "." + extension;
    // The name must be longer than the suffix, so a bare ".otf" does not count as ending in "otf";
    // it gets "otf" appended and becomes ".otf.otf".
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string withExtension(const std::string& name, const std::string& extension,
                          const std::vector<std::string>& replaceable) {
    if (extension.empty() || endsWithExtension(name, extension)) return name;
    for (const std::string& other : replaceable) {
        if (!other.empty() && endsWithExtension(name, other)) {
            // Example: "font.svg" with "otf" and replaceable {"svg"} keeps "font." and gives
            // "font.otf".
            return name.substr(0, name.size() - other.size()) + extension;
        }
    }
    return name + "." + extension;
}

}  // namespace quillmark::platform
