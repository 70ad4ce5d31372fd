/*
 * Turns a loaded font document into a font file. checkFont validates the glyphs and values with
 * the format's outline compiler, and the kerning pairs are consumed one by one into a GPOS table.
 * The glyph forms are then gathered in glyph order, the sfnt tables are built and checked against
 * the size limits, and the file is wrapped as WOFF or WOFF2 when asked and passed to a save
 * callback. Names altered to fit the file are gathered as MendedName records and printed on err
 * only once saving has succeeded. within wraps each stage so that a failure without a place gets
 * the stage's name.
 */
#include "inkpress/font_builder.hpp"

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "inkpress/cff/charstring_builder.hpp"
#include "inkpress/checked_font.hpp"
#include "inkpress/document/json_values.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/font_tables.hpp"
#include "inkpress/kerning/kerning_setup.hpp"
#include "inkpress/output_file.hpp"
#include "inkpress/sfnt/font_names.hpp"
#include "inkpress/sfnt/font_size_limits.hpp"
#include "inkpress/text/unicode_text.hpp"
#include "inkpress/truetype/glyph_build_error.hpp"
#include "inkpress/woff/woff2_writer.hpp"
#include "inkpress/woff/woff_writer.hpp"

namespace inkpress {
namespace {

// The padding glyph added when a CFF font would otherwise hold only one glyph.
constexpr const char* kPaddingGlyph = ".null";

// The pair at an index, read from its input; its failure names the pair.
kerning::KerningPairInput kerningPair(const PairInput& pair, std::size_t index) {
    try {
        // The kind is checked first, so a pair that is not an object fails as such before any of
        // its fields is read.
        checkObject(pair.kind, "a kerning pair");
        return {readOptionalTextView(pair.leftGlyph, "leftGlyph"),
                readOptionalTextView(pair.rightGlyph, "rightGlyph"),
                readNumber(pair.value, "value", 0)};
    } catch (Failure& failure) {
        // A failure that already names its own place keeps it; only one without a place is given
        // the pair's index.
        if (failure.where().empty()) failure.setWhere("kerning pair " + std::to_string(index));
        throw;
    }
}

// The glyphs in glyph order with their written names and final metrics: TrueType takes the
// left side bearing from the outline whenever it has a minimum x. The glyph forms move over; a
// name that stands twice in the order gets a copy of its first one.
BuiltGlyphs collectGlyphs(bool trueType, CheckedFont& font, std::vector<MendedName>& mended) {
    BuiltGlyphs glyphs;
    glyphs.trueType = trueType;
    glyphs.names = writtenGlyphNames(font.glyphOrder, mended);
    const std::size_t count = font.glyphOrder.size();
    if (trueType)
        glyphs.trueTypeGlyphs.reserve(count);
    else
        glyphs.charstrings.reserve(count);
    glyphs.metrics.reserve(count);
    std::unordered_map<std::string_view, std::size_t> firstPlace;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = font.glyphOrder[i];
        // emplace keeps the first index of a name. For the order a, b, a, the third slot finds a
        // at 0 and copies the metrics and form already pushed for it; the copy comes from the
        // vectors because the original forms were moved out of font.glyphs.
        const auto [place, first] = firstPlace.emplace(name, i);
        if (!first) {
            glyphs.metrics.push_back(glyphs.metrics[place->second]);
            if (trueType)
                glyphs.trueTypeGlyphs.push_back(glyphs.trueTypeGlyphs[place->second]);
            else
                glyphs.charstrings.push_back(glyphs.charstrings[place->second]);
            continue;
        }
        // at throws std::out_of_range for a name in the order that has no checked glyph.
        CheckedGlyph& g = font.glyphs.at(name);
        GlyphMetrics m{g.advanceWidth, g.leftSideBearing, false, {}};
        if (trueType) {
            truetype::Glyph& glyph = g.form.trueType;
            // An outline without a minimum x keeps the document's left side bearing; the box is
            // the glyph's own bounds.
            if (auto minX = glyph.minX()) m.leftSideBearing = *minX;
            m.hasInk = !glyph.empty();
            m.box = {glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax};
            // The move empties the form held in font.glyphs, so the tables are built from these
            // vectors alone.
            glyphs.trueTypeGlyphs.push_back(std::move(glyph));
        } else {
            // In CFF, the ink flag and the box come from the charstring build, not from the
            // document.
            m.hasInk = g.form.cff.hasInk;
            m.box = g.form.cff.box;
            glyphs.charstrings.push_back(std::move(g.form.cff.bytes));
        }
        glyphs.metrics.push_back(m);
    }
    return glyphs;
}

// Code points to glyph indices; a name stands for its first place in the glyph order.
CharacterMap characterMap(const CheckedFont& font) {
    std::unordered_map<std::string, std::uint16_t> firstIndex;
    for (std::size_t i = 0; i < font.glyphOrder.size(); ++i)
        firstIndex.emplace(font.glyphOrder[i], static_cast<std::uint16_t>(i));
    CharacterMap characters;
    // at throws for a mapped name that is absent from the glyph order.
    for (const auto& [cp, name] : font.characterNames) characters[cp] = firstIndex.at(name);
    return characters;
}

bool mapsHebrew(const CheckedFont& font) {
    for (const auto& entry : font.characterNames)
        if (isHebrewScript(entry.first)) return true;
    return false;
}

void printMended(std::ostream& err, const MendedName& m) {
    err << "  Mended " << m.what << " for the font file: " << quotedLiteral(m.before) << " -> "
        << quotedLiteral(m.after) << "\n";
}

}  // namespace

