// In-process timings of the steps of an inkpress run that grow with the document: reading the
// font-data file into its typed input (checked as JSON whole), reading and building the whole
// font, and the kerning step (feature text written, parsed and compiled to GPOS).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <streambuf>

#include "bench/inkpress/font_data_generator.hpp"
#include "inkpress/document/font_document.hpp"
#include "inkpress/font_builder.hpp"
#include "inkpress/kerning/kerning_setup.hpp"

namespace {

namespace fs = std::filesystem;

// Writes the document in this process once per size pair and caches its path. The file name
// carries the pid and the glyph count only, which is what main uses to remove the files.
fs::path documentFor(std::size_t glyphs, std::size_t pairs) {
    static std::map<std::pair<std::size_t, std::size_t>, fs::path> made;
    auto& path = made[{glyphs, pairs}];
    if (path.empty()) {
        path = fs::temp_directory_path() / ("inkpress-steps-" + std::to_string(getpid()) + "-" +
                                            std::to_string(glyphs) + ".json");
        std::ofstream(path) << inkpress::bench::makeFontData(glyphs, pairs);
    }
    return path;
}

// A stream that drops what it is given, as the kerning step's log lines.
class NullBuffer : public std::streambuf {
  protected:
    // Returning c rather than EOF, and n from xsputn, reports every character as written, so the
    // streams never go bad however much is logged.
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// range(0) is the glyph count and range(1) the pair count; bytes processed count the file once per
// iteration, so the rate reported is input bytes per second.
void BM_LoadDocument(benchmark::State& state) {
    const fs::path input = documentFor(state.range(0), state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(inkpress::FontDocument::load(input.string()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(input)));
}

// Reading and building the whole font in memory, the saving left out.
void BM_LoadAndBuildFont(benchmark::State& state, inkpress::FontFormat format) {
    // The document is loaded inside the loop with the outline compiler of the format being built,
    // so each iteration pays for both loading and building.
    const fs::path input = documentFor(state.range(0), state.range(1));
    NullBuffer sink;
    std::ostream out(&sink), err(&sink);
    for (auto _ : state) {
        const auto document =
            inkpress::FontDocument::load(input.string(), inkpress::outlineCompiler(format));
        // The callback gets the finished font bytes where a file would be written; DoNotOptimize
        // keeps them from being discarded unused.
        inkpress::buildFont(
            *document, "font", format,
            [](const inkpress::Bytes& font) { benchmark::DoNotOptimize(font.data()); }, out, err);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(input)));
}

void BM_KerningStep(benchmark::State& state) {
    const auto glyphs = static_cast<std::size_t>(state.range(0));
    const auto pairCount = static_cast<std::size_t>(state.range(1));
    // .notdef comes first in the glyph order, so the names g0, g1, ... sit at indexes 1 and up,
    // and nameMap maps each name to itself.
    std::vector<std::string> order{".notdef"};
    std::map<std::string, std::string> nameMap;
    for (std::size_t g = 0; g < glyphs; ++g) {
        order.push_back("g" + std::to_string(g));
        nameMap[order.back()] = order.back();
    }
    std::vector<inkpress::kerning::KerningPairInput> pairs;
    // Left is glyph i mod glyphs; right is (i / glyphs + 7i) mod glyphs, which for a fixed left
    // differs in each round up to glyphs rounds, so up to glyphs squared pairs stay distinct. With
    // 1000 glyphs, i = 1 gives g1 with g7 and i = 1000 gives g0 with g1; values run from -1 to
    // -120.
    for (std::size_t i = 0; i < pairCount; ++i)  // distinct pairs spread over the glyphs
        pairs.push_back({order[1 + i % glyphs], order[1 + (i / glyphs + i * 7) % glyphs],
                         -static_cast<double>(1 + i % 120)});
    NullBuffer sink;
    std::ostream out(&sink), err(&sink);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            inkpress::kerning::setupKerning(out, err, pairs, order, nameMap, false));
    // Items are kerning pairs, so the rate is pairs per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairCount));
}

}  // namespace

BENCHMARK(BM_LoadDocument)
    ->Args({1000, 5000})
    ->Args({5000, 20000})
    ->Args({20000, 100000})
    ->Unit(benchmark::kMillisecond);
// Building the whole font is timed only up to 5,000 glyphs.
BENCHMARK_CAPTURE(BM_LoadAndBuildFont, otf, inkpress::FontFormat::Otf)
    ->Args({1000, 5000})
    ->Args({5000, 20000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndBuildFont, ttf, inkpress::FontFormat::Ttf)
    ->Args({1000, 5000})
    ->Args({5000, 20000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KerningStep)
    ->Args({1000, 5000})
    ->Args({5000, 20000})
    ->Args({20000, 100000})
    ->Unit(benchmark::kMillisecond);

// Removes the documents of the three glyph counts registered above, found by the same
// pid-and-count names documentFor gives them.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (std::size_t glyphs : {1000, 5000, 20000})
        fs::remove(fs::temp_directory_path() / ("inkpress-steps-" + std::to_string(getpid()) + "-" +
                                                std::to_string(glyphs) + ".json"));
    return 0;
}
