// The stroke outliner against an independent renderer: librsvg draws each case's stroke and the
// outline filled with the nonzero rule, and the two pictures must agree. Beside that, properties
// that need no renderer: finite numbers on degenerate input, the point count of an icon, and the
// sign of the winding inside and outside the stroke.

#include "Quillmark/core/svg/stroker.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Quillmark/core/svg/path_converter.hpp"
#include "path_text.hpp"
#include "tests/support/outline_icon.hpp"

namespace quillmark::core {
namespace {

using Cap = StrokeStyle::Cap;
using Join = StrokeStyle::Join;

// Both pictures are rendered at this size, so index y * pixels + x names the same pixel in each.
constexpr int pixels = 512;

// ink holds one flag per pixel, row by row; valid stays false when a tool fails or its output is
// not the expected grey map.
struct Picture {
    std::vector<bool> ink;
    bool valid = false;
};

// Creates a fresh folder under the system temp directory and deletes it with everything in it on
// destruction; path stays empty if creation fails, which the test checks first.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stroker-XXXXXX").string();
        // mkdtemp replaces the Xs in place, so it is given the string's own writable buffer, and
        // on success the string names the folder.
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// librsvg's picture of an SVG, read back as a grey map through ImageMagick; ink is darker than
// mid grey.
Picture render(const std::filesystem::path& folder, const std::string& svg) {
    // Both file names are fixed within the folder, so each render overwrites the last one and
    // renders must not overlap.
    const std::filesystem::path source = folder / "picture.svg", grey = folder / "picture.pgm";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // rsvg-convert reads it.
    std::ofstream(source) << svg;
    // The white background removes transparency, and ImageMagick turns the PNG into an 8-bit
    // binary grey map with no alpha.
    const std::string command =
        "rsvg-convert -w " + std::to_string(pixels) + " -h " + std::to_string(pixels) +
        " -b white '" + source.string() +
        "' | convert png:- -alpha off -colorspace Gray -depth 8 'pgm:" + grey.string() + "'";
    Picture picture;
    if (std::system(command.c_str()) != 0) return picture;
    std::ifstream in(grey, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Skips the single whitespace byte that ends the PGM header before the pixel bytes.
    in.get();
    if (magic != "P5" || width != pixels || height != pixels || maximum != 255) return picture;
    std::vector<unsigned char> bytes(std::size_t(pixels) * pixels);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!in) return picture;
    picture.ink.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) picture.ink[i] = bytes[i] < 128;
    picture.valid = true;
    return picture;
}

struct Agreement {
    double iou = 0;
    // Pixels that differ away from the reference's edges (one pixel either side forgiven).
    int farOff = 0;
    int ink = 0;
};

// IoU is the ink both pictures share over the ink either has. A mismatched pixel counts as far off
// only when its whole 3 by 3 neighbourhood in the reference matches the reference at that pixel,
// so misses along the reference's edges are forgiven.
Agreement compare(const Picture& reference, const Picture& outline) {
    Agreement result;
    int both = 0, either = 0;
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            const std::size_t i = std::size_t(y) * pixels + x;
            const bool r = reference.ink[i], o = outline.ink[i];
            result.ink += r;
            both += r && o;
            either += r || o;
            if (r == o) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= pixels || ny >= pixels) continue;
                    edge = reference.ink[std::size_t(ny) * pixels + nx] != r;
                }
            result.farOff += !edge;
        }
    }
    // Two blank pictures agree completely instead of dividing by zero.
    result.iou = either == 0 ? 1 : double(both) / either;
    return result;
}

// The defaults give SVG's initial miter limit of 4, a solid stroke and the 24-unit icon box.
struct Case {
    const char* name;
    const char* d;
    double width;
    Cap cap;
    Join join;
    double miterLimit = 4;
    std::vector<double> dashes = {};
    double dashOffset = 0;
    const char* viewBox = "0 0 24 24";
    // What to draw as the reference instead of the stroke, where librsvg differs from browsers.
    const char* expected = nullptr;
};

const char* capName(Cap cap) {
    return cap == Cap::butt ? "butt" : cap == Cap::round ? "round" : "square";
}
const char* joinName(Join join) {
    return join == Join::miter ? "miter" : join == Join::round ? "round" : "bevel";
}

// Copies the stroke settings the outliner reads; the viewBox and the reference override are used
// only for drawing.
StrokeStyle styleOf(const Case& c) {
    StrokeStyle style;
    style.width = c.width;
    style.cap = c.cap;
    style.join = c.join;
    style.miterLimit = c.miterLimit;
    style.dashes = c.dashes;
    style.dashOffset = c.dashOffset;
    return style;
}

