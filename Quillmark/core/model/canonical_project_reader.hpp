#pragma once

// Reads a project file of the form the writer gives it (each member once, in any order, no
// other members, no escapes in keys, points and rectangles of exactly two parts) in one pass over
// the text, without building a parsed tree. It declines anything else; the full reader then
// reads the text and reports what is wrong with it.

#include <cstddef>
#include <string_view>

#include "Quillmark/core/model/font_project.hpp"

namespace quillmark::core {

// Bytes that must be readable after the text passed to readCanonicalProject.
std::size_t canonicalReadPadding();

// True when `bytes` (followed by canonicalReadPadding() readable bytes) was read into `into`,
// overwriting every field and reusing its room; false when the text is not of that form, and
// then `into` holds no usable project.
bool readCanonicalProject(std::string_view bytes, FontProject& into);

}  // namespace quillmark::core
