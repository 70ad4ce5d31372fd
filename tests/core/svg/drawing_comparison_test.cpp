// Each drawing fixture imported, exported through the real inkpress and drawn by FreeType, against
// librsvg's picture of the same file: both cropped to their ink and scaled to one box must agree
// (intersection over union, a one-pixel edge forgiven).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "Quillmark/core/model/font_project.hpp"
#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/stroker.hpp"
#include "Quillmark/core/svg/svg_parser.hpp"
#include "Quillmark/export/font_generator.hpp"
#include "Quillmark/platform/child_process.hpp"

namespace quillmark::core {
namespace {

namespace fs = std::filesystem;

// The folder whose .svg files become this suite's parameters.
const fs::path kDrawings = SVG_DRAWINGS_DIR;
// librsvg draws 512 pixels wide, and FreeType sizes the glyph's larger side near 512. Both
// pictures are then cropped and resampled to 256 by 256, where at least 0.97 agreement passes.
constexpr int kRenderSize = 512;
constexpr int kCompareSize = 256;
constexpr double kLeastAgreement = 0.97;

// A picture's ink: one byte per pixel, 1 for ink.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;

    // A coordinate outside the picture counts as no ink, so neighbour checks at the edges need no
    // bounds tests of their own.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && ink[y * width + x] != 0;
    }
};

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns true only for exit status 0. If the program cannot start, errors receives the error
// message; otherwise it receives standard output followed by standard error.
bool run(const std::string& program, const std::vector<std::string>& arguments,
         std::string* errors = nullptr) {
    auto outcome = platform::ChildProcess::run(program, arguments);
    if (const auto* error = std::get_if<platform::ChildProcessError>(&outcome)) {
        if (errors) *errors = error->message;
        return false;
    }
    const auto& result = std::get<platform::ChildProcessResult>(outcome);
    if (errors) *errors = result.standardOutput + result.standardError;
    return result.status == 0;
}

// A binary PGM (P5, 8 bits) with ink where the grey level is at least half.
Picture readPgm(const fs::path& file) {
    // The header is P5 and then width, height and maximum grey, with whitespace and # comments
    // skipped between them. One whitespace byte follows the maximum. A different magic, a maximum
    // other than 255 or too few pixel bytes give an empty Picture, which agreement scores 0.
    const std::string bytes = readAll(file);
    Picture picture;
    std::size_t at = 0;
    int fields[3] = {0, 0, 0};
    if (bytes.compare(0, 2, "P5") != 0) return picture;
    at = 2;
    for (int& field : fields) {
        while (at < bytes.size() &&
               (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            } else {
                ++at;
            }
        }
        while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) {
            field = field * 10 + (bytes[at++] - '0');
        }
    }
    ++at;
    if (fields[2] != 255 || bytes.size() < at + std::size_t(fields[0]) * fields[1]) return picture;
    picture.width = fields[0];
    picture.height = fields[1];
    picture.ink.resize(std::size_t(picture.width) * picture.height);
    for (std::size_t i = 0; i < picture.ink.size(); ++i) {
        // A grey of 128 or more counts as ink.
        picture.ink[i] = static_cast<unsigned char>(bytes[at + i]) >= 128;
    }
    return picture;
}

// librsvg's picture of the file: its opacity, whatever the colour.
Picture librsvgPicture(const fs::path& svg, const fs::path& folder) {
    const fs::path png = folder / "reference.png";
    const fs::path pgm = folder / "reference.pgm";
    std::string errors;
    if (!run("/usr/bin/rsvg-convert",
             {"-w", std::to_string(kRenderSize), "-o", png.string(), svg.string()}, &errors)) {
        ADD_FAILURE() << "rsvg-convert: " << errors;
        return {};
    }
    // convert -alpha extract turns the alpha channel into grey, so ink means at least half
    // opacity, whatever the colour.
    if (!run("/usr/bin/convert", {png.string(), "-alpha", "extract", "pgm:" + pgm.string()},
             &errors)) {
        ADD_FAILURE() << "convert: " << errors;
        return {};
    }
    return readPgm(pgm);
}

// The glyph as import makes it, exported alone as an OpenType font with the character A.
bool exportGlyph(const Glyph& read, const fs::path& font, const fs::path& folder) {
    FontProject project;
    project.name = "Drawing Test";
    Glyph glyph = read;
    glyph.unicode = "A";
    glyph.name = "A";
    auto conversion = PathConverter::convert(glyph.svgPath, glyph.viewBox, 1000);
    glyph.fontPath = std::move(conversion.commands);
    glyph.boundingBox = conversion.boundingBox;
    glyph.setLeftSideBearing(50);
    glyph.setRightSideBearing(50);
    glyph.setAdvanceWidth(glyph.boundingBox.absWidth() + 100);
    project.glyphs.push_back(std::move(glyph));
    const fs::path json = folder / "font.json";
    std::ofstream(json, std::ios::binary) << exporting::FontGenerator::makeFontData(project);
    std::string errors;
    if (!run(QUILLMARK_DEV_INKPRESS, {json.string(), font.string()}, &errors)) {
        ADD_FAILURE() << "inkpress: " << errors;
        return false;
    }
    return true;
}

