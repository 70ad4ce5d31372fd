// End-to-end tests of fonts whose glyphs have no outline (all of them, the only one, or the last
// ones): every format must give a font that ots-sanitize, FreeType, HarfBuzz and fontTools read.
#include <gtest/gtest.h>

#include "tests/inkpress/inkpress_run.hpp"
#include "tests/inkpress/outline_probe.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

// fontTools decompiles every table and draws every glyph: "name:segments" per glyph, then the
// loca offsets when the font has them.
const char* const kDrawEveryGlyph = R"(
import sys
from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
for tag in font.keys():
    font[tag]
glyphs = font.getGlyphSet()
drawn = []
for name in font.getGlyphOrder():
    pen = RecordingPen()
    glyphs[name].draw(pen)
    drawn.append("%s:%d" % (name, len(pen.value)))
if "loca" in font:
    drawn.append("loca=%s format=%d" % (list(font["loca"]), font["head"].indexToLocFormat))
print(" ".join(drawn))
)";

const char* const kTriangle =
    R"("fontPath": [{"type": "moveTo", "point": {"x": 50, "y": 0}},)"
    R"({"type": "lineTo", "point": {"x": 300, "y": 700}},)"
    R"({"type": "lineTo", "point": {"x": 550, "y": 0}}, {"type": "closePath"}])";

struct EmptyCase {
    const char* name;
    std::string document;
    std::string trueTypeDrawing;  // fontTools' line for the TrueType flavours
    std::string cffDrawing;       // and for OTF
};

const std::vector<EmptyCase>& emptyCases() {
    static const std::vector<EmptyCase> cases{
        {"AllEmpty",
         R"({"glyphs":[{"name":".notdef","advanceWidth":500},)"
         R"({"name":"space","unicode":32,"advanceWidth":250}]})",
         ".notdef:0 space:0 loca=[0, 0, 0] format=0", ".notdef:0 space:0"},
        // CFF needs a second glyph and adds an empty ".null".
        {"OnlyGlyphEmpty", R"({"glyphs":[{"name":".notdef","advanceWidth":500}]})",
         ".notdef:0 loca=[0, 0] format=0", ".notdef:0 .null:0"},
        {"LastGlyphsEmpty",
         std::string(R"({"glyphs":[{"name":".notdef","advanceWidth":500},)"
                     R"({"name":"A","unicode":"A","advanceWidth":600,)") +
             kTriangle +
             R"(},{"name":"space","unicode":32,"advanceWidth":250},)"
             R"({"name":"nbspace","unicode":160,"advanceWidth":250}]})",
         // The triangle takes 24 bytes: header, end point, no instructions, flags, 3 x and 2 y.
         ".notdef:0 A:4 space:0 nbspace:0 loca=[0, 0, 24, 24, 24] format=0",
         ".notdef:0 A:4 space:0 nbspace:0"},
    };
    return cases;
}

class EmptyOutlineTest : public ::testing::TestWithParam<std::string> {
  protected:
    fs::path dir_ = scratchDir();
    void TearDown() override { fs::remove_all(dir_); }
};

TEST_P(EmptyOutlineTest, EveryReaderAcceptsTheFont) {
    const std::string format = GetParam();
    for (const EmptyCase& c : emptyCases()) {
        SCOPED_TRACE(c.name);
        const fs::path input = dir_ / (std::string(c.name) + ".json");
        const fs::path font = dir_ / (std::string(c.name) + "." + format);
        writeFile(input, c.document);
        const RunResult run = runInkpress({input.string(), font.string()});
        ASSERT_EQ(run.status, 0) << run.out << run.err;

        std::string messages;
        EXPECT_TRUE(otsAccepts(font, &messages)) << messages;

        const RunResult drawn =
            runProgram("/usr/bin/python3", {"-c", kDrawEveryGlyph, font.string()});
        EXPECT_EQ(drawn.status, 0) << drawn.err;
        EXPECT_EQ(drawn.out, (format == "otf" ? c.cffDrawing : c.trueTypeDrawing) + "\n");

        const auto loaded = loadWithFreeType(font);
        for (const auto& [name, glyph] : loaded) {
            EXPECT_TRUE(glyph.loaded) << name;
            EXPECT_EQ(glyph.contours.size(), name == "A" ? 1u : 0u) << name;
        }
        EXPECT_EQ(loaded.at(".notdef").advance, 500);
        if (loaded.count("space")) {
            EXPECT_EQ(shapedAdvances(font, "  "), (std::vector<int>{250, 250}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EmptyOutlineTest,
                         ::testing::Values("otf", "ttf", "woff", "woff2"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace inkpress::testing