// Only a viewBox is given, so rsvg-convert's -w and -h scale it to fill the 512-pixel square.
std::string svgAround(const char* viewBox, const std::string& body) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"") + viewBox + "\">" +
           body + "</svg>";
}

std::string strokedSvg(const Case& c) {
    std::ostringstream s;
    // 17 significant digits write each double so that it reads back unchanged, for widths like 0.2
    // and the dash values.
    s.precision(17);
    s << "<path d=\"" << c.d << "\" fill=\"none\" stroke=\"#000\" stroke-width=\"" << c.width
      << "\" stroke-linecap=\"" << capName(c.cap) << "\" stroke-linejoin=\"" << joinName(c.join)
      << "\" stroke-miterlimit=\"" << c.miterLimit << "\"";
    // Dash attributes are written only for a dashed case, so solid cases use the renderer's
    // defaults.
    if (!c.dashes.empty()) {
        s << " stroke-dasharray=\"";
        for (std::size_t i = 0; i < c.dashes.size(); ++i) s << (i ? " " : "") << c.dashes[i];
        s << "\" stroke-dashoffset=\"" << c.dashOffset << "\"";
    }
    s << "/>";
    return svgAround(c.viewBox, s.str());
}

// The outline uses the same viewBox and the nonzero rule, so parts of the outline that overlap and
// wind the same way paint once.
std::string filledSvg(const char* viewBox, const std::vector<PathCommand>& outline) {
    return svgAround(viewBox, "<path d=\"" + testing::pathText(outline) +
                                  "\" fill=\"#000\" fill-rule=\"nonzero\"/>");
}

const std::vector<Case>& cases() {
    // Built once on first use and shared by every run of the test.
    static const std::vector<Case> table = {
        {"polyline butt", "M3 19 L9 5 L13 19 L21 15", 2, Cap::butt, Join::miter},
        {"polyline round", "M3 19 L9 5 L13 19 L21 15", 2, Cap::round, Join::miter},
        {"polyline square", "M3 19 L9 5 L13 19 L21 15", 2, Cap::square, Join::miter},
        {"shallow turns square", "M2 14 L8 12 L14 11.5 L22 12", 2, Cap::square, Join::miter},
        {"miter", "M3 20 L12 6 L21 20", 3, Cap::butt, Join::miter},
        {"miter limit kept", "M4 20 L12 4 L14 20", 2, Cap::butt, Join::miter, 4},
        {"miter limit exceeded", "M4 20 L12 4 L14 20", 2, Cap::butt, Join::miter, 2},
        {"round join", "M4 20 L12 4 L14 20", 2, Cap::butt, Join::round},
        {"bevel join", "M4 20 L12 4 L14 20", 2, Cap::butt, Join::bevel},
        {"turn back round", "M4 12 H20 L6 12.5", 2, Cap::butt, Join::round},
        {"rectangle", "M5 5 H19 V19 H5 Z", 2, Cap::butt, Join::miter},
        {"triangle", "M12 3 L21 20 H3 Z", 2, Cap::round, Join::miter},
        {"triangle bevel", "M12 3 L21 20 H3 Z", 2, Cap::butt, Join::bevel},
        {"circle", "M4 12 A8 8 0 1 0 20 12 A8 8 0 1 0 4 12 Z", 2, Cap::butt, Join::miter},
        {"s curve", "M3 12 C8 0 16 24 21 12", 2, Cap::round, Join::round},
        {"cusp", "M4 18 C20 4 4 4 20 18", 2, Cap::butt, Join::miter},
        {"cusp round", "M4 18 C20 4 4 4 20 18", 2, Cap::round, Join::round},
        {"tight curve", "M6 18 C13 4 11 4 18 18", 6, Cap::butt, Join::miter},
        // librsvg leaves a hole in the middle, though every point there lies on a normal of the
        // circle within half the width; browsers paint the whole disc.
        {"small circle wide",
         "M11 12 A1 1 0 1 0 13 12 A1 1 0 1 0 11 12 Z",
         4,
         Cap::butt,
         Join::round,
         4,
         {},
         0,
         "0 0 24 24",
         "<circle cx=\"12\" cy=\"12\" r=\"3\"/>"},
        {"loop", "M4 20 C24 2 0 2 20 20", 3, Cap::butt, Join::bevel},
        {"round dot", "M12 12 Z", 4, Cap::round, Join::miter},
        {"square dot", "M12 12 L12 12", 4, Cap::square, Join::miter},
        {"near dot round", "M12 16h.01", 4, Cap::round, Join::round},
        {"near dot square", "M12 16h.01", 4, Cap::square, Join::miter},
        {"dashed line", "M2 12 H22", 2, Cap::butt, Join::miter, 4, {3, 2}},
        {"dashed line offset", "M2 12 H22", 2, Cap::square, Join::miter, 4, {3, 2}, 1.5},
        {"dashed line negative", "M2 12 H22", 2, Cap::round, Join::miter, 4, {3, 2}, -1},
        {"dotted line", "M2 12 H22", 2, Cap::round, Join::miter, 4, {0, 4}},
        {"dashed curve", "M3 12 C8 0 16 24 21 12", 2, Cap::round, Join::round, 4, {4, 2, 1, 2}},
        {"dashed closed", "M5 5 H19 V19 H5 Z", 2, Cap::butt, Join::miter, 4, {7, 3}, 2.5},
        // On at both ends: the last dash runs on through the start into the first, joined there.
        {"dashed closed ends", "M5 5 H19 V19 H5 Z", 2, Cap::square, Join::round, 4, {6, 2}, 3},
        {"dashed closed ends miter", "M5 5 H19 V19 H5 Z", 2, Cap::butt, Join::miter, 4, {6, 2}, 3},
        // A dash that begins exactly on a corner is joined there, its start cap facing back
        // along the segment before.
        {"dash from a corner", "M4 4 H12 V20", 4, Cap::butt, Join::miter, 4, {4, 4}},
        {"dash from a corner round", "M4 4 H12 V20", 4, Cap::round, Join::miter, 4, {4, 4}},
        {"dash from a slanted corner", "M4 4 L10 12 H22", 4, Cap::butt, Join::miter, 4, {2, 8}},
        // A dash that ends exactly on a corner keeps its cap there.
        {"dash to a corner", "M4 4 H12 V20", 4, Cap::round, Join::miter, 4, {8, 4}},
        {"dashed closed from the start", "M4 4 L10 12 H4 Z", 2, Cap::butt, Join::miter, 4, {4, 4}},
        {"dashed closed to the start",
         "M5 5 H19 V19 H5 Z",
         2,
         Cap::butt,
         Join::miter,
         4,
         {4, 4},
         4},
        {"dashed closed negative", "M5 5 H19 V19 H5 Z", 2, Cap::butt, Join::round, 4, {5, 3}, -3},
        {"thin", "M3 19 C8 0 16 24 21 5", 0.2, Cap::butt, Join::miter},
        {"thick", "M5 18 L12 6 C16 6 19 9 19 13", 8, Cap::round, Join::miter},
    };
    return table;
}

