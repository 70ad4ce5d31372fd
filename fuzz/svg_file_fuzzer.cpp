// The SVG file reader on a file of the input's bytes: the XML reader, the style sheets, the
// transforms, the fill rules and the stroke outliner. Its first line also serves as a file's base
// name for the glyph name and character. A glyph it yields holds only finite numbers and path
// data that reads back to its own box; a file without a glyph says why on one line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/svg_parser.hpp"
#include "fuzz_check.hpp"
#include "scratch_file.hpp"

using quillmark::core::PathConverter;
using quillmark::core::SVGParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    SVGParser::glyphName(firstLine);
    SVGParser::unicodeFromFileName(firstLine);
    const SVGParser::ReadResult read = SVGParser::read(file.hold(data, size));
    if (read.glyph) {
        FUZZ_CHECK(read.glyph->isFinite());
        const auto box =
            PathConverter::controlPolygonBounds(PathConverter::parsePath(read.glyph->svgPath));
        FUZZ_CHECK(box && *box == read.glyph->viewBox);
        FUZZ_CHECK(read.lines.size() == (read.omissions.empty() ? 0u : 1u));
    } else {
        FUZZ_CHECK(read.lines.size() == 1 && read.omissions.empty());
    }
    return 0;
}
