// The SVG file reader on a file of the input's bytes; its first line also serves as a file's base
// name for the glyph name and character. A glyph it yields holds only finite numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Quillmark/core/svg/svg_parser.hpp"
#include "fuzz_check.hpp"
#include "scratch_file.hpp"

using quillmark::core::SVGParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    SVGParser::glyphName(firstLine);
    SVGParser::unicodeFromFileName(firstLine);
    if (const auto glyph = SVGParser::parse(file.hold(data, size))) FUZZ_CHECK(glyph->isFinite());
    return 0;
}
