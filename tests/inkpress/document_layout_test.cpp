// The font-data document read piece by piece: the members may come in any order, and a kerning
// pair is still read after the text of a large glyph array has been given back.
#include <gtest/gtest.h>

#include "tests/inkpress/inkpress_run.hpp"
#include "tests/inkpress/outline_probe.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

// Builds one glyph whose outline is a closed rectangle from x 50 to 550 and y 0 to 700, with an
// advance of 600; an empty `character` gives a glyph with an empty "unicode" field, as the filler
// glyphs have.
std::string square(const std::string& name, const std::string& character) {
    return R"({"name": ")" + name + R"(", "unicode": ")" + character +
           R"(", "advanceWidth": 600, "fontPath": [
        {"type": "moveTo", "point": {"x": 50, "y": 0}}, {"type": "lineTo", "point": {"x": 550, "y": 0}},
        {"type": "lineTo", "point": {"x": 550, "y": 700}}, {"type": "lineTo", "point": {"x": 50, "y": 700}},
        {"type": "closePath"}]})";
}

TEST(DocumentLayout, KerningAppliesWhateverTheMemberOrderAroundALargeGlyphArray) {
    // A comes first and V comes last, so the 3000 filler glyphs lie between the two glyphs the
    // pair joins.
    std::string glyphs = "[" + square("A", "A");
    for (int i = 0; i < 3000; ++i) glyphs += "," + square("g" + std::to_string(i), "");
    glyphs += "," + square("V", "V") + "]";
    const std::string pairs = R"([{"leftGlyph": "A", "rightGlyph": "V", "value": -80}])";
    const std::string top = R"("name": "Order", "unitsPerEm": 1000)";
    const fs::path dir = scratchDir();
    // The three documents put the kerning pairs before the glyphs, after them, and first with the
    // name and unitsPerEm last.
    for (const std::string& document :
         {"{" + top + R"(, "kerningPairs": )" + pairs + R"(, "glyphs": )" + glyphs + "}",
          "{" + top + R"(, "glyphs": )" + glyphs + R"(, "kerningPairs": )" + pairs + "}",
          R"({"kerningPairs": )" + pairs + R"(, "glyphs": )" + glyphs + ", " + top + "}"}) {
        // Each order is built as both flavours, so the pair has to reach the font by whichever
        // path each flavour takes.
        for (const char* flavour : {"otf", "ttf"}) {
            SCOPED_TRACE(document.substr(0, 40) + " " + flavour);
            writeFile(dir / "input.json", document);
            const fs::path font = dir / (std::string("font.") + flavour);
            const RunResult run = runInkpress({(dir / "input.json").string(), font.string()});
            ASSERT_EQ(run.status, 0) << run.err;
            // 3002 glyphs are A, the 3000 fillers and V.
            EXPECT_NE(run.out.find("  Font name: Order\n  Glyphs: 3002\n  Kerning pairs: 1\n"),
                      std::string::npos)
                << run.out;
            EXPECT_NE(run.out.find("✓ Successfully added 1 kerning pairs to font"),
                      std::string::npos);
            EXPECT_TRUE(otsAccepts(font));
            // A's advance of 600 plus the pair's -80 gives 520, and V keeps its own 600, so this
            // holds only if the pair was applied.
            EXPECT_EQ(shapedAdvances(font, "AV"), (std::vector<int>{520, 600}));
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace inkpress::testing
