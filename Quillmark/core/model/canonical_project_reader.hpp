#pragma once

// Reads a project file of the form the writer gives it (each member once, in any order, no
// other members, no escapes in keys, points and rectangles of exactly two parts) in one pass over
// the text, without building a parsed tree. It declines anything else; the full reader then
// reads the text and reports what is wrong with it.

#include <cstddef>
#include <string_view>

#include "Quillmark/core/model/font_project.hpp"
#include "Quillmark/core/model/project_file_window.hpp"

namespace quillmark::core {

// True when `bytes` was read into `into`, overwriting every field and reusing its room; false
// when the text is not of that form, and then `into` holds no usable project. With
// ProjectFileWindow::padding of `spareCapacity` (readable bytes after `bytes`, whatever they hold)
// the parser reads the text in place, otherwise copies of it; `bytes` must stay as they are
// meanwhile.
bool readCanonicalProject(std::string_view bytes, std::size_t spareCapacity, FontProject& into);
// The same for a text in the writer's layout shown by `text` from its start (a file read on as
// it goes), read a glyph at a time in place; false for any other text, which is then to be read
// whole, and when reading the file failed (text.failed()).
bool readCanonicalProject(ProjectFileWindow& text, FontProject& into);

}  // namespace quillmark::core
