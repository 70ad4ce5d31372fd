/*
 * Turns the font-wide values, the built glyphs, the character map and optional GPOS bytes into a
 * map from table tag to table bytes. fontRevisionFromVersion reads a version text into head's
 * 16.16 revision. buildFontTables writes glyf, loca and post format 2 for TrueType glyphs, and CFF
 * with post format 3 otherwise. It then adds head, hhea, hmtx, cmap, name and OS/2 from the same
 * inputs.
 */
#include "inkpress/font_tables.hpp"

#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "inkpress/cff/cff_table.hpp"
#include "inkpress/sfnt/head_table.hpp"
#include "inkpress/sfnt/hhea_table.hpp"
#include "inkpress/sfnt/maxp_table.hpp"
#include "inkpress/sfnt/os2_table.hpp"
#include "inkpress/sfnt/post_table.hpp"
#include "inkpress/truetype/glyf_loca.hpp"

namespace inkpress {

std::int32_t fontRevisionFromVersion(const std::string& version) {
    std::istringstream in(version);
    // The classic locale keeps '.' as the decimal point, whatever the global locale is.
    in.imbue(std::locale::classic());
    double v = 0;
    // Only the leading number counts, so "1.2 beta" reads as 1.2. Unreadable text, NaN, infinity,
    // a negative value, or one whose integer part overflows the signed 16 bits of a 16.16 value
    // all give 1.0.
    if (!(in >> v) || !std::isfinite(v) || v < 0 || v >= 32768) return 0x00010000;
    // Rounds to the nearest 1/65536: "1.2" gives lround(78643.2) = 78643, which is 0x13333.
    return static_cast<std::int32_t>(std::lround(v * 65536.0));
}

TableMap buildFontTables(const FontValues& font, const BuiltGlyphs& glyphs,
                         const CharacterMap& characters, const std::optional<Bytes>& gpos) {
    const int numGlyphs = static_cast<int>(glyphs.names.size());
    TableMap tables;
    HeadValues head;
    head.unitsPerEm = font.unitsPerEm;
    head.fontRevision = font.fontRevision;
    const PostValues post = defaultPostValues(font.unitsPerEm);

    // The TrueType branch takes head's box and loca format from the assembled outlines, and the
    // CFF branch takes the box from the metrics. So head can only be built after this branch.
    if (glyphs.trueType) {
        const truetype::GlyfLoca glyf = truetype::assembleGlyfLoca(glyphs.trueTypeGlyphs);
        head.box = {glyf.xMin, glyf.yMin, glyf.xMax, glyf.yMax};
        head.indexToLocFormat = glyf.indexToLocFormat;
        tables["glyf"] = glyf.glyf;
        tables["loca"] = glyf.loca;
        tables["maxp"] =
            buildMaxpTableTrueType(numGlyphs, {glyf.maxp.maxPoints, glyf.maxp.maxContours});
        tables["post"] = buildPostTableFormat2(post, glyphs.names);
    } else {
        head.box = fontBox(glyphs.metrics);
        tables["CFF "] =
            buildCffTable({font.postScriptName, glyphs.names, glyphs.charstrings, head.box});
        tables["maxp"] = buildMaxpTableCff(numGlyphs);
        tables["post"] = buildPostTableFormat3(post);
    }
    tables["head"] = buildHeadTable(head);
    tables["hhea"] = buildHheaTable(font.ascender, font.descender, glyphs.metrics);
    tables["hmtx"] = buildHmtxTable(glyphs.metrics);
    tables["cmap"] = buildCmapTable(characters);
    tables["name"] = buildNameTable(font.names);

    // OS/2 takes only the code points, in the character map's own iteration order.
    std::vector<char32_t> codePoints;
    codePoints.reserve(characters.size());
    for (const auto& entry : characters) codePoints.push_back(entry.first);
    Os2Values os2;
    os2.unitsPerEm = font.unitsPerEm;
    os2.ascender = font.ascender;
    os2.descender = font.descender;
    os2.xHeight = font.xHeight;
    os2.capHeight = font.capHeight;
    // A context of 2 covers the glyph-pair rules, which are the only positioning the kerning step
    // emits.
    os2.maxContext = gpos ? 2 : 0;
    tables["OS/2"] = buildOs2Table(os2, glyphs.metrics, codePoints);
    if (gpos) tables["GPOS"] = *gpos;
    return tables;
}

}  // namespace inkpress
