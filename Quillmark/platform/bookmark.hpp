#pragma once

#include <optional>
#include <string>

#include "Quillmark/platform/byte_array.hpp"

namespace quillmark::platform {

// A persistent reference to a file: its absolute path as the system's bytes (UTF-8 or not). Never
// stale.
struct ResolvedBookmark {
    std::string path;
    bool isStale = false;
};

// A bookmark for an existing file (a relative path is made absolute); nullopt when no file is
// there or the path cannot be represented.
std::optional<ByteArray> makeBookmark(const std::string& path);

// The file a bookmark refers to; nullopt when the bytes are not an absolute path or no file exists
// there any more.
std::optional<ResolvedBookmark> resolveBookmark(const ByteArray& bookmark);

}  // namespace quillmark::platform
