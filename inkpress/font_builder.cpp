#include "inkpress/font_builder.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "inkpress/cff/charstring_builder.hpp"
#include "inkpress/document/glyph_name.hpp"
#include "inkpress/document/path_drawing.hpp"
#include "inkpress/document/unicode_text.hpp"
#include "inkpress/document/utf8.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/font_tables.hpp"
#include "inkpress/kerning/kerning_setup.hpp"
#include "inkpress/output_file.hpp"
#include "inkpress/sfnt/font_names.hpp"
#include "inkpress/sfnt/font_size_limits.hpp"
#include "inkpress/sfnt/name_table.hpp"
#include "inkpress/truetype/glyph_build_error.hpp"
#include "inkpress/woff/woff2_writer.hpp"
#include "inkpress/woff/woff_writer.hpp"

namespace inkpress {
namespace {

constexpr std::size_t kMaxGlyphs = 65535;
constexpr const char* kPaddingGlyph = ".null";

// Runs one phase of the build, naming it as the place where a failure arose.
template <typename F>
auto within(const std::string& where, F&& f) {
    try {
        return f();
    } catch (Failure& failure) {
        if (failure.where().empty()) failure.setWhere(where);
        throw;
    } catch (const truetype::GlyphBuildError& e) {
        throw Failure("GlyphDataError", e.what(), where);
    }
}

struct BuiltGlyph {
    int advanceWidth = 0;
    int leftSideBearing = 0;
    truetype::Glyph trueType;
    Charstring cff;
};

std::optional<char32_t> readCharacter(const InputValue& unicode, const std::string& finalName,
                                      std::ostream& err) {
    if (!unicode.present) return std::nullopt;
    std::string text;
    if (unicode.kind == JsonKind::String) {
        if (unicode.text.empty()) return std::nullopt;
        text = unicode.text;
    } else if (unicode.kind == JsonKind::Number) {
        const double v = unicode.number;
        if (v == 0) return std::nullopt;
        if (v != std::trunc(v) || v < 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", v);
            throw Failure("GlyphDataError", std::string("\"unicode\" ") + text +
                                                " is not a valid Unicode code point");
        }
        appendUtf8(text, static_cast<char32_t>(v));
    } else {
        throw Failure("TypeError", "\"unicode\" must be a string or an integer code point");
    }
    const std::string composed = toNfc(text);
    if (composed != text)
        err << "  Normalized unicode for '" << finalName << "': " << quotedLiteral(text) << " -> "
            << quotedLiteral(composed) << "\n";
    const std::u32string codePoints = decodeUtf8(composed);
    if (codePoints.size() != 1)
        throw Failure("GlyphDataError", "\"unicode\" " + quotedLiteral(text) + " is " +
                                            std::to_string(codePoints.size()) +
                                            " code points after normalisation; a glyph maps "
                                            "exactly one character");
    return codePoints[0];
}

std::vector<kerning::KerningPairInput> readKerningPairs(const std::vector<PairInput>& pairs) {
    std::vector<kerning::KerningPairInput> result;
    result.reserve(pairs.size());
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        const PairInput& pair = pairs[index];
        // A pair that cannot be read fails the run when the kerning step reaches it, after the
        // lines of the pairs before it.
        try {
            within("kerning pair " + std::to_string(index), [&] {
                checkObject(pair.kind, "a kerning pair");
                result.push_back({readOptionalText(pair.leftGlyph, "leftGlyph"),
                                  readOptionalText(pair.rightGlyph, "rightGlyph"),
                                  readNumber(pair.value, "value", 0)});
            });
        } catch (const Failure&) {
            result.push_back({std::nullopt, std::nullopt, 0, std::current_exception()});
        }
    }
    return result;
}

NameRecords nameRecords(const std::string& name, const std::string& postScriptName,
                        const std::string& version, const std::string& designer,
                        const std::string& copyright) {
    NameRecords records;
    if (!copyright.empty()) records.emplace_back(0, copyright);
    records.emplace_back(1, name);
    records.emplace_back(2, "Regular");
    records.emplace_back(3, name + "-Regular");
    records.emplace_back(4, name + " Regular");
    records.emplace_back(5, "Version " + version);
    records.emplace_back(6, postScriptName);
    if (!designer.empty()) records.emplace_back(9, designer);
    return records;
}

// The font-wide values and name strings; partPostScriptName receives the name without spaces.
FontValues readFontValues(JsonObject document, std::string& partPostScriptName) {
    FontValues font;
    // The naming table's texts are checked by size before anything converts them.
    const auto nameText = [&](std::string_view key, std::string_view fallback) {
        const std::string_view text = readTextView(document, key, fallback);
        checkNameTextSize(text, "\"" + std::string(key) + "\"");
        return std::string(text);
    };
    const std::string name = nameText("name", "MyFont");
    const double unitsPerEm = readNumber(document, "unitsPerEm", 1000);
    if (unitsPerEm != std::trunc(unitsPerEm))
        throw Failure("RangeError", "\"unitsPerEm\" must be a whole number");
    font.unitsPerEm = truncatedIn(unitsPerEm, 16, 16384, "\"unitsPerEm\"");
    font.ascender = truncatedIn(readNumber(document, "ascender", 800), 0, 32767, "\"ascender\"");
    font.descender =
        truncatedIn(readNumber(document, "descender", -200), -32768, 32767, "\"descender\"");
    font.capHeight =
        truncatedIn(readNumber(document, "capHeight", 700), -32768, 32767, "\"capHeight\"");
    font.xHeight = truncatedIn(readNumber(document, "xHeight", 500), -32768, 32767, "\"xHeight\"");
    const std::string version = nameText("version", "1.0");
    font.fontRevision = fontRevisionFromVersion(version);
    partPostScriptName.clear();
    for (char c : name)
        if (c != ' ') partPostScriptName.push_back(c);
    font.postScriptName = mendPostScriptName(partPostScriptName);
    font.names = nameRecords(name, font.postScriptName, version, nameText("designer", ""),
                             nameText("copyright", ""));
    return font;
}

// The glyphs in glyph order with their written names and final metrics: TrueType takes the
// left side bearing from the outline whenever it has a minimum x.
BuiltGlyphs collectGlyphs(bool trueType, const std::vector<std::string>& glyphOrder,
                          const std::unordered_map<std::string, BuiltGlyph>& built,
                          std::vector<MendedName>& mended) {
    BuiltGlyphs glyphs;
    glyphs.trueType = trueType;
    glyphs.names = writtenGlyphNames(glyphOrder, mended);
    for (const std::string& name : glyphOrder) {
        const BuiltGlyph& g = built.at(name);
        GlyphMetrics m{g.advanceWidth, g.leftSideBearing, false, {}};
        if (trueType) {
            if (auto minX = g.trueType.minX()) m.leftSideBearing = *minX;
            m.hasInk = !g.trueType.empty();
            m.box = {g.trueType.xMin, g.trueType.yMin, g.trueType.xMax, g.trueType.yMax};
            glyphs.trueTypeGlyphs.push_back(g.trueType);
        } else {
            m.hasInk = g.cff.hasInk;
            m.box = g.cff.box;
            glyphs.charstrings.push_back(g.cff.bytes);
        }
        glyphs.metrics.push_back(m);
    }
    return glyphs;
}

// Code points to glyph indices; a name stands for its first place in the glyph order.
CharacterMap characterMap(const std::vector<std::string>& glyphOrder,
                          const std::map<char32_t, std::string>& characterNames) {
    std::unordered_map<std::string, std::uint16_t> firstIndex;
    for (std::size_t i = 0; i < glyphOrder.size(); ++i)
        firstIndex.emplace(glyphOrder[i], static_cast<std::uint16_t>(i));
    CharacterMap characters;
    for (const auto& [cp, name] : characterNames) characters[cp] = firstIndex.at(name);
    return characters;
}

void printMended(std::ostream& err, const MendedName& m) {
    err << "  Mended " << m.what << " for the font file: " << quotedLiteral(m.before) << " -> "
        << quotedLiteral(m.after) << "\n";
}

}  // namespace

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

    std::string partPostScriptName;  // the name without spaces, before any mending
    const FontValues font = within("reading the font's values", [&] {
        return readFontValues(document.top(), partPostScriptName);
    });

    std::vector<GlyphInput>* glyphInputs =
        within("reading \"glyphs\"", [&] { return document.glyphs(); });
    const std::size_t glyphTextCount = glyphInputs ? glyphInputs->size() : 0;
    const auto checkGlyphCount = [](std::size_t count) {
        if (count > kMaxGlyphs)
            throw Failure("RangeError",
                          "the font would hold " + std::to_string(count) +
                              " glyphs; a font holds at most 65535",
                          "reading \"glyphs\"");
    };
    checkGlyphCount(glyphTextCount);

    std::vector<std::string> glyphOrder;
    std::map<char32_t, std::string> characterNames;
    std::map<std::string, std::string> nameMap;
    std::unordered_map<std::string, BuiltGlyph> built;
    const auto build = [&](BuiltGlyph& glyph, const Outline& outline) {
        if (trueType)
            glyph.trueType = truetype::buildGlyph(outline);
        else
            glyph.cff = buildCharstring(outline);
    };
    bool documentHasNotdef = false;
    for (std::size_t i = 0; i < glyphTextCount; ++i) {
        std::string label = "glyph " + std::to_string(i);
        within(label, [&] {
            GlyphInput& glyph = (*glyphInputs)[i];
            checkObject(glyph.kind, "a glyph");
            if (glyph.name.isString()) label += " (" + quotedLiteral(glyph.name.text) + ")";
            const std::string rawName(readTextView(glyph.name, "name", "unknown"));
            std::string finalName = sanitizeGlyphName(rawName);
            if (auto digits = digitGlyphName(finalName)) {
                out << "  Renamed digit glyph: '" << finalName << "' -> '" << *digits << "'\n";
                finalName = *digits;
            }
            nameMap[rawName] = finalName;
            const std::optional<char32_t> character = readCharacter(glyph.unicode, finalName, err);
            BuiltGlyph entry;
            entry.advanceWidth = truncatedIn(readNumber(glyph.advanceWidth, "advanceWidth", 600), 0,
                                             65535, "\"advanceWidth\"");
            entry.leftSideBearing =
                truncatedIn(readNumber(glyph.leftSideBearing, "leftSideBearing", 50), -32768, 32767,
                            "\"leftSideBearing\"");
            if (finalName == ".notdef") {
                documentHasNotdef = true;
                glyphOrder.insert(glyphOrder.begin(), finalName);
            } else {
                glyphOrder.push_back(finalName);
            }
            if (character && *character != 0) characterNames[*character] = finalName;
            if (glyph.hasFontPath && glyph.fontPathKind != JsonKind::Array)
                throw Failure("TypeError", std::string("\"fontPath\" must be an array, not ") +
                                               jsonKindName(glyph.fontPathKind));
            if (glyph.pathFailure) throw *glyph.pathFailure;
            build(entry, glyph.outline);
            glyph.outline = Outline();  // built: its memory is let go at once
            built[finalName] = std::move(entry);
        });
    }
    document.releaseGlyphs();
    // Without a .notdef of its own the document gets the built-in box in front of its glyphs.
    if (!documentHasNotdef) {
        glyphOrder.insert(glyphOrder.begin(), ".notdef");
        BuiltGlyph notdef{500, 0, {}, {}};
        build(notdef, truetype::notdefOutline());
        built[".notdef"] = std::move(notdef);
    }
    checkGlyphCount(glyphOrder.size());

    std::optional<Bytes> gpos;
    const std::vector<PairInput>* pairInputs =
        within("reading \"kerningPairs\"", [&] { return document.kerningPairs(); });
    if (pairInputs && !pairInputs->empty()) {
        const auto inputs = readKerningPairs(*pairInputs);
        gpos = kerning::setupKerning(out, err, inputs, glyphOrder, nameMap);
    }

    std::vector<MendedName> mended;
    // The sanitizer rejects a CFF font of a single glyph; an empty, unmapped glyph follows.
    if (!trueType && glyphOrder.size() == 1) {
        glyphOrder.push_back(kPaddingGlyph);
        BuiltGlyph padding{0, 0, {}, buildCharstring({})};
        built[kPaddingGlyph] = std::move(padding);
        err << "  Added the empty glyph '" << kPaddingGlyph
            << "': a CFF font needs at least two glyphs\n";
    }
    TableMap tables = within("building the font tables", [&] {
        const BuiltGlyphs glyphs = collectGlyphs(trueType, glyphOrder, built, mended);
        return buildFontTables(font, glyphs, characterMap(glyphOrder, characterNames), gpos);
    });

    if (partPostScriptName != font.postScriptName)
        mended.insert(mended.begin(), {"PostScript name", partPostScriptName, font.postScriptName});
    for (const auto& [id, text] : font.names)
        if (!macRomanCanEncode(text))
            mended.push_back({"Mac Roman name " + std::to_string(id), text, mendForMacRoman(text)});

    within("saving " + outputPath, [&] {
        std::map<std::string, std::size_t> tableSizes;
        for (const auto& [tag, data] : tables) tableSizes[tag] = data.size();
        checkFontSizeLimits(tableSizes, std::string(formatName(format)));
        Bytes file = writeSfnt(trueType ? kSfntVersionTrueType : kSfntVersionCff, tables);
        if (format == FontFormat::Woff) file = writeWoff(file);
        if (format == FontFormat::Woff2) file = writeWoff2(file);
        save(file);
    });
    for (const MendedName& m : mended) printMended(err, m);
    out << "Font generated successfully: " << outputPath << " (format: " << formatName(format)
        << ")\n";
}

}  // namespace inkpress
