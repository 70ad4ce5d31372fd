#pragma once

// The full project file reader: parses the whole text into a tree first, so that every input
// gets the exact result or error that decodeProject promises.

#include <cstddef>
#include <string_view>

#include "Quillmark/core/model/font_project.hpp"

namespace quillmark::core {

// As decodeProject (project_file.hpp): with fileread::padding of `spareCapacity` the parser
// reads `bytes` in place, otherwise a copy of them. Throws ProjectFileError.
void readProjectTree(std::string_view bytes, std::size_t spareCapacity, FontProject& into);

}  // namespace quillmark::core