TEST(Stroker, drawsWhatLibrsvgDrawsForTheStroke) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The tolerance 0.024 is about half a pixel: the 24-unit box over 512 pixels gives about
        // 0.047 units per pixel.
        const std::vector<PathCommand> outline =
            outlineStroke(PathConverter::parsePath(c.d), styleOf(c), 0.024);
        const Picture reference =
            render(folder.path, c.expected ? svgAround(c.viewBox, c.expected) : strokedSvg(c));
        const Picture drawn = render(folder.path, filledSvg(c.viewBox, outline));
        ASSERT_TRUE(reference.valid && drawn.valid) << "rsvg-convert and convert must run";
        const Agreement a = compare(reference, drawn);
        // Printed for every case, passing or not, so the margins can be read from the log.
        std::printf("%-24s IoU %.4f, %d pixels off the edges, %zu commands\n", c.name, a.iou,
                    a.farOff, outline.size());
        // Both bounds must hold: an IoU of at least 0.98, and at most 4 far-off pixels plus one
        // per 1000 ink pixels, so 20000 ink pixels allow 24.
        EXPECT_GE(a.iou, 0.98);
        EXPECT_LE(a.farOff, 4 + a.ink / 1000);
    }
}

// Round caps and joins; the remaining fields keep StrokeStyle's defaults.
StrokeStyle roundStyle(double width) {
    StrokeStyle style;
    style.width = width;
    style.cap = Cap::round;
    style.join = Join::round;
    return style;
}

std::size_t pointCount(const std::vector<PathCommand>& commands) {
    std::size_t points = 0;
    for (const PathCommand& command : commands) points += command.pointCount();
    return points;
}

