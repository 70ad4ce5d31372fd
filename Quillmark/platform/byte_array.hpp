#pragma once

#include <string>

namespace quillmark::platform {

// An opaque run of bytes (a stored setting value, a bookmark); std::string holds any byte.
using ByteArray = std::string;

}  // namespace quillmark::platform
