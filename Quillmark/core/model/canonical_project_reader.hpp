#pragma once

// Reads a project file of the form the writer gives it (each member once, in any order, no
// other members, no escapes in keys, points and rectangles of exactly two parts) in one pass over
// the text, without building a parsed tree. It declines anything else; the full reader then
// reads the text and reports what is wrong with it.

#include <string_view>

#include "Quillmark/core/model/font_project.hpp"

namespace quillmark::core {

// True when `bytes` was read into `into`, overwriting every field and reusing its room; false
// when the text is not of that form, and then `into` holds no usable project. The parser reads
// copies of the text, a glyph at a time where it can: `bytes` may change while they are read (a
// file's mapping), which makes the read fail at worst.
bool readCanonicalProject(std::string_view bytes, FontProject& into);

}  // namespace quillmark::core