OutlineCompiler outlineCompiler(FontFormat format) {
    if (hasTrueTypeOutlines(format))
        return [](const Outline& outline, GlyphForm& form) {
            try {
                form.trueType = truetype::buildGlyph(outline);
            } catch (const truetype::GlyphBuildError& e) {
                throw Failure(FailureKind::GlyphData, e.what());
            }
        };
    return [](const Outline& outline, GlyphForm& form) { form.cff = buildCharstring(outline); };
}

void createFont(FontDocument& document, const std::string& outputPath, FontFormat format,
                std::ostream& out, std::ostream& err) {
    buildFont(
        document, outputPath, format,
        [&](const Bytes& file) { writeFileAtomically(outputPath, file); }, out, err);
}

void buildFont(FontDocument& document, const std::string& outputPath, FontFormat format,
               const std::function<void(const Bytes&)>& save, std::ostream& out,
               std::ostream& err) {
    const bool trueType = hasTrueTypeOutlines(format);
    out << "Format: " << formatName(format)
        << " (TrueType outlines: " << (trueType ? "True" : "False") << ")\n";

    const OutlineCompiler compile = outlineCompiler(format);
    CheckedFont font = checkFont(document, compile, out, err);

    std::optional<Bytes> gpos;
    std::deque<PairInput>* pairs =
        within("reading \"kerningPairs\"", [&] { return document.kerningPairs(); });
    // takePair always reads the front of the queue and pops it, so the pairs must be taken in
    // order; index serves only to name a failure. The count is read before any pair is taken,
    // because the queue shrinks as the kerning step consumes it.
    if (pairs && !pairs->empty()) {
        // Each pair's input goes as the step takes it; its names stay in the document's texts.
        const auto takePair = [&](std::size_t index) {
            const kerning::KerningPairInput pair = kerningPair(pairs->front(), index);
            pairs->pop_front();
            return pair;
        };
        gpos = kerning::setupKerning(out, err, pairs->size(), takePair, font.glyphOrder,
                                     font.finalNames, mapsHebrew(font));
    }

    std::vector<MendedName> mended;
    // The sanitizer rejects a CFF font of a single glyph; an empty, unmapped glyph follows.
    if (!trueType && font.glyphOrder.size() == 1) {
        font.glyphOrder.push_back(kPaddingGlyph);
        CheckedGlyph padding;
        // The padding glyph's form is compiled from an empty outline.
        compile({}, padding.form);
        font.glyphs[kPaddingGlyph] = std::move(padding);
        err << "  Added the empty glyph '" << kPaddingGlyph
            << "': a CFF font needs at least two glyphs\n";
    }
    TableMap tables = within("building the font tables", [&] {
        // The glyphs are collected inside the step, so their failures are reported as "building
        // the font tables".
        const BuiltGlyphs glyphs = collectGlyphs(trueType, font, mended);
        return buildFontTables(font.values, glyphs, characterMap(font), gpos);
    });

    const FontValues& values = font.values;
    // The PostScript name mend goes to the front of the report.
    if (font.partPostScriptName != values.postScriptName)
        mended.insert(mended.begin(),
                      {"PostScript name", font.partPostScriptName, values.postScriptName});
    // The tables are already built at this point, so these records only report the Mac Roman form
    // beside the original text.
    for (const auto& [id, text] : values.names)
        if (!macRomanCanEncode(text))
            mended.push_back({"Mac Roman name " + std::to_string(id), text, mendForMacRoman(text)});

    within("saving " + outputPath, [&] {
        std::map<std::string, std::size_t> tableSizes;
        for (const auto& [tag, data] : tables) tableSizes[tag] = data.size();
        // The size limits depend on the format and are checked before any bytes are written.
        checkFontSizeLimits(tableSizes, format);
        Bytes file = writeSfnt(trueType ? kSfntVersionTrueType : kSfntVersionCff, tables);
        // WOFF and WOFF2 each wrap the finished sfnt file.
        if (format == FontFormat::Woff) file = writeWoff(file);
        if (format == FontFormat::Woff2) file = writeWoff2(file);
        save(file);
    });
    // A failed save throws before this loop, so its mends are never printed.
    for (const MendedName& m : mended) printMended(err, m);
    out << "Font generated successfully: " << outputPath << " (format: " << formatName(format)
        << ")\n";
}

}  // namespace inkpress
