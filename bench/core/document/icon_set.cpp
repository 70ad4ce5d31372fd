/*
 * Produces repeatable SVG icon text for benchmark input and writes a numbered set of such files.
 * iconSvg seeds a Dice with the icon's index and draws every coordinate from it in one fixed
 * order. The same index therefore always yields the same bytes, and adding, removing or reordering
 * a roll call shifts every value drawn after it. writeIconSet creates the folder, writes
 * icon<i>.svg from iconSvg(i) for i from 0 to count - 1, and returns the paths in that order.
 */
#include "bench/core/document/icon_set.hpp"

#include <cstdint>
#include <fstream>

namespace quillmark::bench {

namespace {

// A small deterministic generator, so every run draws the same set.
class Dice {
  public:
    // The multiply wraps in unsigned 32-bit arithmetic, and the +1 keeps seed 0 from a zero state,
    // so Dice(0) starts at 1.
    explicit Dice(int seed) : state_(static_cast<std::uint32_t>(seed) * 2654435761u + 1) {}
    // A whole number from low to high, both included.
    int roll(int low, int high) {
        // A linear congruential step, which wraps modulo 2^32 through unsigned overflow.
        state_ = state_ * 1664525u + 1013904223u;
        // The low 8 bits are dropped before the remainder because the low bits of this kind of
        // generator repeat quickly. high must be at least low; roll(3, 6) takes the remainder by 4
        // and returns a value from 3 to 6.
        return low + static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(high - low + 1));
    }

  private:
    std::uint32_t state_;
};

std::string number(int value) {
    return std::to_string(value);
}

}  // namespace

std::string iconSvg(int index) {
    Dice dice(index);
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 "
        "24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\">\n"
        "  <style>.frame{fill:none;stroke:currentColor}.thin{stroke-width:1.5}"
        "g.part path{stroke-linecap:round}</style>\n";
    // The invisible helper square many sets put first.
    if (index % 3 == 0) {
        // Indexes 0, 3, 6 and so on get this path, so a third of the set starts with it.
        svg += "  <path stroke=\"none\" d=\"M0 0h24v24H0z\" fill=\"none\"/>\n";
    }
    svg += "  <path class=\"frame\" d=\"M" + number(dice.roll(3, 6)) + " " +
           number(dice.roll(4, 8)) + "a" + number(dice.roll(5, 8)) + " " + number(dice.roll(5, 8)) +
           " 0 0 1 " + number(dice.roll(10, 14)) + " 0\"/>\n";
    // The rotation turns about 12 12, the middle of the 24 by 24 view box.
    svg += "  <g class=\"part\" transform=\"translate(" + number(dice.roll(0, 2)) + " " +
           number(dice.roll(0, 2)) + ") rotate(" + number(dice.roll(0, 90)) + " 12 12)\">\n";
    svg += "    <rect x=\"" + number(dice.roll(3, 6)) + "\" y=\"" + number(dice.roll(3, 6)) +
           "\" width=\"" + number(dice.roll(8, 14)) + "\" height=\"" + number(dice.roll(8, 14)) +
           "\" rx=\"2\"/>\n";
    svg += "    <path d=\"M" + number(dice.roll(6, 9)) + " 12l" + number(dice.roll(2, 4)) + " " +
           number(dice.roll(2, 4)) + "l" + number(dice.roll(4, 6)) + " -" +
           number(dice.roll(4, 7)) + "\"/>\n";
    svg += "  </g>\n";
    svg += "  <circle cx=\"" + number(dice.roll(8, 16)) + "\" cy=\"" + number(dice.roll(8, 16)) +
           "\" r=\"" + number(dice.roll(2, 5)) + "\"/>\n";
    svg += "  <ellipse class=\"thin\" cx=\"12\" cy=\"" + number(dice.roll(14, 18)) + "\" rx=\"" +
           number(dice.roll(4, 8)) + "\" ry=\"" + number(dice.roll(2, 3)) + "\"/>\n";
    svg += "  <line x1=\"" + number(dice.roll(2, 6)) + "\" y1=\"" + number(dice.roll(18, 21)) +
           "\" x2=\"" + number(dice.roll(18, 22)) + "\" y2=\"" + number(dice.roll(18, 21)) +
           "\"/>\n";
    svg += "  <polyline points=\"" + number(dice.roll(3, 6)) + " 9 " + number(dice.roll(7, 10)) +
           " 5 " + number(dice.roll(12, 15)) + " 9\"/>\n";
    // Transforms apply right to left, so the translate runs in half-size units. A translate of 20
    // moves the star 10 on the grid, and its points from 2 to 22 end up between 11 and 23.
    svg += "  <g transform=\"scale(0.5) translate(" + number(dice.roll(20, 24)) + " " +
           number(dice.roll(20, 24)) + ")\">\n";
    svg += "    <polygon points=\"12 2 15 9 22 9 16 14 18 21 12 17 6 21 8 14 2 9 9 9\"/>\n";
    svg += "  </g>\n";
    // The dot that a zero-length round-capped stroke draws.
    svg += "  <path d=\"M12 " + number(dice.roll(15, 19)) + "h.01\"/>\n";
    svg += "</svg>\n";
    return svg;
}

std::vector<std::string> writeIconSet(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path path = folder / ("icon" + std::to_string(i) + ".svg");
        // The temporary stream is flushed and closed at the end of this statement, and binary mode
        // keeps the newlines as written.
        std::ofstream(path, std::ios::binary) << iconSvg(i);
        paths.push_back(path.string());
    }
    return paths;
}

}  // namespace quillmark::bench
