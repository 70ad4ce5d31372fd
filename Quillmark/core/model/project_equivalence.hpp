#pragma once

// Whether two projects would be saved as the same document: every text, id and count equal, and
// every number equal or apart by no more than the rounding that moving an outline there and
// back leaves behind.

#include "Quillmark/core/model/font_project.hpp"

namespace quillmark::core {

bool equivalentProjects(const FontProject& a, const FontProject& b);
bool equivalentGlyphs(const Glyph& a, const Glyph& b);

}  // namespace quillmark::core
