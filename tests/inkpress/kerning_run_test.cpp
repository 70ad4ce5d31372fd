// End-to-end tests of the kerning step through the real executable: names the feature text
// cannot carry, a pair that cannot be read, and the scripts the kerning is registered under, each
// with the lines the run prints.
#include <gtest/gtest.h>

#include "tests/inkpress/inkpress_run.hpp"
#include "tests/inkpress/outline_probe.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}

// "A" (U+0041), a look-alike name (U+0042) and "V"; the pair kerns the look-alike before V.
std::string lookAlikeDocument(const std::string& lookAlike) {
    return R"({"name": "K", "glyphs": [{"name": "A", "unicode": "A", "advanceWidth": 600},
               {"name": )" +
           jsonString(lookAlike) + R"(, "unicode": "B", "advanceWidth": 600},
               {"name": "V", "unicode": "V", "advanceWidth": 600}],
              "kerningPairs": [{"leftGlyph": )" +
           jsonString(lookAlike) + R"(, "rightGlyph": "V", "value": -70}]})";
}

// A name whose white space the feature text would lose must not kern the glyph it reads back
// as: the kerning step fails as for a name with a space, and the font is saved without kerning.
TEST(KerningRun, NameTheFeatureTextCannotCarryFailsTheKerningStep) {
    const fs::path dir = scratchDir();
    for (const std::string lookAlike : {"A ", "A\t", "A\n", "A\r", "A  "}) {
        SCOPED_TRACE(jsonString(lookAlike));
        const fs::path input = dir / "input.json", font = dir / "font.ttf";
        writeFile(input, lookAlikeDocument(lookAlike));
        const RunResult run = runInkpress({input.string(), font.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("\n✗ Error: Could not add kerning: "), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Successfully added"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Font generated successfully: "), std::string::npos);
        EXPECT_NE(run.err.find("FeatureError: "), std::string::npos) << run.err;
        std::string messages;
        EXPECT_TRUE(otsAccepts(font, &messages)) << messages;
        EXPECT_EQ(shapedAdvances(font, "AV"), (std::vector<int>{600, 600}));
        EXPECT_EQ(shapedAdvances(font, "BV"), (std::vector<int>{600, 600}));
    }
    fs::remove_all(dir);
}

TEST(KerningRun, PairWhoseValueIsNotANumberFailsAfterTheEarlierPairsLines) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json", font = dir / "font.otf";
    writeFile(input, R"({"name": "K", "glyphs": [{"name": "A"}, {"name": "V"}, {"name": "T"}],
                         "kerningPairs": [{"leftGlyph": "A", "rightGlyph": "V", "value": -50},
                                          {"leftGlyph": "T", "rightGlyph": "V", "value": 0},
                                          {"leftGlyph": "V", "rightGlyph": "A", "value": "x"},
                                          {"leftGlyph": "T", "rightGlyph": "A", "value": -9}]})");
    const RunResult run = runInkpress({input.string(), font.string()});
    EXPECT_EQ(run.status, 1);
    const std::string kerningLines =
        "\n=== Kerning Setup ===\n"
        "Received 4 kerning pairs\n"
        "Font contains 4 glyphs\n"
        "  Adding: A + V = -50\n";
    ASSERT_GE(run.out.size(), kerningLines.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - kerningLines.size()), kerningLines) << run.out;
    EXPECT_NE(run.err.find("TypeError: \"value\" must be a number"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kerning pair 2"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(font));
    fs::remove_all(dir);
}

// Two glyphs of 600 units mapped to the characters, and the pair first + second at -80.
std::string pairDocument(const std::string& first, const std::string& second) {
    return R"({"name": "K", "glyphs": [{"name": "first", "unicode": ")" + first +
           R"(", "advanceWidth": 600}, {"name": "second", "unicode": ")" + second +
           R"(", "advanceWidth": 600}, {"name": "alef", "advanceWidth": 600}],
              "kerningPairs": [{"leftGlyph": "first", "rightGlyph": "second", "value": -80}]})";
}

// HarfBuzz's Hebrew shaper applies a font's GPOS only under the hebr script: a font mapping a
// Hebrew character registers its kerning there too, so Hebrew text is kerned in every format.
TEST(KerningRun, HebrewFontIsKernedInHebrewText) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json";
    // Alef and bet, and wide alef and wide dalet, presentation forms of the Hebrew script too.
    for (const auto& [first, second] :
         {std::pair{"\u05D0", "\u05D1"}, std::pair{"\uFB21", "\uFB22"}}) {
        writeFile(input, pairDocument(first, second));
        for (const char* extension : {"otf", "ttf", "woff", "woff2"}) {
            SCOPED_TRACE(std::string(first) + " " + extension);
            const fs::path font = dir / (std::string("font.") + extension);
            const RunResult run = runInkpress({input.string(), font.string()});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("\nGenerated FEA code:\n"
                                   "\nlanguagesystem DFLT dflt;\nlanguagesystem latn dflt;\n"
                                   "languagesystem hebr dflt;\n\nfeature kern {\n"),
                      std::string::npos)
                << run.out;
            std::string messages;
            EXPECT_TRUE(otsAccepts(font, &messages)) << messages;
            // Right to left: the advances come in visual order, the first character last.
            EXPECT_EQ(shapedAdvances(font, std::string(first) + second),
                      (std::vector<int>{600, 520}));
        }
    }
    fs::remove_all(dir);
}

// Fonts without a Hebrew character keep the feature text, and so the bytes, they had: letters
// of other scripts, and a glyph named after a Hebrew letter that maps no character, add nothing.
TEST(KerningRun, FontWithoutHebrewCharactersKeepsItsFeatureText) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json", font = dir / "font.otf";
    const std::string featureText =
        "\nGenerated FEA code:\n"
        "\nlanguagesystem DFLT dflt;\nlanguagesystem latn dflt;\n\nfeature kern {\n"
        "    pos first second -80;\n"
        "} kern;\n\n"
        "\n✓ Successfully added 1 kerning pairs to font\n";
    for (const auto& [first, second] : {std::pair{"A", "V"}, std::pair{"\u00E9", "\u0416"},
                                        std::pair{"\u0627", "\u0628"}, std::pair{"\u4E00", "7"}}) {
        SCOPED_TRACE(first);
        writeFile(input, pairDocument(first, second));
        const RunResult run = runInkpress({input.string(), font.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(featureText), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("hebr"), std::string::npos) << run.out;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace inkpress::testing
