#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "Quillmark/core/model/project_file.hpp"
#include "fileread/padding.hpp"

using namespace quillmark::core;

namespace {

// A project of `glyphCount` glyphs, each with `commands` outline commands of every kind and
// coordinates that need the shortest-form number printer (not all whole).
FontProject makeProject(int glyphCount, int commands) {
    FontProject project;
    project.glyphs.reserve(static_cast<std::size_t>(glyphCount));
    for (int g = 0; g < glyphCount; ++g) {
        Glyph glyph;
        glyph.name = "glyph" + std::to_string(g);
        glyph.unicode = std::string(1, static_cast<char>('A' + g % 26));
        glyph.svgPath = "M 10 20 L 30.5 40 C 1 2 3 4 5 6 Z";
        glyph.viewBox = {0, 0, 100, 100};
        glyph.boundingBox = {50, -10.25, 512.125, 700};
        glyph.storeMetrics({612.125, 50, 50, 0, 1});
        for (int c = 0; c < commands; ++c) {
            double x = g * 0.37 + c * 10.1;
            double y = c * 7.3 - 100;
            switch (c % 6) {
                case 0:
                    glyph.fontPath.push_back(PathCommand::moveTo({x, y}));
                    break;
                case 5:
                    glyph.fontPath.push_back(PathCommand::closePath());
                    break;
                case 2:
                case 3:
                    glyph.fontPath.push_back(
                        PathCommand::curveTo({x + 1.5, y}, {x, y + 2.25}, {x + 3, y + 3}));
                    break;
                default:
                    glyph.fontPath.push_back(PathCommand::lineTo({x, y}));
            }
        }
        project.glyphs.push_back(std::move(glyph));
    }
    for (int k = 0; k < 500; ++k) {
        KerningPair pair;
        pair.leftGlyph = "glyph" + std::to_string(k);
        pair.rightGlyph = "glyph" + std::to_string(k + 1);
        pair.value = -k * 0.5;
        project.kerningPairs.push_back(pair);
    }
    return project;
}

const FontProject& largeProject() {
    static const FontProject project = makeProject(5000, 60);
    return project;
}

void BM_EncodeProject(benchmark::State& state) {
    const FontProject& project = largeProject();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = encodeProject(project);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_EncodeProject)->Unit(benchmark::kMillisecond);

void BM_DecodeProject(benchmark::State& state) {
    const std::string text = encodeProject(largeProject());
    for (auto _ : state) {
        FontProject project = decodeProject(text);
        benchmark::DoNotOptimize(project.glyphs.data());
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_DecodeProject)->Unit(benchmark::kMillisecond);

// The same text with the parser's padding after it, as a project read from a pipe is: a text
// in the writer's layout is read from copies of its glyphs all the same, any other in place.
void BM_DecodeProjectInPlace(benchmark::State& state) {
    std::string text = encodeProject(largeProject());
    text.reserve(text.size() + fileread::padding);
    for (auto _ : state) {
        FontProject project = decodeProject(text, text.capacity() - text.size());
        benchmark::DoNotOptimize(project.glyphs.data());
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_DecodeProjectInPlace)->Unit(benchmark::kMillisecond);

// Reading into the project read the time before, as the controller opens: no new memory.
void BM_DecodeProjectIntoOlder(benchmark::State& state) {
    std::string text = encodeProject(largeProject());
    text.reserve(text.size() + fileread::padding);
    FontProject project;
    for (auto _ : state) {
        decodeProject(text, text.capacity() - text.size(), project);
        benchmark::DoNotOptimize(project.glyphs.data());
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_DecodeProjectIntoOlder)->Unit(benchmark::kMillisecond);

// Encoding in pieces that go on as they come, through room kept between runs, as the controller
// saves.
void BM_EncodeProjectStreamed(benchmark::State& state) {
    const FontProject& project = largeProject();
    std::size_t bytes = 0;
    std::string room;
    for (auto _ : state) {
        bytes = 0;
        encodeProject(
            project,
            [&](std::string_view piece) {
                bytes += piece.size();
                benchmark::DoNotOptimize(piece.data());
            },
            room);
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_EncodeProjectStreamed)->Unit(benchmark::kMillisecond);

}  // namespace
