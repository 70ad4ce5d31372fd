// The CFF table (version 1): one font named by its PostScript name, a Top DICT with only the
// box, charset, CharStrings and an empty Private DICT, and a format 0 charset.
#pragma once

#include <string>
#include <vector>

#include "inkpress/bytes/byte_writer.hpp"
#include "inkpress/sfnt/glyph_metrics.hpp"

namespace inkpress {

struct CffFont {
    std::string postScriptName;
    std::vector<std::string> glyphNames;  // unique, glyph 0 first (".notdef")
    std::vector<Bytes> charstrings;       // one per glyph
    GlyphBox fontBox;
};

Bytes buildCffTable(const CffFont& font);

}  // namespace inkpress
