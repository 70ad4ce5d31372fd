// The font-data document checked and renamed, ready to be assembled: the font-wide values and
// the glyphs under their final names with their compiled forms and the characters they map.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "inkpress/document/font_document.hpp"
#include "inkpress/font_tables.hpp"

namespace inkpress {

struct CheckedGlyph {
    int advanceWidth = 0;
    int leftSideBearing = 0;
    GlyphForm form;
};

struct CheckedFont {
    FontValues values;
    std::string partPostScriptName;       // the name without spaces, before any mending
    std::vector<std::string> glyphOrder;  // final names, .notdef first
    // By final name; a name given twice stands for the later glyph.
    std::unordered_map<std::string, CheckedGlyph> glyphs;
    std::map<char32_t, std::string> characterNames;
    std::map<std::string, std::string> finalNames;  // by the document's glyph name
};

// Checks the font's values and every glyph in the document's order, printing the renaming and
// normalising lines; a document without a .notdef gets the built-in one. The glyphs' inputs are
// let go. Throws the first Failure, naming the glyph where it arose.
CheckedFont checkFont(FontDocument& document, const OutlineCompiler& compile, std::ostream& out,
                      std::ostream& err);

}  // namespace inkpress
