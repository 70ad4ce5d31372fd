/*
 * Writes a FontProject as JSON through json::Writer and reads it back. The write helpers nest from
 * points up to the whole project in one fixed key order, and writeProject turns any writer failure
 * into a ProjectFileError of kind invalidValue carrying the writer's coding path. encodeProject
 * either builds the whole text in one reserved string or hands it to a sink in pieces, reusing the
 * caller's storage; decodeProject tries the one-pass reader and falls back to the tree reader.
 */
#include "Quillmark/core/model/project_file.hpp"

#include <string_view>
#include <utility>

#include "Quillmark/core/json/json_writer.hpp"
#include "Quillmark/core/model/canonical_project_reader.hpp"
#include "Quillmark/core/model/project_file_layout.hpp"
#include "Quillmark/core/model/project_tree_reader.hpp"

namespace quillmark::core {
namespace {

// Example: path "glyphs[3].advanceWidth" and detail "expected a number" give
// "glyphs[3].advanceWidth: expected a number"; an empty path gives the detail alone.
std::string describe(const std::string& codingPath, const std::string& detail) {
    return codingPath.empty() ? detail : codingPath + ": " + detail;
}

// ---- Writing

void writePoint(json::Writer& w, Point p) {
    w.beginArray();
    w.number(p.x);
    w.number(p.y);
    w.endArray();
}

// A rectangle is written as two points, origin then size: [[x, y], [width, height]].
void writeRect(json::Writer& w, const Rect& r) {
    w.beginArray();
    writePoint(w, {r.x, r.y});
    writePoint(w, {r.width, r.height});
    w.endArray();
}

// A command becomes an object with one key, its case name, holding an object whose i-th point is
// under projectLayout::pointKeys[i]; a closePath has an empty inner object.
void writeCommand(json::Writer& w, const PathCommand& command) {
    w.beginObject();
    w.key(caseName(command.kind()));
    w.beginObject();
    auto points = command.points();
    for (std::size_t i = 0; i < points.size(); ++i) {
        w.key(projectLayout::pointKeys[i]);
        writePoint(w, points[i]);
    }
    w.endObject();
    w.endObject();
}

void writeGlyph(json::Writer& w, const Glyph& glyph) {
    w.beginObject();
    w.key("id");
    w.string(glyph.id.toString());
    // Without a character the key is left out rather than written as null.
    if (glyph.unicode) {
        w.key("unicode");
        w.string(*glyph.unicode);
    }
    w.key("name");
    w.string(glyph.name);
    w.key("svgPath");
    w.string(glyph.svgPath);
    w.key("viewBox");
    writeRect(w, glyph.viewBox);
    w.key("advanceWidth");
    // The metrics are written as stored, with no rule run on them.
    w.number(glyph.advanceWidth());
    w.key("leftSideBearing");
    w.number(glyph.leftSideBearing());
    w.key("rightSideBearing");
    w.number(glyph.rightSideBearing());
    w.key("verticalOffset");
    w.number(glyph.verticalOffset());
    w.key("scale");
    w.number(glyph.scale());
    w.key("boundingBox");
    writeRect(w, glyph.boundingBox);
    w.key("fontPath");
    w.beginArray();
    for (const auto& command : glyph.fontPath) writeCommand(w, command);
    w.endArray();
    w.endObject();
}

void writeKerningPair(json::Writer& w, const KerningPair& pair) {
    w.beginObject();
    w.key("id");
    w.string(pair.id.toString());
    w.key("leftGlyph");
    w.string(pair.leftGlyph);
    w.key("rightGlyph");
    w.string(pair.rightGlyph);
    w.key("value");
    w.number(pair.value);
    w.endObject();
}

// The whole project; a value JSON cannot hold fails as ProjectFileError.
void writeProject(json::Writer& w, const FontProject& project) {
    try {
        w.beginObject();
        w.key("id");
        w.string(project.id.toString());
        w.key("name");
        w.string(project.name);
        w.key("designer");
        w.string(project.designer);
        w.key("version");
        w.string(project.version);
        w.key("copyright");
        w.string(project.copyright);
        w.key("unitsPerEm");
        w.integer(project.unitsPerEm);
        w.key("ascender");
        w.number(project.ascender);
        w.key("descender");
        w.number(project.descender);
        w.key("capHeight");
        w.number(project.capHeight);
        w.key("xHeight");
        w.number(project.xHeight);
        w.key("lineGap");
        w.number(project.lineGap);
        w.key("glyphs");
        w.beginArray();
        for (const auto& glyph : project.glyphs) writeGlyph(w, glyph);
        w.endArray();
        w.key("kerningPairs");
        w.beginArray();
        for (const auto& pair : project.kerningPairs) writeKerningPair(w, pair);
        w.endArray();
        w.endObject();
    } catch (const json::WriteError& error) {
        // The detail gets a closing period, as in the example message of ProjectFileError.
        throw ProjectFileError(ProjectFileError::Kind::invalidValue, error.codingPath(),
                               error.detail() + ".");
    }
}

}  // namespace

// The base is built before the members, so describe reads codingPath and detail before they are
// moved into the fields.
ProjectFileError::ProjectFileError(Kind kind, std::string codingPath, std::string detail)
    : std::runtime_error(describe(codingPath, detail)),
      kind_(kind),
      codingPath_(std::move(codingPath)),
      detail_(std::move(detail)) {}

std::string encodeProject(const FontProject& project) {
    // A little more than the pretty form takes (a glyph's fixed part, its texts, a command, a
    // point of two shortest-form numbers, a pair), so that the text is never moved while it
    // grows: room reserved and not written costs nothing.
    std::size_t estimate = 4096 + project.kerningPairs.size() * 200;
    // Example: one glyph of 10 one-point commands, a one-byte name and no svgPath or unicode,
    // without pairs: 4096 + 1200 + 1 + 600 + 10 × 110 = 6997 bytes.
    for (const auto& glyph : project.glyphs) {
        estimate += 1200 + glyph.name.size() + glyph.svgPath.size() +
                    (glyph.unicode ? glyph.unicode->size() : 0) + glyph.fontPath.size() * 60;
        for (const auto& command : glyph.fontPath) estimate += command.pointCount() * 110;
    }
    for (const auto& pair : project.kerningPairs) {
        estimate += pair.leftGlyph.size() + pair.rightGlyph.size();
    }
    std::string room;
    room.reserve(estimate);
    // The writer takes the reserved string as its output, and take hands the finished text back.
    json::Writer w(projectLayout::writerOptions, std::move(room));
    writeProject(w, project);
    return w.take();
}

void encodeProject(const FontProject& project, const std::function<void(std::string_view)>& sink,
                   std::string& room) {
    // Small enough to stay in the cache, large enough that each write call costs nothing.
    constexpr std::size_t pieceBytes = 1 << 20;
    // The caller's storage is moved into the writer and moved back only after a successful flush,
    // so when writing throws, room is not given back.
    json::Writer w(projectLayout::writerOptions, sink, pieceBytes, std::move(room));
    writeProject(w, project);
    // flush passes the last partly filled piece to the sink before the storage is taken back.
    w.flush();
    room = w.take();
}

FontProject decodeProject(std::string_view bytes, std::size_t spareCapacity) {
    FontProject project;
    decodeProject(bytes, spareCapacity, project);
    return project;
}

void decodeProject(std::string_view bytes, std::size_t spareCapacity, FontProject& into) {
    // A file as the writer wrote it is read in one pass; any other goes to the full reader,
    // which gives the exact result or error for every input.
    if (readCanonicalProject(bytes, spareCapacity, into)) return;
    readProjectTree(bytes, spareCapacity, into);
}

}  // namespace quillmark::core
