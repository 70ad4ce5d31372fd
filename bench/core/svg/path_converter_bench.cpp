// Path-data conversion throughput on generated data shaped like editor output: relative and
// absolute commands, three-decimal numbers, compact and spaced forms, arcs and line wraps.

#include <benchmark/benchmark.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/svg_parser.hpp"

namespace {

using quillmark::core::PathConverter;
using quillmark::core::Rect;
using quillmark::core::SVGParser;

// compact joins numbers with the fewest separators, while spaced and arcs put spaces between
// tokens. Only arcs adds arc commands, and only spaced breaks lines.
enum class Style { compact, spaced, arcs };

// Appends whole contours to text_ from a generator seeded with 42, so each style always yields the
// same text.
class PathWriter {
  public:
    explicit PathWriter(Style style) : style_(style) {}

    // Stops after the contour that reaches bytes, so the text can run past that size by up to one
    // contour and always ends with z.
    std::string make(std::size_t bytes) {
        while (text_.size() < bytes) contour();
        return text_;
    }

  private:
    void number(double range) {
        std::uniform_real_distribution<double> value(-range, range);
        // The value is rounded to three decimals and printed in shortest form by to_chars: 12.0
        // becomes "12", and 0.5 becomes "0.5".
        const double v = std::round(value(random_) * 1000) / 1000;
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        std::string text(buffer, end);
        const bool afterNumber =
            !text_.empty() && (std::isdigit(static_cast<unsigned char>(text_.back())) != 0);
        if (style_ == Style::compact) {
            // Editors drop leading zeros and any separator that the next number does not need.
            if (text.starts_with("0.")) text.erase(0, 1);
            if (text.starts_with("-0.")) text.erase(1, 1);
            // A minus sign always starts a new number, and so does a leading point after a number
            // that already has one. So 1.5 followed by .25 gives 1.5.25, but 12 followed by .25
            // needs 12,.25. After a command letter, afterNumber is false and no comma is added.
            const bool joins = text[0] == '-' || (text[0] == '.' && lastHadPoint_);
            if (afterNumber && !joins) text_ += ',';
            lastHadPoint_ = text.find('.') != std::string::npos;
        } else if (!text_.empty() && text_.back() != ' ') {
            text_ += ' ';
        }
        text_ += text;
    }

    void command(char letter) {
        if (style_ != Style::compact && !text_.empty()) text_ += ' ';
        text_ += letter;
    }

    void contour() {
        command('M');
        number(500);
        number(500);
        // Each contour has 8 to 31 segments.
        const int segments = 8 + static_cast<int>(random_() % 24);
        for (int i = 0; i < segments; ++i) {
            // Case 5, the arc, can be drawn only in the arcs style.
            switch (random_() % (style_ == Style::arcs ? 6 : 5)) {
                case 0:
                    command('c');
                    for (int k = 0; k < 6; ++k) number(40);
                    break;
                case 1:
                    command('s');
                    for (int k = 0; k < 4; ++k) number(40);
                    break;
                case 2:
                    command('l');
                    number(60);
                    number(60);
                    break;
                case 3:
                    command(random_() % 2 ? 'h' : 'v');
                    number(60);
                    break;
                case 4:
                    command('q');
                    for (int k = 0; k < 4; ++k) number(40);
                    break;
                default:
                    command('a');
                    number(30);
                    number(30);
                    number(90);
                    // The two arc flags are written as fixed text, ending in a space that the next
                    // number reuses.
                    text_ += random_() % 2 ? " 1 0 " : " 0 1 ";
                    number(40);
                    number(40);
                    break;
            }
            if (style_ == Style::spaced && random_() % 8 == 0) text_ += '\n';
        }
        // Every contour closes with z, which readsCompletely relies on.
        command('z');
    }

    Style style_;
    std::mt19937 random_{42};
    std::string text_;
    bool lastHadPoint_ = false;
};

// Generated data must read to its end, or the figure would measure an early stop.
bool readsCompletely(const std::string& data) {
    const auto commands = PathConverter::parsePath(data);
    // The last command must be a close path because every contour the writer makes ends in z.
    return !commands.empty() && commands.back().isClosePath();
}

void BM_ParsePath(benchmark::State& state, Style style) {
    // At least 1 MiB (1 << 20 bytes) of data is made before the timed loop.
    const std::string data = PathWriter(style).make(1 << 20);
    if (!readsCompletely(data)) state.SkipWithError("generated path data does not parse");
    for (auto _ : state) {
        auto commands = PathConverter::parsePath(data);
        benchmark::DoNotOptimize(commands.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_Convert(benchmark::State& state, Style style) {
    const std::string data = PathWriter(style).make(1 << 20);
    // Bounds are measured once, outside the loop, so only convert is timed.
    const Rect viewBox = SVGParser::pathBounds(data);
    if (!readsCompletely(data)) state.SkipWithError("generated path data does not parse");
    for (auto _ : state) {
        auto result = PathConverter::convert(data, viewBox, 1000);
        benchmark::DoNotOptimize(result.commands.data());
    }
    // Throughput is counted in bytes of path text per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

// Each line registers one function for one style, under a name such as BM_ParsePath/compact.
BENCHMARK_CAPTURE(BM_ParsePath, compact, Style::compact);
BENCHMARK_CAPTURE(BM_ParsePath, spaced, Style::spaced);
BENCHMARK_CAPTURE(BM_ParsePath, arcs, Style::arcs);
BENCHMARK_CAPTURE(BM_Convert, compact, Style::compact);
BENCHMARK_CAPTURE(BM_Convert, spaced, Style::spaced);
BENCHMARK_CAPTURE(BM_Convert, arcs, Style::arcs);

}  // namespace
