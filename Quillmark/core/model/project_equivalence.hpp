#pragma once

// Whether a glyph is as it was: every text and id equal, and every number equal or apart by no
// more than the rounding that moving an outline there and back leaves behind. A project's
// fingerprint says the same of a whole document and one seen earlier, without a copy of it:
// equal fingerprints are the same document (numbers to a millionth of a unit); a number just
// astride a millionth gives another fingerprint, which only ever says "changed".

#include <cstdint>

#include "Quillmark/core/model/font_project.hpp"

namespace quillmark::core {

bool equivalentGlyphs(const Glyph& a, const Glyph& b);
std::uint64_t projectFingerprint(const FontProject& project);

}  // namespace quillmark::core