TEST(Stroker, keepsATypicalIconToAFewHundredPoints) {
    std::size_t points = 0;
    // The icon's paths, stroke width and tolerance come from the shared support header; the total
    // over all its paths must stay within 400.
    for (const std::string_view d : quillmark::testing::outlineIconPaths) {
        points += pointCount(outlineStroke(PathConverter::parsePath(d),
                                           roundStyle(quillmark::testing::outlineIconStrokeWidth),
                                           quillmark::testing::outlineIconTolerance));
    }
    std::printf("icon: %zu points\n", points);
    EXPECT_LE(points, 400u);
}

// The commands as closed polylines, each cubic cut into short chords.
std::vector<std::vector<Point>> flattened(const std::vector<PathCommand>& commands) {
    std::vector<std::vector<Point>> polygons;
    Point at{};
    // Each moveTo opens a polygon, lines add their point and each cubic adds 64 samples evenly
    // spaced in t; closePath adds nothing because winding joins each polygon's last point back to
    // its first.
    for (const PathCommand& command : commands) {
        if (command.isMoveTo()) {
            polygons.push_back({command.point()});
        } else if (command.isLineTo()) {
            polygons.back().push_back(command.point());
        } else if (command.isCurveTo()) {
            const Point a = at, b = command.control1(), c = command.control2(), d = command.end();
            // Samples start at i = 1 because the curve's start is already the polygon's last
            // point.
            for (int i = 1; i <= 64; ++i) {
                const double t = i / 64.0, u = 1 - t;
                polygons.back().push_back(
                    {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                     u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y +
                         t * t * t * d.y});
            }
        }
        // at follows the end of every drawing command so the next cubic starts from it.
        if (!command.isClosePath()) at = command.point();
    }
    return polygons;
}

// The winding number of p, counted positive for contours whose shoelace sum is positive.
int winding(const std::vector<std::vector<Point>>& polygons, Point p) {
    int w = 0;
    for (const std::vector<Point>& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            // The modulo wraps the last point back to the first, closing every polygon.
            const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            // An edge counts when p.y lies in the half-open span between its ends' y values, so a
            // crossing through a shared vertex is counted once; side's sign tells which side of
            // the edge p lies on, and only crossings with p on the matching side count.
            if (a.y <= p.y && b.y > p.y && side > 0) ++w;
            if (a.y > p.y && b.y <= p.y && side < 0) --w;
        }
    }
    return w;
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
    // The projection of p onto the line is clamped to the segment; a zero-length segment measures
    // to a. For p = (5, 5), a = (0, 0), b = (10, 0): t = 0.5 and the distance is 5.
    const double t = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// With round caps and joins the stroke is every point within half the width of the path, so
// the winding must be positive there and zero elsewhere, away from a thin band at the edge.
TEST(Stroker, windsPositivelyInsideARoundStrokeAndNotAtAllOutside) {
    // Tight and cusped curves, a loop, a circle narrower than its stroke, tiny zigzags, a sharp
    // turn back, a triangle retraced to its start and a cubic that doubles back over its line.
    const struct {
        const char* d;
        double width;
    } paths[] = {
        {"M6 18 C13 4 11 4 18 18", 6},
        {"M11 12 A1 1 0 1 0 13 12 A1 1 0 1 0 11 12 Z", 4},
        {"M4 18 C20 4 4 4 20 18", 2},
        {"M4 20 C24 2 0 2 20 20", 3},
        {"M10 10 L10.3 10 L10 10.3 L10.3 10.3 L14 14", 3},
        {"M4 12 H20 L6 12.5", 2},
        {"M12 3 L21 20 H3 L12 3 Z", 5},
        {"M3 12 C3 12 3 12 21 12 C21 12 12 14 3 12", 2},
    };
    for (const auto& c : paths) {
        SCOPED_TRACE(c.d);
        const std::vector<PathCommand> path = PathConverter::parsePath(c.d);
        // Tolerance 0.01 keeps the outline's error well inside the 0.03 band skipped at the
        // stroke's edge.
        const auto polygons = flattened(outlineStroke(path, roundStyle(c.width), 0.01));
        const auto centre = flattened(path);
        int inside = 0, outside = 0;
        for (double y = -2; y <= 26; y += 0.125) {
            for (double x = -2; x <= 26; x += 0.125) {
                double distance = INFINITY;
                // Distances use consecutive points only, so open paths get no closing segment; the
                // closed paths here return to their start explicitly.
                for (const auto& line : centre)
                    for (std::size_t i = 0; i + 1 < line.size(); ++i)
                        distance =
                            std::min(distance, distanceToSegment({x, y}, line[i], line[i + 1]));
                const int w = winding(polygons, {x, y});
                // Holds at every sample, including the band at the edge that is otherwise skipped.
                ASSERT_GE(w, 0) << x << "," << y;
                // Samples within 0.03 of the edge get no inside or outside check, leaving room for
                // flattening and curve approximation.
                if (distance < c.width / 2 - 0.03) {
                    ++inside;
                    ASSERT_GT(w, 0) << x << "," << y;
                } else if (distance > c.width / 2 + 0.03) {
                    ++outside;
                    ASSERT_EQ(w, 0) << x << "," << y;
                }
            }
        }
        // Guards against a grid or path that leaves either side untested.
        EXPECT_GT(inside, 100);
        EXPECT_GT(outside, 100);
    }
}

