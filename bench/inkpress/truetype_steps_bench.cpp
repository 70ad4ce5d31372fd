// In-process timings of the TrueType outline steps on glyphs shaped like the benchmark
// documents' (two rings of alternating lines and curves): the cubic-to-quadratic conversion alone,
// and whole glyphs built and laid out as glyf and loca.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "inkpress/outline/outline.hpp"
#include "inkpress/truetype/glyf_loca.hpp"
#include "inkpress/truetype/glyph_builder.hpp"
#include "inkpress/truetype/quadratic_converter.hpp"

namespace {

using inkpress::Contour;
using inkpress::Outline;
using inkpress::Point;
using inkpress::Segment;

// Two decimals, as the documents write their coordinates.
Point at(double cx, double cy, double angle, double radius) {
    // Rounding to hundredths: 280.126 becomes 28012.6, then 28013, then 280.13.
    return {std::round((cx + radius * std::cos(angle)) * 100) / 100,
            std::round((cy + radius * std::sin(angle)) * 100) / 100};
}

// Same shape as the generator's rings: a line at odd steps and a cubic at even ones, on-curve
// points wobbled by 0.85 to 1.15 and controls at 1.1 times the radius. The last end point is
// copied from contour.start so the contour closes exactly.
Contour ring(std::mt19937& random, double radius, int segments) {
    std::uniform_real_distribution<double> wobble(0.85, 1.15);
    Contour contour{at(300, 350, 0, radius), {}};
    for (int i = 1; i <= segments; ++i) {
        const double a0 = 2 * M_PI * (i - 1) / segments, a1 = 2 * M_PI * i / segments;
        const Point end = i == segments ? contour.start : at(300, 350, a1, radius * wobble(random));
        if (i % 2) {
            contour.segments.push_back({Segment::Kind::Line, {}, {}, end});
        } else {
            contour.segments.push_back({Segment::Kind::Cubic,
                                        at(300, 350, a0 + (a1 - a0) / 3, radius * 1.1),
                                        at(300, 350, a0 + 2 * (a1 - a0) / 3, radius * 1.1), end});
        }
    }
    return contour;
}

// Cached across benchmarks: a larger count rebuilds the list from seed 1, a smaller one returns
// the longer list, whose first count glyphs are the same outlines because the seed is fixed;
// callers read only their first count.
const std::vector<Outline>& outlines(std::size_t count) {
    static std::vector<Outline> made;
    if (made.size() < count) {
        std::mt19937 random(1);
        made.clear();
        for (std::size_t g = 0; g < count; ++g)
            made.push_back({ring(random, 280, 30), ring(random, 120, 16)});
    }
    return made;
}

// Times the cubic-to-quadratic conversion of each glyph; items are glyphs, so the rate is glyphs
// per second.
void BM_ConvertOutlines(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<Outline>& glyphs = outlines(count);
    for (auto _ : state) {
        for (std::size_t g = 0; g < count; ++g)
            benchmark::DoNotOptimize(inkpress::truetype::convertOutline(glyphs[g]));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void BM_BuildGlyfTable(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<Outline>& glyphs = outlines(count);
    for (auto _ : state) {
        std::vector<inkpress::truetype::Glyph> built;
        // Reserving up front keeps reallocations of built out of what is measured.
        built.reserve(count);
        for (std::size_t g = 0; g < count; ++g)
            built.push_back(inkpress::truetype::buildGlyph(glyphs[g]));
        // glyf and loca are laid out from all built glyphs at once, and only that result is kept
        // from being optimized away.
        benchmark::DoNotOptimize(inkpress::truetype::assembleGlyfLoca(built));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

}  // namespace

// Each larger size rebuilds the outline cache before its timed loop, so generation is not
// measured.
BENCHMARK(BM_ConvertOutlines)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGlyfTable)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
