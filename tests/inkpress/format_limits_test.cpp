// End-to-end tests of the limits the font formats set: a document that passes one is refused
// with a clear error and no file, never written as a font that readers refuse.
#include <gtest/gtest.h>

#include "tests/inkpress/inkpress_run.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

// A zigzag of line points: each point takes several charstring bytes.
std::string zigzagPath(int points) {
    std::string path = R"([{"type": "moveTo", "point": {"x": 0, "y": 0}})";
    for (int i = 0; i < points; ++i) {
        path += R"(, {"type": "lineTo", "point": {"x": )" + std::to_string((i * 37) % 2000 - 1000) +
                R"(, "y": )" + std::to_string((i * 53) % 2000 - 1000) + "}}";
    }
    return path + "]";
}

// One glyph "big" of a zigzag too long for a CFF charstring.
std::string zigzagDocument(int points) {
    return R"({"name": "Big", "glyphs": [{"name": "big", "unicode": "A", "fontPath": )" +
           zigzagPath(points) + "}]}";
}

TEST(FormatLimits, CharstringOverItsLimitFailsNamingTheGlyph) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json", otf = dir / "font.otf", ttf = dir / "font.ttf";
    writeFile(input, zigzagDocument(33000));
    writeFile(otf, "previous font");
    const RunResult cff = runInkpress({input.string(), otf.string()});
    EXPECT_EQ(cff.status, 1);
    EXPECT_NE(cff.err.find("GlyphDataError: "), std::string::npos) << cff.err;
    EXPECT_NE(cff.err.find("CFF charstring"), std::string::npos) << cff.err;
    EXPECT_NE(cff.err.find("glyph 0 ('big')"), std::string::npos) << cff.err;
    EXPECT_EQ(cff.out.find("Font generated successfully"), std::string::npos);
    EXPECT_EQ(readFile(otf), "previous font");

    // TrueType stores the same outline within its own limits.
    const RunResult trueType = runInkpress({input.string(), ttf.string()});
    ASSERT_EQ(trueType.status, 0) << trueType.err;
    std::string messages;
    EXPECT_TRUE(otsAccepts(ttf, &messages)) << messages;
    fs::remove_all(dir);
}

// A glyph's outline is compiled as it is read, yet its limit is met in the document's order: a
// failure of an earlier glyph, or of the same glyph's other members, is the one reported.
TEST(FormatLimits, OutlineLimitComesAfterTheFailuresBeforeIt) {
    const std::string tooLong = zigzagPath(33000);
    const std::string tooWide = R"([{"type": "moveTo", "point": {"x": -20000, "y": 0}},
        {"type": "lineTo", "point": {"x": 20000, "y": 0}}, {"type": "lineTo", "point": {"x": 20000, "y": 9}},
        {"type": "lineTo", "point": {"x": -20000, "y": 9}}])";
    struct Case {
        const char* extension;
        std::string glyphs;
        std::string failure;
        std::string where;
    };
    const std::vector<Case> cases = {
        {"otf", R"([{"name": "big", "advanceWidth": "wide", "fontPath": )" + tooLong + "}]",
         R"(TypeError: "advanceWidth" must be a number, not a string)", "glyph 0 ('big')"},
        {"otf",
         R"([{"name": "a", "unicode": 55296}, {"name": "big", "fontPath": )" + tooLong + "}]",
         R"(GlyphDataError: "unicode" 55296 is not a valid Unicode code point)", "glyph 0 ('a')"},
        {"otf", R"([{"name": "a"}, {"name": "big", "fontPath": )" + tooLong + "}]",
         "GlyphDataError: outline takes", "glyph 1 ('big')"},
        {"ttf", R"([{"name": "a"}, {"name": "wide", "fontPath": )" + tooWide + "}]",
         "GlyphDataError: outline spans more than 32767 units along x", "glyph 1 ('wide')"},
        {"otf", R"([{"name": "a"}, {"name": "wide", "fontPath": )" + tooWide + "}]", "", ""},
    };
    const fs::path dir = scratchDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        const fs::path input = dir / "input.json",
                       font = dir / ("font." + std::string(c.extension));
        writeFile(input, R"({"name": "Limits", "glyphs": )" + c.glyphs + "}");
        const RunResult run = runInkpress({input.string(), font.string()});
        if (c.failure.empty()) {
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(otsAccepts(font));
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.failure), std::string::npos) << run.err.substr(0, 300);
        EXPECT_NE(run.err.find("  where: create_font, " + c.where + "\n"), std::string::npos)
            << run.err.substr(0, 300);
        EXPECT_FALSE(fs::exists(font));
    }
    fs::remove_all(dir);
}

// A naming text too long for any record is refused before the glyphs are even read: the broken
// glyph after it is never reached.
TEST(FormatLimits, NameTextTooLongForTheNamingTableIsRefusedFirst) {
    const fs::path dir = scratchDir();
    const std::string tooLong(40000, 'N');  // 80,000 bytes as UTF-16
    for (const std::string key : {"name", "version", "designer", "copyright"}) {
        SCOPED_TRACE(key);
        const fs::path input = dir / "input.json", font = dir / "font.otf";
        writeFile(input, "{\"" + key + "\": \"" + tooLong +
                             R"(", "glyphs": [{"name": "A", "advanceWidth": "wide"}]})");
        const RunResult run = runInkpress({input.string(), font.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("NameTableError: \"" + key +
                               "\" is too long for the naming table: 80000 bytes as UTF-16"),
                  std::string::npos)
            << run.err.substr(0, 300);
        EXPECT_FALSE(fs::exists(font));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace inkpress::testing
