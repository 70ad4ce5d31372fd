// Stroke outlining of a typical 24-unit outline icon: a rounded frame, lines, small round
// corners, a circle and dots, stroked 2 wide with round caps and joins.

#include <benchmark/benchmark.h>

#include <vector>

#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/stroker.hpp"

namespace {

using quillmark::core::PathCommand;
using quillmark::core::PathConverter;
using quillmark::core::StrokeStyle;

void BM_OutlineIconStrokes(benchmark::State& state) {
    const char* const paths[] = {
        "M5 4 H19 A2 2 0 0 1 21 6 V20 A2 2 0 0 1 19 22 H5 A2 2 0 0 1 3 20 V6 A2 2 0 0 1 5 4 Z",
        "M16 2 V6",
        "M8 2 V6",
        "M3 10 H21",
        "M15 21 V17 A1 1 0 0 0 14 16 H10 A1 1 0 0 0 9 17 V21",
        "M9 13 A3 3 0 1 0 15 13 A3 3 0 1 0 9 13",
        "M8 14h.01 M12 14h.01 M16 14h.01",
    };
    std::vector<std::vector<PathCommand>> icon;
    for (const char* d : paths) icon.push_back(PathConverter::parsePath(d));
    StrokeStyle style;
    style.width = 2;
    style.cap = StrokeStyle::Cap::round;
    style.join = StrokeStyle::Join::round;
    std::size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const auto& path : icon) {
            const std::vector<PathCommand> outline = outlineStroke(path, style, 0.024);
            for (const PathCommand& command : outline) points += command.pointCount();
            benchmark::DoNotOptimize(outline.data());
        }
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_OutlineIconStrokes);

}  // namespace
