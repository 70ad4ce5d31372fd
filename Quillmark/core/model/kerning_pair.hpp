#pragma once

// A kerning adjustment between two glyphs, referred to by glyph name.

#include <string>

#include "Quillmark/core/model/uuid.hpp"

namespace quillmark::core {

struct KerningPair {
    Uuid id = Uuid::generate();
    std::string leftGlyph;   // name of the left glyph
    std::string rightGlyph;  // name of the right glyph
    double value = 0;        // font units; negative brings the glyphs closer

    bool operator==(const KerningPair&) const = default;
};

}  // namespace quillmark::core
