/*
 * Builds a whole font-data JSON document as one string, drawing every wobble and kerning choice
 * from a Mersenne Twister seeded by the caller, so one seed always yields the same text. Each
 * glyph gets a fixed header, a character when its index is below kCharacterCount, and a fontPath
 * of two rings written by ring(), 50 commands in all. Kerning pairs are then drawn until pairCount
 * distinct ordered pairs with a non-zero value exist.
 */
#include "bench/inkpress/font_data_generator.hpp"

#include <cmath>
#include <random>
#include <set>
#include <utility>

namespace inkpress::bench {
namespace {

// Glyphs g0 to g19999 get characters; any later glyph has no unicode key at all.
constexpr std::size_t kCharacterCount = 20000;

// Appends "key": {"x": .., "y": ..} with two decimals; the short keys used here keep it well
// inside the 96-byte buffer.
void point(std::string& out, const char* key, double x, double y) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "\"%s\": {\"x\": %.2f, \"y\": %.2f}", key, x, y);
    out += buffer;
}

// One ring of alternating lines and curves around (cx, cy): 1 + segments + 1 commands.
void ring(std::string& out, std::mt19937& random, double cx, double cy, double radius, int segments,
          bool& first) {
    // Only the on-curve points wobble; control points sit at a steady 1.1 times the radius.
    std::uniform_real_distribution<double> wobble(0.85, 1.15);
    const auto at = [&](double angle, double r) {
        return std::pair{cx + r * std::cos(angle), cy + r * std::sin(angle)};
    };
    // The ring starts at angle 0 on the exact radius, and the last segment reuses this point so
    // the contour closes without a gap.
    const auto [sx, sy] = at(0, radius);
    // first is shared by both rings of a glyph, so only the very first command of fontPath goes
    // without a leading comma.
    out += first ? "" : ",";
    first = false;
    out += "{\"type\": \"moveTo\", ";
    point(out, "point", sx, sy);
    out += "}";
    for (int i = 1; i <= segments; ++i) {
        const double a0 = 2 * M_PI * (i - 1) / segments, a1 = 2 * M_PI * i / segments;
        const auto [x, y] = i == segments ? std::pair{sx, sy} : at(a1, radius * wobble(random));
        // Odd steps are lines and even steps curves; with 30 segments that is 15 of each, the last
        // one a curve.
        if (i % 2) {
            out += ",{\"type\": \"lineTo\", ";
            point(out, "point", x, y);
        } else {
            // Control points at one and two thirds of the step's arc.
            const auto [c1x, c1y] = at(a0 + (a1 - a0) / 3, radius * 1.1);
            const auto [c2x, c2y] = at(a0 + 2 * (a1 - a0) / 3, radius * 1.1);
            out += ",{\"type\": \"curveTo\", ";
            point(out, "control1", c1x, c1y);
            out += ", ";
            point(out, "control2", c2x, c2y);
            out += ", ";
            point(out, "point", x, y);
        }
        out += "}";
    }
    out += ",{\"type\": \"closePath\"}";
}

}  // namespace

std::string makeFontData(std::size_t glyphCount, std::size_t pairCount, unsigned seed) {
    std::mt19937 random(seed);
    std::string out =
        "{\n\"name\": \"Bench Sans\", \"designer\": \"Bench\", \"version\": \"1.0\", "
        "\"copyright\": \"\", \"unitsPerEm\": 1000, \"ascender\": 800, \"descender\": -200, "
        "\"capHeight\": 700, \"xHeight\": 500,\n\"glyphs\": [\n";
    for (std::size_t g = 0; g < glyphCount; ++g) {
        out += g ? ",\n" : "";
        out += "{\"name\": \"g" + std::to_string(g) + "\", ";
        // Three-byte UTF-8: U+4E00 gives E4 B8 80, and the last index, U+9C1F, still stays below
        // U+10000 where four bytes would be needed.
        if (g < kCharacterCount) {  // CJK ideographs from U+4E00, all distinct
            const char32_t cp = 0x4E00 + static_cast<char32_t>(g);
            out += "\"unicode\": \"";
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            out += "\", ";
        }
        out +=
            "\"advanceWidth\": 600, \"leftSideBearing\": 50, \"rightSideBearing\": 50, "
            "\"fontPath\": [";
        bool first = true;
        ring(out, random, 300, 350, 280, 30, first);  // 32 commands
        ring(out, random, 300, 350, 120, 16, first);  // 18 commands
        out += "]}";
    }
    out += "\n],\n\"kerningPairs\": [\n";
    // Pairs are ordered, so (a, b) and (b, a) both count and a glyph may pair with itself; the
    // loop ends only once pairCount distinct pairs exist, so pairCount must not exceed glyphCount
    // squared.
    std::set<std::pair<std::size_t, std::size_t>> used;
    std::uniform_int_distribution<std::size_t> pick(0, glyphCount - 1);
    std::uniform_int_distribution<int> value(-120, 60);
    while (used.size() < pairCount) {
        const auto pair = std::pair{pick(random), pick(random)};
        const int v = value(random);
        // A zero value or a pair already used is dropped and both are drawn again.
        if (v == 0 || !used.insert(pair).second) continue;
        // used already holds the new pair here, so the first kept pair sees size 1 and gets no
        // comma.
        out += used.size() > 1 ? ",\n" : "";
        out += "{\"leftGlyph\": \"g" + std::to_string(pair.first) + "\", \"rightGlyph\": \"g" +
               std::to_string(pair.second) + "\", \"value\": " + std::to_string(v) + "}";
    }
    out += "\n]\n}\n";
    return out;
}

}  // namespace inkpress::bench
