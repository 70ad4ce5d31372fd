// What this process holds of a file, as the system lists it: its descriptors of the file and its
// mappings of it, under the file's path (with " (deleted)" once the file is gone).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace quillmark::testing {

inline bool namesFile(const std::string& shown, const std::string& file) {
    return shown == file || shown == file + " (deleted)";
}

inline int descriptorsOf(const std::filesystem::path& file) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        count += !error && namesFile(target.string(), file.string());
    }
    return count;
}

inline int mappingsOf(const std::filesystem::path& file) {
    int count = 0;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // "address perms offset device inode      path": the path starts after the inode's
        // padding.
        const std::size_t at = line.find('/');
        count += at != std::string::npos && namesFile(line.substr(at), file.string());
    }
    return count;
}

}  // namespace quillmark::testing