// FreeType's picture of the font's A, its larger side about the render size.
Picture freeTypePicture(const fs::path& font) {
    Picture picture;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) return picture;
    FT_Face face;
    if (FT_New_Face(library, font.c_str(), 0, &face) == 0) {
        const FT_UInt index = FT_Get_Char_Index(face, 'A');
        // This first load is unscaled and gives the outline box in font units.
        FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
        FT_BBox units;
        FT_Outline_Get_CBox(&face->glyph->outline, &units);
        const double side = std::max(units.xMax - units.xMin, units.yMax - units.yMin);
        if (side > 0 && FT_Set_Char_Size(face, 0, 64 * 64, 0, 0) == 0) {
            // A pixel size with the glyph's larger side near the render size.
            const auto pixels = static_cast<FT_UInt>(kRenderSize * face->units_per_EM / side);
            FT_Set_Pixel_Sizes(face, 0, pixels);
            FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            FT_Outline* outline = &face->glyph->outline;
            FT_BBox box;
            FT_Outline_Get_CBox(outline, &box);
            // Outline coordinates are 26.6 fixed point, so & ~63 floors the box's minimum to a
            // whole pixel, and the translation moves the ink to the origin on a pixel boundary.
            FT_Outline_Translate(outline, -(box.xMin & ~63), -(box.yMin & ~63));
            // Dividing by 64 after adding 63 rounds up to whole pixels, and the + 1 adds a spare
            // column, or row for the height.
            const int width = static_cast<int>((box.xMax - (box.xMin & ~63) + 63) / 64) + 1;
            const int height = static_cast<int>((box.yMax - (box.yMin & ~63) + 63) / 64) + 1;
            std::vector<unsigned char> grey(std::size_t(width) * height);
            FT_Bitmap bitmap{};
            bitmap.rows = static_cast<unsigned>(height);
            bitmap.width = static_cast<unsigned>(width);
            bitmap.pitch = width;
            bitmap.buffer = grey.data();
            bitmap.num_grays = 256;
            bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
            if (FT_Outline_Get_Bitmap(library, outline, &bitmap) == 0) {
                picture.width = width;
                picture.height = height;
                picture.ink.resize(grey.size());
                for (std::size_t i = 0; i < grey.size(); ++i) picture.ink[i] = grey[i] >= 128;
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return picture;
}

// The picture cropped to its ink and scaled to the comparison box.
Picture cropped(const Picture& picture) {
    // right stays -1 when no pixel is inked, and an empty Picture is returned.
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!picture.at(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Picture out;
    if (right < 0) return out;
    out.width = out.height = kCompareSize;
    out.ink.resize(std::size_t(kCompareSize) * kCompareSize);
    // Each axis scales on its own, so the aspect ratio is not kept. An ink width of 512 gives sx =
    // 2, so output column 0 samples source column left + 1.
    const double sx = double(right - left + 1) / kCompareSize;
    const double sy = double(bottom - top + 1) / kCompareSize;
    for (int y = 0; y < kCompareSize; ++y) {
        for (int x = 0; x < kCompareSize; ++x) {
            out.ink[y * kCompareSize + x] =
                picture.at(left + int((x + 0.5) * sx), top + int((y + 0.5) * sy));
        }
    }
    return out;
}

// Looks for ink in the 3 by 3 square around the pixel, the pixel included.
bool inkNear(const Picture& picture, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (picture.at(x + dx, y + dy)) return true;
        }
    }
    return false;
}

// Intersection over union, where a pixel that one picture inks and the other inks beside it
// counts as agreeing.
double agreement(const Picture& a, const Picture& b) {
    // A failed render or a picture without ink scores 0.
    if (a.ink.empty() || b.ink.empty()) return 0;
    long either = 0, disagree = 0;
    for (int y = 0; y < kCompareSize; ++y) {
        for (int x = 0; x < kCompareSize; ++x) {
            const bool inA = a.at(x, y), inB = b.at(x, y);
            // Pixels inked in neither picture do not count, so either is the size of the union.
            // For example, 10000 inked pixels with 200 disagreeing give 0.98, which passes.
            if (!inA && !inB) continue;
            ++either;
            if (inA && !inB && !inkNear(b, x, y)) ++disagree;
            if (inB && !inA && !inkNear(a, x, y)) ++disagree;
        }
    }
    return either == 0 ? 0 : 1.0 - double(disagree) / double(either);
}

// Writes the picture as a PGM file, to look at when a comparison fails.
void writePgm(const Picture& picture, const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << picture.width << ' ' << picture.height << "\n255\n";
    // Ink is written black on white, so a saved file looks like the drawing.
    for (const std::uint8_t ink : picture.ink) out.put(static_cast<char>(ink ? 0 : 255));
}

// Strokes a 10-unit line. When the outline comes back empty, drawings that use stroke-width are
// skipped.
bool strokerOutlines() {
    const std::vector<PathCommand> line = {PathCommand::moveTo({0, 0}),
                                           PathCommand::lineTo({10, 0})};
    return !outlineStroke(line, StrokeStyle{}, 0.01).empty();
}

// The names are sorted so the parameters come in a stable order. The stems become test names
// through the generator at INSTANTIATE_TEST_SUITE_P.
std::vector<std::string> drawingNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kDrawings)) {
        if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DrawingComparison : public ::testing::TestWithParam<std::string> {};

TEST_P(DrawingComparison, FontGlyphLooksAsLibrsvgDrawsTheFile) {
    if (::access(QUILLMARK_DEV_INKPRESS, X_OK) != 0) GTEST_SKIP() << "inkpress is not built";
    const fs::path svg = kDrawings / (GetParam() + ".svg");
    if (readAll(svg).find("stroke-width") != std::string::npos && !strokerOutlines()) {
        GTEST_SKIP() << "the stroke outliner draws nothing yet";
    }
    // The process id and the drawing name keep runs apart, and the folder is first removed to
    // clear anything left from an earlier run.
    const fs::path folder = fs::temp_directory_path() /
                            ("quillmark_drawing_" + std::to_string(::getpid()) + "_" + GetParam());
    fs::remove_all(folder);
    fs::create_directories(folder);
    const SVGParser::ReadResult read = SVGParser::read(svg);
    // On failure the message shows the parser's first line.
    ASSERT_TRUE(read.glyph) << (read.lines.empty() ? "" : read.lines.front());
    const fs::path font = folder / "drawing.otf";
    ASSERT_TRUE(exportGlyph(*read.glyph, font, folder));
    const Picture reference = cropped(librsvgPicture(svg, folder));
    const Picture glyph = cropped(freeTypePicture(font));
    const double value = agreement(reference, glyph);
    RecordProperty("agreement", std::to_string(value));
    std::printf("agreement %s %.4f\n", GetParam().c_str(), value);
    EXPECT_GE(value, kLeastAgreement) << GetParam() << " (pictures kept in " << folder << ")";
    // The folder is deleted on success and kept with both cropped pictures on failure.
    if (value >= kLeastAgreement) {
        fs::remove_all(folder);
    } else {
        writePgm(reference, folder / "reference_cropped.pgm");
        writePgm(glyph, folder / "glyph_cropped.pgm");
    }
}

// A file of one path and nothing else gives the same font, byte for byte, as the path data
// taken as it is written in the file.
TEST(OnePathFonts, AreTheFontsOfTheRawPathData) {
    if (::access(QUILLMARK_DEV_INKPRESS, X_OK) != 0) GTEST_SKIP() << "inkpress is not built";
    const fs::path folder =
        fs::temp_directory_path() / ("quillmark_one_path_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char* name :
         {"exporter_exponents", "icon_ring_arcs", "illustrator_compact", "inkscape_relative"}) {
        const fs::path svg = fs::path(SVG_FIXTURES_DIR) / (std::string(name) + ".svg");
        const std::string text = readAll(svg);
        // Takes the first d=" after <path that is preceded by whitespace, so that the end of id="
        // is not taken for the path data.
        std::size_t at = text.find("d=\"", text.find("<path"));
        while (!std::isspace(static_cast<unsigned char>(text[at - 1])))
            at = text.find("d=\"", at + 1);
        at += 3;
        Glyph raw;
        raw.svgPath = text.substr(at, text.find('"', at) - at);
        // The raw glyph's viewBox is the bounds of its own path, as the path is taken alone.
        raw.viewBox = SVGParser::pathBounds(raw.svgPath);
        raw.storeMetrics({.advanceWidth = 600,
                          .leftSideBearing = 50,
                          .rightSideBearing = 50,
                          .verticalOffset = 0,
                          .scale = 1});
        const auto read = SVGParser::read(svg);
        ASSERT_TRUE(read.glyph) << name;
        // The parser rewrites the path text, so matching fonts show that the rewrite changes no
        // geometry.
        ASSERT_NE(read.glyph->svgPath, raw.svgPath) << name << ": the text is written anew";
        ASSERT_TRUE(exportGlyph(raw, folder / "raw.otf", folder));
        ASSERT_TRUE(exportGlyph(*read.glyph, folder / "read.otf", folder));
        const std::string rawFont = readAll(folder / "raw.otf");
        EXPECT_FALSE(rawFont.empty());
        // The comparison is made with == inside EXPECT_TRUE, so a failure reports the name rather
        // than both fonts' bytes.
        EXPECT_TRUE(rawFont == readAll(folder / "read.otf")) << name;
    }
    fs::remove_all(folder);
}

// Each instance is named after its drawing's file stem.
INSTANTIATE_TEST_SUITE_P(Drawings, DrawingComparison, ::testing::ValuesIn(drawingNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace quillmark::core
