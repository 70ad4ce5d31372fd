// The stroke outliner: eight bytes choose the width, caps, joins, miter limit, tolerance and
// dashes, and the rest is SVG path data; every output number is finite and the output bounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/stroker.hpp"
#include "fuzz_check.hpp"

using namespace quillmark::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    StrokeStyle style;
    // 1/256 to 2^7 units in steps of a sixteenth of a binary order.
    style.width = std::ldexp(1 + (data[0] & 15) / 16.0, (data[0] >> 4) - 8);
    style.cap = static_cast<StrokeStyle::Cap>(data[1] % 3);
    style.join = static_cast<StrokeStyle::Join>((data[1] / 3) % 3);
    style.miterLimit = 1 + data[2] / 16.0;
    const double tolerance = std::ldexp(1, -(data[3] % 24));
    // Up to three dash-gap pairs of 0 to 7.75 units, and an offset of -16 to 15.875 units.
    const int pairs = data[4] % 4;
    for (int i = 0; i < 2 * pairs; ++i)
        style.dashes.push_back(((data[5 + i % 2] >> (i * 2 % 8)) & 31) / 4.0);
    double period = 0;
    for (const double d : style.dashes) period += d;
    if (period == 0) style.dashes.clear();
    style.dashOffset = static_cast<std::int8_t>(data[7]) / 8.0;

    const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);
    const std::vector<PathCommand> path = PathConverter::parsePath(text);
    const std::vector<PathCommand> outline = outlineStroke(path, style, tolerance);
    for (const PathCommand& command : outline)
        for (const Point& p : command.points())
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
    // Each piece of the path, join, cap and dash adds a bounded number of contours.
    FUZZ_CHECK(outline.size() <= 4'000'000);
    return 0;
}
