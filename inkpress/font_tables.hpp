// Lays out every table of one font from the built glyphs, metrics, names and kerning.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inkpress/sfnt/cmap_table.hpp"
#include "inkpress/sfnt/glyph_metrics.hpp"
#include "inkpress/sfnt/name_table.hpp"
#include "inkpress/sfnt/sfnt_writer.hpp"
#include "inkpress/truetype/glyph_builder.hpp"

namespace inkpress {

struct FontValues {
    int unitsPerEm = 1000;
    int ascender = 800;
    int descender = -200;
    int capHeight = 700;
    int xHeight = 500;
    std::int32_t fontRevision = 0x00010000;
    std::string postScriptName;
    NameRecords names;
};

struct BuiltGlyphs {
    bool trueType = false;
    std::vector<std::string> names;               // as written in post and CFF, unique
    GlyphMetricsList metrics;                     // final metrics, in glyph order
    std::vector<truetype::Glyph> trueTypeGlyphs;  // TrueType: one per glyph
    std::vector<Bytes> charstrings;               // CFF: one per glyph
};

TableMap buildFontTables(const FontValues& font, const BuiltGlyphs& glyphs,
                         const CharacterMap& characters, const std::optional<Bytes>& gpos);

// fontRevision from a version text such as "1.2": its leading number, else 1.0.
std::int32_t fontRevisionFromVersion(const std::string& version);

}  // namespace inkpress
