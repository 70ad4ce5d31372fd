/*
 * Implements bookmarks as plain absolute-path bytes: making one resolves a relative path against
 * the working directory and requires a file there, resolving one only checks that an absolute path
 * still exists, and the result is never marked stale.
 */
#include "Quillmark/platform/bookmark.hpp"

#include <filesystem>
#include <system_error>

namespace quillmark::platform {

namespace {

// A name is the system's bytes, whatever their encoding.
bool isUsablePath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

bool existsAt(const std::filesystem::path& path) {
    std::error_code error;
    // A failed check counts as absent instead of throwing.
    return std::filesystem::exists(path, error) && !error;
}

}  // namespace

std::optional<ByteArray> makeBookmark(const std::string& path) {
    if (!isUsablePath(path)) return std::nullopt;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error || !existsAt(absolute)) return std::nullopt;
    return absolute.string();
}

std::optional<ResolvedBookmark> resolveBookmark(const ByteArray& bookmark) {
    if (!isUsablePath(bookmark) || bookmark.front() != '/') return std::nullopt;
    if (!existsAt(bookmark)) return std::nullopt;
    return ResolvedBookmark{bookmark, false};
}

}  // namespace quillmark::platform
