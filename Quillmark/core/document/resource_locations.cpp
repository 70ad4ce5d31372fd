/*
 * Gathers the places where the application's bundled files may lie and finds the first existing
 * file among them. Filesystem checks use error-code overloads, so a path that is missing or cannot
 * be checked counts as absent rather than throwing.
 */
#include "Quillmark/core/document/resource_locations.hpp"

#include <system_error>
#include <vector>

namespace quillmark::core {

namespace {

// The error is discarded: any failure reads as "not a regular file".
bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool isDirectory(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

ResourceLocations ResourceLocations::forRunningExecutable() {
    ResourceLocations locations;
    std::error_code error;
    // On failure or an empty link, neither executablePath nor resourceFolder is set.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !executable.empty()) {
        locations.executablePath = executable;
        // E.g. /usr/bin/quillmark gives /usr/share/quillmark.
        const auto installed = executable.parent_path().parent_path() / "share" / "quillmark";
        if (isDirectory(installed)) {
            locations.resourceFolder = installed;
        }
    }
#ifdef QUILLMARK_SOURCE_RESOURCES
    // The built-in path is used only if it still exists as a directory when the program runs.
    if (isDirectory(QUILLMARK_SOURCE_RESOURCES)) {
        locations.developmentResourceFolder = std::filesystem::path(QUILLMARK_SOURCE_RESOURCES);
    }
#endif
    return locations;
}

std::optional<std::filesystem::path> ResourceLocations::find(
    const std::filesystem::path& fileName) const {
    // The candidate order is the search precedence, and the first regular file wins.
    std::vector<std::filesystem::path> candidates;
    if (resourceFolder) {
        candidates.push_back(*resourceFolder / fileName);
    }
    if (executablePath) {
        candidates.push_back(executablePath->parent_path().parent_path() / "Resources" / fileName);
    }
    if (developmentResourceFolder) {
        candidates.push_back(*developmentResourceFolder / fileName);
    }
    for (const auto& candidate : candidates) {
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace quillmark::core