// Every number finite, nothing negative in the winding, and something drawn, for degenerate
// curves and turns under each cap and join.
TEST(Stroker, staysFiniteOnDegenerateInput) {
    // Zero-length tangents at either end, curves that return to their start, a collinear
    // backtrack, near-zero and huge coordinates, repeated points, and smooth and quadratic
    // continuations.
    const char* const paths[] = {
        "M0 0 C0 0 0 0 10 10",
        "M0 0 C0 0 10 10 10 10",
        "M0 0 C10 10 10 10 0 0",
        "M0 0 C10 0 -5 0 5 0",
        "M0 0 C5 0 5 0 5 0",
        "M0 0 L1e-12 0 L10 10",
        "M0 0 L10 0 L0 0",
        "M0 0 L10 0 L0 1e-9 Z",
        "M0 0 C1e-9 0 0 1e-9 10 10",
        "M5 5 C5 5 5 5 5 5",
        "M1e15 1e15 L1e15 0",
        "M0 0 L10 10 L10 10 L10 10 L0 20",
        "M0 0 C10 10 0 10 10 0 S0 -10 10 10",
        "M0 0 Q5 10 10 0 T20 0",
        "M0 0 h1e-300 v1e-300",
    };
    for (const char* d : paths) {
        for (const Cap cap : {Cap::butt, Cap::round, Cap::square}) {
            for (const Join join : {Join::miter, Join::round, Join::bevel}) {
                SCOPED_TRACE(std::string(d) + " " + capName(cap) + " " + joinName(join));
                StrokeStyle style;
                style.width = 3;
                style.cap = cap;
                style.join = join;
                const auto outline = outlineStroke(PathConverter::parsePath(d), style, 0.01);
                for (const PathCommand& command : outline)
                    for (const Point& p : command.points())
                        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                // Round and square caps must draw something for every path here, including the
                // zero-length ones; butt caps are not checked for output.
                if (cap != Cap::butt) {
                    EXPECT_FALSE(outline.empty());
                }
                const auto polygons = flattened(outline);
                // Samples 31 points along a line through the origin, from (-7, -4) to (14, 8).
                for (int i = -10; i <= 20; ++i) EXPECT_GE(winding(polygons, {i * 0.7, i * 0.4}), 0);
            }
        }
    }
}

TEST(Stroker, drawsNothingWithoutWidthOrWithoutASegment) {
    const std::vector<PathCommand> line = PathConverter::parsePath("M0 0 L10 10");
    // Each of these widths draws nothing, even with round caps.
    for (const double width : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        StrokeStyle style = roundStyle(width);
        EXPECT_TRUE(outlineStroke(line, style, 0.01).empty()) << width;
    }
    // Only moveTos and no segment, so even round caps draw nothing.
    EXPECT_TRUE(
        outlineStroke(PathConverter::parsePath("M0 0 M5 5 M6 6"), roundStyle(2), 0.01).empty());
    StrokeStyle butt = roundStyle(2);
    butt.cap = Cap::butt;
    // With butt caps, a lone close and a zero-length line both draw nothing.
    EXPECT_TRUE(outlineStroke(PathConverter::parsePath("M3 3 Z M4 4 L4 4"), butt, 0.01).empty());
}

// A dash pattern far finer than the path is long ends in bounded time and output: such a
// pattern draws the path solid.
TEST(Stroker, boundsTheWorkOfTinyDashes) {
    StrokeStyle style;
    style.width = 2;
    // The path is over 2000 units long, so dashes of 1e-9 would mean on the order of 1e12 dashes.
    style.dashes = {1e-9, 1e-9};
    const auto path = PathConverter::parsePath("M0 0 H1000 C2000 0 2000 1000 1000 1000");
    const auto dashed = outlineStroke(path, style, 0.01);
    style.dashes.clear();
    // The result must equal the solid stroke command for command, not merely look like it.
    EXPECT_EQ(dashed, outlineStroke(path, style, 0.01));
}

}  // namespace
}  // namespace quillmark::core
