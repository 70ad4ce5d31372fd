/*
 * Serializes a FontProject into the font-data JSON that inkpress reads: the project's metadata,
 * then each glyph with its metrics and outline commands, then the kerning pairs. makeFontData
 * drives a single json::Writer through glyphDictionary and pathCommandDictionary. Each of those
 * writes exactly one complete object, so every begin call stays paired with its end. Progress
 * lines go to the given log sink, or to standard output when the sink is empty.
 */
#include <iostream>
#include <string>

#include "Quillmark/core/document/decimal_text.hpp"
#include "Quillmark/export/font_generator.hpp"
#include "Quillmark/platform/unicode.hpp"

namespace quillmark::exporting {

namespace {

// Writes the key followed by a nested object, for example "point": {"x": 10, "y": -5}.
void writePoint(core::json::Writer& writer, const char* key, const core::Point& point) {
    writer.key(key);
    writer.beginObject();
    writer.key("x");
    writer.number(point.x);
    writer.key("y");
    writer.number(point.y);
    writer.endObject();
}

void printLine(const FontGenerator::LogSink& log, const std::string& line) {
    if (log) {
        log(line);
    } else {
        std::cout << line << std::endl;
    }
}

}  // namespace

void FontGenerator::pathCommandDictionary(core::json::Writer& writer,
                                          const core::PathCommand& command) {
    writer.beginObject();
    writer.key("type");
    writer.string(core::caseName(command.kind()));
    // Which keys follow "type" depends on the kind: one point for moveTo and lineTo; control1,
    // control2 and point for curveTo; nothing for closePath.
    switch (command.kind()) {
        case core::PathCommand::Kind::moveTo:
        case core::PathCommand::Kind::lineTo:
            writePoint(writer, "point", command.point());
            break;
        case core::PathCommand::Kind::curveTo:
            writePoint(writer, "control1", command.control1());
            writePoint(writer, "control2", command.control2());
            writePoint(writer, "point", command.end());
            break;
        case core::PathCommand::Kind::closePath:
            break;
    }
    writer.endObject();
}

void FontGenerator::glyphDictionary(core::json::Writer& writer, const core::Glyph& glyph) {
    writer.beginObject();
    writer.key("name");
    writer.string(glyph.name);
    // A glyph without a code point has no "unicode" key at all, rather than a null value.
    if (glyph.unicode) {
        writer.key("unicode");
        writer.string(*glyph.unicode);
    }
    writer.key("advanceWidth");
    // The three metrics are written as the glyph's accessors compute them, so the reader receives
    // them already derived.
    writer.number(glyph.advanceWidth());
    writer.key("leftSideBearing");
    writer.number(glyph.leftSideBearing());
    writer.key("rightSideBearing");
    writer.number(glyph.rightSideBearing());
    writer.key("fontPath");
    writer.beginArray();
    for (const auto& command : glyph.fontPath) {
        pathCommandDictionary(writer, command);
    }
    writer.endArray();
    writer.endObject();
}

std::string FontGenerator::makeFontData(const core::FontProject& project, const LogSink& log) {
    printLine(log, "");
    printLine(log, "=== Font data for inkpress ===");
    printLine(log, "Kerning pairs in project: " + std::to_string(project.kerningPairs.size()));
    for (const auto& pair : project.kerningPairs) {
        printLine(log, "  " + pair.leftGlyph + " + " + pair.rightGlyph + " = " +
                           core::shortestDecimalText(pair.value));
    }

    core::json::Writer writer;
    writer.beginObject();
    writer.key("name");
    writer.string(project.name);
    writer.key("designer");
    writer.string(project.designer);
    writer.key("version");
    writer.string(project.version);
    writer.key("copyright");
    writer.string(project.copyright);
    writer.key("unitsPerEm");
    // unitsPerEm is written through integer(); the vertical metrics go through number().
    writer.integer(project.unitsPerEm);
    writer.key("ascender");
    writer.number(project.ascender);
    writer.key("descender");
    writer.number(project.descender);
    writer.key("capHeight");
    writer.number(project.capHeight);
    writer.key("xHeight");
    writer.number(project.xHeight);
    writer.key("glyphs");
    writer.beginArray();
    for (const auto& glyph : project.glyphs) {
        glyphDictionary(writer, glyph);
    }
    writer.endArray();
    writer.key("kerningPairs");
    writer.beginArray();
    for (const auto& pair : project.kerningPairs) {
        writer.beginObject();
        writer.key("leftGlyph");
        writer.string(pair.leftGlyph);
        writer.key("rightGlyph");
        writer.string(pair.rightGlyph);
        writer.key("value");
        writer.number(pair.value);
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
    // take() hands over the finished text. Any writer error has already been thrown before this
    // point.
    std::string bytes = writer.take();

    // The preview is skipped for text that is not valid UTF-8, so the grapheme splitter only ever
    // sees decodable input.
    if (platform::unicode::isValidUtf8(bytes)) {
        printLine(log, "\nJSON preview (first 500 chars):");
        // 500 user-perceived characters never need more than this much of a JSON text.
        constexpr std::size_t previewWindow = 64 * 1024;
        // Cutting to the window first keeps the grapheme scan bounded for any document size. A
        // shorter document is passed whole, since substr stops at the end.
        printLine(log, platform::unicode::firstGraphemes(
                           std::string_view(bytes).substr(0, previewWindow), 500));
    }
    // The bytes are returned whether or not a preview was printed.
    return bytes;
}

}  // namespace quillmark::exporting
