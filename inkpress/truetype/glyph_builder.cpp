#include "inkpress/truetype/glyph_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "inkpress/truetype/glyph_build_error.hpp"
#include "inkpress/truetype/quadratic_converter.hpp"

namespace inkpress::truetype {
namespace {

constexpr double kMaxError = 1.0;

enum Flag : std::uint8_t {
    kOnCurve = 0x01,
    kXShort = 0x02,
    kYShort = 0x04,
    kRepeat = 0x08,
    kXSameOrPositive = 0x10,
    kYSameOrPositive = 0x20,
};

struct GridPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool onCurve = true;
};

bool samePlace(const GridPoint& a, const GridPoint& b) {
    return a.x == b.x && a.y == b.y;
}

std::int32_t toGrid(double v) {
    double r = std::floor(v + 0.5);
    if (r < std::numeric_limits<std::int16_t>::min() ||
        r > std::numeric_limits<std::int16_t>::max()) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", r);
        throw GlyphBuildError(
            std::string("outline coordinate ") + text +
            " is outside the 16-bit range of TrueType outlines (-32768 to 32767)");
    }
    return std::int32_t(r);
}

// Rounds a contour to the grid, drops on-curve points that repeat their predecessor, and leaves
// out on-curve points that sit exactly halfway between two off-curve neighbours.
std::vector<GridPoint> gridContour(const QuadContour& contour) {
    std::vector<GridPoint> points;
    for (const QuadPoint& p : contour) {
        GridPoint g{toGrid(p.x), toGrid(p.y), p.onCurve};
        if (g.onCurve && !points.empty() && points.back().onCurve && samePlace(points.back(), g)) {
            continue;
        }
        points.push_back(g);
    }
    while (points.size() > 1 && points.back().onCurve && samePlace(points.back(), points.front())) {
        points.pop_back();
    }
    std::vector<GridPoint> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const GridPoint& p = points[i];
        if (i > 0 && p.onCurve && points.size() > 2) {
            const GridPoint& before = points[i - 1];
            const GridPoint& after = points[(i + 1) % points.size()];
            if (!before.onCurve && !after.onCurve && 2 * p.x == before.x + after.x &&
                2 * p.y == before.y + after.y) {
                continue;
            }
        }
        kept.push_back(p);
    }
    return kept;
}

void putU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// Flag bits and coordinate bytes for one delta on one axis.
std::uint8_t packDelta(std::int32_t delta, std::uint8_t shortBit, std::uint8_t sameBit,
                       std::vector<std::uint8_t>& bytes, const char* axis) {
    if (delta == 0) return sameBit;
    if (delta >= -255 && delta <= 255) {
        bytes.push_back(std::uint8_t(std::abs(delta)));
        return std::uint8_t(shortBit | (delta > 0 ? sameBit : 0));
    }
    if (delta < std::numeric_limits<std::int16_t>::min() ||
        delta > std::numeric_limits<std::int16_t>::max()) {
        throw GlyphBuildError(std::string("outline spans more than 32767 units along ") + axis +
                              " between two points; TrueType cannot store that step");
    }
    putU16(bytes, std::uint16_t(std::int16_t(delta)));
    return 0;
}

}  // namespace

Glyph buildGlyph(const Outline& outline) {
    std::vector<std::vector<GridPoint>> contours;
    for (const QuadContour& c : convertOutline(outline, kMaxError))
        contours.push_back(gridContour(c));

    Glyph glyph;
    std::size_t pointCount = 0;
    for (const auto& c : contours) pointCount += c.size();
    if (contours.empty()) return glyph;
    if (contours.size() > std::size_t(std::numeric_limits<std::int16_t>::max())) {
        throw GlyphBuildError("outline has " + std::to_string(contours.size()) +
                              " contours; a TrueType glyph holds at most 32767");
    }
    if (pointCount > 0xFFFF) {
        throw GlyphBuildError("outline has " + std::to_string(pointCount) +
                              " points after conversion; a TrueType glyph holds at most 65535");
    }
    glyph.contourCount = std::uint16_t(contours.size());
    glyph.pointCount = std::uint16_t(pointCount);

    std::int32_t xMin = std::numeric_limits<std::int32_t>::max(), yMin = xMin;
    std::int32_t xMax = std::numeric_limits<std::int32_t>::min(), yMax = xMax;
    std::vector<std::uint8_t> flags, xBytes, yBytes;
    std::vector<std::uint8_t>& out = glyph.data;
    putU16(out, glyph.contourCount);
    for (int i = 0; i < 4; ++i) putU16(out, 0);  // bounds, filled in below
    std::size_t end = 0;
    GridPoint previous{0, 0, true};
    for (const auto& c : contours) {
        end += c.size();
        putU16(out, std::uint32_t(end - 1));
        for (const GridPoint& p : c) {
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
            std::uint8_t flag = p.onCurve ? kOnCurve : 0;
            flag |= packDelta(p.x - previous.x, kXShort, kXSameOrPositive, xBytes, "x");
            flag |= packDelta(p.y - previous.y, kYShort, kYSameOrPositive, yBytes, "y");
            flags.push_back(flag);
            previous = p;
        }
    }
    putU16(out, 0);  // no instructions
    for (std::size_t i = 0; i < flags.size();) {
        std::size_t run = 1;
        while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256) ++run;
        if (run >= 3) {
            out.push_back(flags[i] | kRepeat);
            out.push_back(std::uint8_t(run - 1));
        } else {
            out.insert(out.end(), run, flags[i]);
        }
        i += run;
    }
    out.insert(out.end(), xBytes.begin(), xBytes.end());
    out.insert(out.end(), yBytes.begin(), yBytes.end());

    glyph.xMin = std::int16_t(xMin);
    glyph.yMin = std::int16_t(yMin);
    glyph.xMax = std::int16_t(xMax);
    glyph.yMax = std::int16_t(yMax);
    for (int i = 0; i < 4; ++i) {
        std::int16_t v = i == 0   ? glyph.xMin
                         : i == 1 ? glyph.yMin
                         : i == 2 ? glyph.xMax
                                  : glyph.yMax;
        out[2 + 2 * i] = std::uint8_t(std::uint16_t(v) >> 8);
        out[3 + 2 * i] = std::uint8_t(std::uint16_t(v));
    }
    return glyph;
}

Outline notdefOutline() {
    auto box = [](std::vector<Point> corners) {
        Contour c;
        c.start = corners.front();
        for (std::size_t i = 1; i < corners.size(); ++i) {
            c.segments.push_back({Segment::Kind::Line, {}, {}, corners[i]});
        }
        return c;
    };
    return {box({{50, 0}, {450, 0}, {450, 700}, {50, 700}}),
            box({{100, 50}, {100, 650}, {400, 650}, {400, 50}})};
}

}  // namespace inkpress::truetype
