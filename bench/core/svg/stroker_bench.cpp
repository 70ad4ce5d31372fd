// Stroke outlining of a typical 24-unit outline icon: a rounded frame, lines, small round
// corners, a circle and dots, stroked 2 wide with round caps and joins.

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/stroker.hpp"
#include "tests/support/outline_icon.hpp"

namespace {

using quillmark::core::PathCommand;
using quillmark::core::PathConverter;
using quillmark::core::StrokeStyle;

void BM_OutlineIconStrokes(benchmark::State& state) {
    std::vector<std::vector<PathCommand>> icon;
    for (const std::string_view d : quillmark::testing::outlineIconPaths) {
        icon.push_back(PathConverter::parsePath(d));
    }
    StrokeStyle style;
    style.width = quillmark::testing::outlineIconStrokeWidth;
    style.cap = StrokeStyle::Cap::round;
    style.join = StrokeStyle::Join::round;
    std::size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const auto& path : icon) {
            const std::vector<PathCommand> outline =
                outlineStroke(path, style, quillmark::testing::outlineIconTolerance);
            for (const PathCommand& command : outline) points += command.pointCount();
            benchmark::DoNotOptimize(outline.data());
        }
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_OutlineIconStrokes);

}  // namespace
