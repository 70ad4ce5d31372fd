/*
 * Turns the read font document into a CheckedFont. readFontValues checks the top-level numbers and
 * builds the name records. checkGlyph then runs once per glyph input in document order, each call
 * inside a within context that labels it, so the first Failure thrown ends the whole check. Glyph
 * inputs arrive with their outlines already compiled, so each form is moved into the result; only
 * the built-in .notdef is compiled here. The glyph count is checked before the glyphs are read and
 * again after the fallback .notdef may be added.
 */
#include "inkpress/checked_font.hpp"

#include <cmath>
#include <cstdio>
#include <optional>

#include "inkpress/document/glyph_name.hpp"
#include "inkpress/document/json_values.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/sfnt/font_names.hpp"
#include "inkpress/text/unicode_text.hpp"
#include "inkpress/text/utf8.hpp"
#include "inkpress/truetype/glyph_builder.hpp"

namespace inkpress {
namespace {

// A font stores its glyph count in 16 bits, so 65535 is the largest count that fits.
constexpr std::size_t kMaxGlyphs = 65535;

void checkGlyphCount(std::size_t count) {
    if (count > kMaxGlyphs)
        throw Failure(
            FailureKind::Range,
            "the font would hold " + std::to_string(count) + " glyphs; a font holds at most 65535",
            "reading \"glyphs\"");
}

// Returns the one code point a glyph maps, or nullopt when "unicode" is absent, an empty string or
// the number 0, all of which mean no mapping. A number must be whole, from 0 to 0x10FFFF and
// outside the surrogate range. It is encoded to UTF-8 so that both forms take the same NFC step.
// For example, "e" followed by U+0301 composes to U+00E9 with a note to err, while text that is
// still two code points after composing throws.
std::optional<char32_t> readCharacter(const InputValue& unicode, const std::string& finalName,
                                      std::ostream& err) {
    if (!unicode.present) return std::nullopt;
    std::string text;
    if (unicode.kind == JsonKind::String) {
        if (unicode.text().empty()) return std::nullopt;
        text = unicode.text();
    } else if (unicode.kind == JsonKind::Number) {
        const double v = unicode.number();
        if (v == 0) return std::nullopt;
        if (v != std::trunc(v) || v < 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", v);
            throw Failure(FailureKind::GlyphData, std::string("\"unicode\" ") + text +
                                                      " is not a valid Unicode code point");
        }
        appendUtf8(text, static_cast<char32_t>(v));
    } else {
        throw Failure(FailureKind::Type, "\"unicode\" must be a string or an integer code point");
    }
    const std::string composed = toNfc(text);
    if (composed != text)
        err << "  Normalized unicode for '" << finalName << "': " << quotedLiteral(text) << " -> "
            << quotedLiteral(composed) << "\n";
    const std::u32string codePoints = decodeUtf8(composed);
    if (codePoints.size() != 1)
        throw Failure(FailureKind::GlyphData, "\"unicode\" " + quotedLiteral(text) + " is " +
                                                  std::to_string(codePoints.size()) +
                                                  " code points after normalisation; a glyph "
                                                  "maps exactly one character");
    return codePoints[0];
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
    // Only unitsPerEm must already be whole; the other numbers go to truncatedIn without this
    // check.
    if (unitsPerEm != std::trunc(unitsPerEm))
        throw Failure(FailureKind::Range, "\"unitsPerEm\" must be a whole number");
    font.unitsPerEm = truncatedIn(unitsPerEm, 16, 16384, "\"unitsPerEm\"");
    font.ascender = truncatedIn(readNumber(document, "ascender", 800), 0, 32767, "\"ascender\"");
    font.descender =
        truncatedIn(readNumber(document, "descender", -200), -32768, 32767, "\"descender\"");
    font.capHeight =
        truncatedIn(readNumber(document, "capHeight", 700), -32768, 32767, "\"capHeight\"");
    font.xHeight = truncatedIn(readNumber(document, "xHeight", 500), -32768, 32767, "\"xHeight\"");
    const std::string version = nameText("version", "1.0");
    font.fontRevision = fontRevisionFromVersion(version);
    // The PostScript name is the family name with every space dropped, e.g. "My Font" -> "MyFont";
    // this unmended form is handed back through partPostScriptName.
    partPostScriptName.clear();
    for (char c : name)
        if (c != ' ') partPostScriptName.push_back(c);
    font.postScriptName = mendPostScriptName(partPostScriptName);
    font.names = nameRecords(name, font.postScriptName, version, nameText("designer", ""),
                             nameText("copyright", ""));
    return font;
}

// One glyph's checks in the order its failures are met; records it under its final name.
void checkGlyph(GlyphInput& glyph, std::string& label, CheckedFont& font, bool& hasNotdef,
                std::ostream& out, std::ostream& err) {
    checkObject(glyph.kind, "a glyph");
    // Appending the quoted name gives this glyph's failures a context with its name as well as its
    // index, e.g. glyph 3 ("A").
    if (glyph.name.isString()) label += " (" + quotedLiteral(std::string(glyph.name.text())) + ")";
    const std::string rawName(readTextView(glyph.name, "name", "unknown"));
    std::string finalName = sanitizeGlyphName(rawName);
    if (auto digits = digitGlyphName(finalName)) {
        out << "  Renamed digit glyph: '" << finalName << "' -> '" << *digits << "'\n";
        finalName = *digits;
    }
    // Keyed by the name as the document writes it, so document names can be mapped to their final
    // form.
    font.finalNames[rawName] = finalName;
    const std::optional<char32_t> character = readCharacter(glyph.unicode, finalName, err);
    CheckedGlyph entry;
    entry.advanceWidth = truncatedIn(readNumber(glyph.advanceWidth, "advanceWidth", 600), 0, 65535,
                                     "\"advanceWidth\"");
    entry.leftSideBearing = truncatedIn(readNumber(glyph.leftSideBearing, "leftSideBearing", 50),
                                        -32768, 32767, "\"leftSideBearing\"");
    // .notdef is moved to the front of glyphOrder wherever the document places it.
    if (finalName == ".notdef") {
        hasNotdef = true;
        font.glyphOrder.insert(font.glyphOrder.begin(), finalName);
    } else {
        font.glyphOrder.push_back(finalName);
    }
    // A later glyph mapping the same character replaces the earlier one.
    if (character && *character != 0) font.characterNames[*character] = finalName;
    // The fontPath type error and any stored drawing or compiling failure are raised only after
    // name, character and metrics pass.
    if (glyph.hasFontPath && glyph.fontPathKind != JsonKind::Array)
        throw Failure(FailureKind::Type, std::string("\"fontPath\" must be an array, not ") +
                                             jsonKindName(glyph.fontPathKind));
    if (glyph.pathFailure) throw *glyph.pathFailure;
    // The form was compiled while reading and is moved here, because the inputs are released after
    // the loop.
    entry.form = std::move(glyph.form);
    font.glyphs[finalName] = std::move(entry);
}

}  // namespace

CheckedFont checkFont(FontDocument& document, const OutlineCompiler& compile, std::ostream& out,
                      std::ostream& err) {
    CheckedFont font;
    font.values = within("reading the font's values",
                         [&] { return readFontValues(document.top(), font.partPostScriptName); });

    // Null when the document has no "glyphs" array, which gives a count of zero.
    std::deque<GlyphInput>* inputs =
        within("reading \"glyphs\"", [&] { return document.glyphs(); });
    const std::size_t count = inputs ? inputs->size() : 0;
    checkGlyphCount(count);
    bool hasNotdef = false;
    for (std::size_t i = 0; i < count; ++i) {
        std::string label = "glyph " + std::to_string(i);
        within(label, [&] { checkGlyph((*inputs)[i], label, font, hasNotdef, out, err); });
    }
    // Every form has been moved out by checkGlyph, so the inputs can go.
    document.releaseGlyphs();
    // Without a .notdef of its own the document gets the built-in box in front of its glyphs.
    if (!hasNotdef) {
        font.glyphOrder.insert(font.glyphOrder.begin(), ".notdef");
        // The built-in .notdef has advance 500 and side bearing 0 and goes through the same
        // compiler as the document's glyphs.
        CheckedGlyph notdef{500, 0, {}};
        compile(truetype::notdefOutline(), notdef.form);
        font.glyphs[".notdef"] = std::move(notdef);
    }
    // Checked again because adding .notdef turns 65535 document glyphs into 65536.
    checkGlyphCount(font.glyphOrder.size());
    return font;
}

}  // namespace inkpress
