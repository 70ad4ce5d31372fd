#pragma once

// The document: a font's names and metrics with its glyphs and kerning pairs. A default
// constructed project is a new project ("My Font", 1000 units per em, a fresh id).

#include <cstdint>
#include <string>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/core/model/kerning_pair.hpp"
#include "Quillmark/core/model/uuid.hpp"

namespace quillmark::core {

struct FontProject {
    Uuid id = Uuid::generate();
    std::string name = "My Font";
    std::string designer;
    std::string version = "1.0";
    std::string copyright;
    std::int64_t unitsPerEm = 1000;
    double ascender = 800;
    double descender = -200;
    double capHeight = 700;
    double xHeight = 500;
    double lineGap = 200;
    std::vector<Glyph> glyphs;
    std::vector<KerningPair> kerningPairs;
};

}  // namespace quillmark::core
