// SVG path data: parsing, mapping into font units and the boxes; every coordinate stays finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/svg_parser.hpp"
#include "fuzz_check.hpp"

using namespace quillmark::core;

// Walks every point of every command, so a single NaN or infinity anywhere in a parse or
// conversion fails the caller's FUZZ_CHECK.
static bool finite(const std::vector<PathCommand>& commands) {
    for (const PathCommand& command : commands)
        for (const Point& p : command.points())
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// The raw parse is checked before any conversion, so a non-finite point is caught where the text
// is read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(finite(PathConverter::parsePath(text)));
    const Rect viewBox = SVGParser::pathBounds(text);
    // Em sizes from small to large, so the finite check covers scaling at both ends.
    for (const double unitsPerEm : {16.0, 1000.0, 16384.0})
        FUZZ_CHECK(finite(PathConverter::convert(text, viewBox, unitsPerEm).commands));
    return 0;
}
