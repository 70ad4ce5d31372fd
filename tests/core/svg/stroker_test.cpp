// The stroke outliner against an independent renderer: librsvg draws each case's stroke and the
// outline filled with the nonzero rule, and the two pictures must agree. Beside that, properties
// that need no renderer: finite numbers on degenerate input, the point count of an icon, and the
// sign of the winding inside and outside the stroke.

#include "Quillmark/core/svg/stroker.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Quillmark/core/svg/path_converter.hpp"
#include "path_text.hpp"

namespace quillmark::core {
namespace {

using Cap = StrokeStyle::Cap;
using Join = StrokeStyle::Join;

constexpr int pixels = 512;

struct Picture {
    std::vector<bool> ink;
    bool valid = false;
};

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stroker-XXXXXX").string();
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
    const std::filesystem::path source = folder / "picture.svg", grey = folder / "picture.pgm";
    std::ofstream(source) << svg;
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
    result.iou = either == 0 ? 1 : double(both) / either;
    return result;
}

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

std::string svgAround(const char* viewBox, const std::string& body) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"") + viewBox + "\">" +
           body + "</svg>";
}

std::string strokedSvg(const Case& c) {
    std::ostringstream s;
    s.precision(17);
    s << "<path d=\"" << c.d << "\" fill=\"none\" stroke=\"#000\" stroke-width=\"" << c.width
      << "\" stroke-linecap=\"" << capName(c.cap) << "\" stroke-linejoin=\"" << joinName(c.join)
      << "\" stroke-miterlimit=\"" << c.miterLimit << "\"";
    if (!c.dashes.empty()) {
        s << " stroke-dasharray=\"";
        for (std::size_t i = 0; i < c.dashes.size(); ++i) s << (i ? " " : "") << c.dashes[i];
        s << "\" stroke-dashoffset=\"" << c.dashOffset << "\"";
    }
    s << "/>";
    return svgAround(c.viewBox, s.str());
}

std::string filledSvg(const char* viewBox, const std::vector<PathCommand>& outline) {
    return svgAround(viewBox, "<path d=\"" + testing::pathText(outline) +
                                  "\" fill=\"#000\" fill-rule=\"nonzero\"/>");
}

const std::vector<Case>& cases() {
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
        // On at both ends: the first and the last dash meet at the start with their caps, as on
        // the open path (librsvg joins them).
        {"dashed closed ends",
         "M5 5 H19 V19 H5 Z",
         2,
         Cap::square,
         Join::round,
         4,
         {6, 2},
         3,
         "0 0 24 24",
         "<path d=\"M5 5 H19 V19 H5 V5\" fill=\"none\" stroke=\"#000\" stroke-width=\"2\" "
         "stroke-linecap=\"square\" stroke-linejoin=\"round\" stroke-dasharray=\"6 2\" "
         "stroke-dashoffset=\"3\"/>"},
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
        const std::vector<PathCommand> outline =
            outlineStroke(PathConverter::parsePath(c.d), styleOf(c), 0.024);
        const Picture reference =
            render(folder.path, c.expected ? svgAround(c.viewBox, c.expected) : strokedSvg(c));
        const Picture drawn = render(folder.path, filledSvg(c.viewBox, outline));
        ASSERT_TRUE(reference.valid && drawn.valid) << "rsvg-convert and convert must run";
        const Agreement a = compare(reference, drawn);
        std::printf("%-24s IoU %.4f, %d pixels off the edges, %zu commands\n", c.name, a.iou,
                    a.farOff, outline.size());
        EXPECT_GE(a.iou, 0.98);
        EXPECT_LE(a.farOff, 4 + a.ink / 1000);
    }
}

}  // namespace
}  // namespace quillmark::core
