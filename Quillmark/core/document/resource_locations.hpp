// Where the application's bundled files are looked for: the installed resource folder, the
// running executable (for <exe>/../Resources) and the source tree's Resources/ of a build tree.
#pragma once

#include <filesystem>
#include <optional>

namespace quillmark::core {

struct ResourceLocations {
    // <prefix>/share/quillmark when installed; absent when there is none.
    std::optional<std::filesystem::path> resourceFolder;
    // The running program; its folder's parent holds "Resources" in a relocatable layout.
    std::optional<std::filesystem::path> executablePath;
    // The repository's Resources/ folder, known to a build-tree program only.
    std::optional<std::filesystem::path> developmentResourceFolder;

    // The places of the running program: /proc/self/exe, <exe>/../share/quillmark when that folder
    // exists, and the build tree's Resources/ when this build knows it.
    static ResourceLocations forRunningExecutable();

    // The first existing regular file named `fileName` in: the resource folder, <exe>/../Resources,
    // the development resource folder.
    std::optional<std::filesystem::path> find(const std::filesystem::path& fileName) const;
};

}  // namespace quillmark::core
