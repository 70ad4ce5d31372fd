/*
 * Builds one simple glyph. The outline becomes quadratic points through appendConvertedOutline,
 * and each contour is rounded to the integer grid and thinned. The points are then packed as flags
 * and x/y deltas, with runs of equal flags stored once. The working vectors live in a thread-local
 * Scratch that is reused between calls on a thread. Coordinates, steps, contour counts or point
 * counts that a glyph cannot hold raise GlyphBuildError.
 */
#include "inkpress/truetype/glyph_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "inkpress/bytes/big_endian.hpp"
#include "inkpress/bytes/byte_writer.hpp"
#include "inkpress/truetype/glyph_build_error.hpp"
#include "inkpress/truetype/quadratic_converter.hpp"

namespace inkpress::truetype {
namespace {

// Tolerance in font units between cubic and quadratic; rounding to the grid then moves each
// coordinate by up to half a unit more.
constexpr double kMaxError = 1.0;
// A simple glyph's header (numberOfContours, xMin, yMin, xMax, yMax) and its instructionLength.
constexpr std::size_t kGlyphHeaderSize = 10;
constexpr std::size_t kInstructionLengthSize = 2;

// Each SameOrPositive bit means "delta is zero" when its Short bit is clear, and "the one-byte
// delta is positive" when it is set.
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

// floor(v + 0.5) without a library call for the coordinates glyphs hold.
double roundHalfUp(double v) {
    const double t = v + 0.5;
    // From 1e15 up, floor decides, because the int64 cast could overflow there. Below that, the
    // cast truncates toward zero, so a negative non-integer comes out one too high: v = -3 gives t
    // = -2.5, truncated -2, corrected to -3.
    if (!(std::abs(t) < 1e15)) return std::floor(t);
    const double truncated = double(std::int64_t(t));
    return truncated > t ? truncated - 1 : truncated;
}

std::int32_t toGrid(double v) {
    double r = roundHalfUp(v);
    // Checked after rounding: 32767.4 passes as 32767, while 32767.5 becomes 32768 and throws.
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

// Rounds a contour to the grid onto the end of out, drops on-curve points that repeat their
// predecessor, and leaves out on-curve points that sit exactly halfway between two off-curve
// neighbours.
void appendGridContour(const QuadPoint* contour, std::size_t size, std::vector<GridPoint>& out) {
    // Comparisons start at first, so a contour's duplicates are never matched against the previous
    // contour's points.
    const std::size_t first = out.size();
    for (std::size_t i = 0; i < size; ++i) {
        const QuadPoint& p = contour[i];
        GridPoint g{toGrid(p.x), toGrid(p.y), p.onCurve};
        if (g.onCurve && out.size() > first && out.back().onCurve && samePlace(out.back(), g)) {
            continue;
        }
        out.push_back(g);
    }
    // Rounding can land trailing on-curve points on the contour's first point; they are dropped,
    // but at least one point always stays.
    while (out.size() - first > 1 && out.back().onCurve && samePlace(out.back(), out[first])) {
        out.pop_back();
    }
    // Filtered in place: a point is only ever moved to its own place or an earlier one, so the
    // neighbours read below are still the rounded ones.
    GridPoint* points = out.data() + first;
    const std::size_t count = out.size() - first;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const GridPoint p = points[i];
        // The first point is never dropped, and contours of two or fewer points keep every point.
        // Example: off (10,0), on (15,4), off (20,8) passes the exact test, 30 = 10 + 20 and 8 = 0
        // + 8, so the on-curve point is left to be implied.
        if (i > 0 && p.onCurve && count > 2) {
            const GridPoint& before = points[i - 1];
            const GridPoint& after = points[(i + 1) % count];
            if (!before.onCurve && !after.onCurve && 2 * p.x == before.x + after.x &&
                2 * p.y == before.y + after.y) {
                continue;
            }
        }
        points[kept++] = p;
    }
    out.resize(first + kept);
}

// Flag bits and coordinate bytes for one delta on one axis.
std::uint8_t packDelta(std::int32_t delta, std::uint8_t shortBit, std::uint8_t sameBit,
                       std::vector<std::uint8_t>& bytes, const char* axis) {
    if (delta == 0) return sameBit;
    // A one-byte delta stores its magnitude, and the sign rides on the same bit: -7 writes byte 7
    // with only the Short bit set.
    if (delta >= -255 && delta <= 255) {
        bytes.push_back(std::uint8_t(std::abs(delta)));
        return std::uint8_t(shortBit | (delta > 0 ? sameBit : 0));
    }
    // A delta between two in-range coordinates can reach 65535; a step from x = -30000 to 30000
    // (60000) throws here.
    if (delta < std::numeric_limits<std::int16_t>::min() ||
        delta > std::numeric_limits<std::int16_t>::max()) {
        throw GlyphBuildError(std::string("outline spans more than 32767 units along ") + axis +
                              " between two points; TrueType cannot store that step");
    }
    // Long form: neither bit is set, and the signed value takes two bytes.
    appendU16(bytes, std::uint16_t(delta));
    return 0;
}

// Buffers kept from one glyph to the next, so that building a glyph allocates only its bytes.
struct Scratch {
    std::vector<QuadPoint> quadPoints;
    std::vector<std::size_t> quadEnds;
    std::vector<GridPoint> points;
    std::vector<std::size_t> ends;
    std::vector<std::uint8_t> flags, xBytes, yBytes;
};

}  // namespace

Glyph buildGlyph(const Outline& outline) {
    thread_local Scratch scratch;
    scratch.quadPoints.clear();
    scratch.quadEnds.clear();
    appendConvertedOutline(outline, kMaxError, scratch.quadPoints, scratch.quadEnds);
    std::vector<GridPoint>& points = scratch.points;
    std::vector<std::size_t>& ends = scratch.ends;
    points.clear();
    ends.clear();
    std::size_t begin = 0;
    for (std::size_t end : scratch.quadEnds) {
        // Each quadEnds entry is one past a contour's last point in quadPoints; ends records the
        // same boundary after thinning.
        appendGridContour(scratch.quadPoints.data() + begin, end - begin, points);
        ends.push_back(points.size());
        begin = end;
    }

    Glyph glyph;
    const std::size_t pointCount = points.size();
    // An outline without contours yields a default Glyph, which the glyf assembly treats as empty.
    if (ends.empty()) return glyph;
    if (ends.size() > std::size_t(std::numeric_limits<std::int16_t>::max())) {
        throw GlyphBuildError("outline has " + std::to_string(ends.size()) +
                              " contours; a TrueType glyph holds at most 32767");
    }
    if (pointCount > 0xFFFF) {
        throw GlyphBuildError("outline has " + std::to_string(pointCount) +
                              " points after conversion; a TrueType glyph holds at most 65535");
    }
    glyph.contourCount = std::uint16_t(ends.size());
    glyph.pointCount = std::uint16_t(pointCount);

    std::int32_t xMin = std::numeric_limits<std::int32_t>::max(), yMin = xMin;
    std::int32_t xMax = std::numeric_limits<std::int32_t>::min(), yMax = xMax;
    std::vector<std::uint8_t>& flags = scratch.flags;
    std::vector<std::uint8_t>& xBytes = scratch.xBytes;
    std::vector<std::uint8_t>& yBytes = scratch.yBytes;
    flags.clear();
    xBytes.clear();
    yBytes.clear();
    // Starting from (0,0) makes the first delta the first point's absolute position. Deltas then
    // continue across contour boundaries.
    GridPoint previous{0, 0, true};
    for (const GridPoint& p : points) {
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
    // toGrid has already confined every coordinate to the 16-bit range, so these narrowing casts
    // keep the value.
    glyph.xMin = std::int16_t(xMin);
    glyph.yMin = std::int16_t(yMin);
    glyph.xMax = std::int16_t(xMax);
    glyph.yMax = std::int16_t(yMax);

    // Runs of three or more equal flags are stored once with a repeat count.
    std::size_t flagBytes = 0;
    // This sizing pass repeats the writing loop below exactly, so the reserve is exact. Runs stop
    // at 256 because the repeat byte counts at most 255 extra copies. Five equal flags take 2
    // bytes, while two are written plainly, since a repeat would cost the same.
    for (std::size_t i = 0; i < flags.size();) {
        std::size_t run = 1;
        while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256) ++run;
        flagBytes += run >= 3 ? 2 : run;
        i += run;
    }
    ByteWriter out;
    out.reserve(kGlyphHeaderSize + sizeof(std::uint16_t) * ends.size() + kInstructionLengthSize +
                flagBytes + xBytes.size() + yBytes.size());
    out.u16(glyph.contourCount);
    for (std::int16_t v : {glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax}) out.i16(v);
    // endPtsOfContours holds each contour's last index, and pointCount <= 65535 keeps it within 16
    // bits.
    for (std::size_t end : ends) out.u16(std::uint32_t(end - 1));  // endPtsOfContours
    out.u16(0);                                                    // no instructions
    for (std::size_t i = 0; i < flags.size();) {
        std::size_t run = 1;
        while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256) ++run;
        if (run >= 3) {
            out.u8(flags[i] | kRepeat);
            out.u8(std::uint32_t(run - 1));
        } else {
            for (std::size_t k = 0; k < run; ++k) out.u8(flags[i]);
        }
        i += run;
    }
    out.append(xBytes);
    out.append(yBytes);
    glyph.data = out.take();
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
    // The inner box is inset 50 units on every side, so each wall is 50 units thick. The closing
    // line of each box is left implicit: the converter adds it because the last corner differs
    // from the start.
    return {box({{50, 0}, {450, 0}, {450, 700}, {50, 700}}),
            box({{100, 50}, {100, 650}, {400, 650}, {400, 50}})};
}

}  // namespace inkpress::truetype
