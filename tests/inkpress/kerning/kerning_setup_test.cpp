/*
 * Unit tests of the kerning setup step: each test feeds pairs to setupKerning against a fixed
 * glyph order, then checks the exact console text, the error stream and whether table bytes came
 * back. The run helper wires two string streams and the shared kOrder list into every call, so the
 * glyph count (8) and every "not in font" reason follow from that list. The cases cover the escape
 * rule for names with feature-syntax characters, values cut toward zero, skip reasons, repeated
 * pairs, the extra Hebrew script line, and failures reported as printed errors rather than thrown.
 */
#include "inkpress/kerning/kerning_setup.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace inkpress::kerning {
namespace {

// One setupKerning call as seen from outside: both streams' text, plus the compiled bytes, which
// are empty whenever the step added nothing or failed.
struct StepRun {
    std::string out;
    std::string err;
    std::optional<std::vector<std::uint8_t>> gpos;
};

// Eight names, two of which (.notdef and a-b) need escaping in feature text; a pair naming
// anything else, such as Q, X or Z, is reported as not in font.
const std::vector<std::string> kOrder{".notdef", "A", "V", "T", "o", "eacute", "five", "a-b"};

// nameMap and mapsHebrew default to empty and false, so only the tests whose pair names differ
// from the final glyph names, or that need the Hebrew line, pass them.
StepRun run(const std::vector<KerningPairInput>& pairs,
            const std::map<std::string, std::string>& nameMap = {}, bool mapsHebrew = false) {
    std::ostringstream out, err;
    StepRun r;
    r.gpos = setupKerning(out, err, pairs, kOrder, nameMap, mapsHebrew);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Letters, digits, underscore and # pass unmarked, while period, hyphen, space, parentheses,
// brackets, braces, plus, comma, slash, semicolon, angle brackets, @ and backslash mark a name
// anywhere in it: "1.5" is marked for its period and "-1" for its hyphen, while "123" is not.
TEST(NeedsFeaEscape, MarksNamesWithFeatureSyntaxCharacters) {
    struct Case {
        const char* name;
        bool escaped;
    } cases[] = {{"", false},    {"A", false},  {"123", false},    {"A1", false},
                 {"a_b", false}, {"a-b", true}, {".notdef", true}, {"a b", true},
                 {"x(", true},   {")", true},   {"+", true},       {"a,b", true},
                 {"a/b", true},  {"a;b", true}, {"<", true},       {">", true},
                 {"@x", true},   {"[", true},   {"a\\b", true},    {"]", true},
                 {"{", true},    {"}", true},   {"a#b", false},    {"uni00E9", false},
                 {"1.5", true},  {"-1", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(needsFeaEscape(c.name), c.escaped) << "'" << c.name << "'";
    }
}

// -80.9 prints and compiles as -80, so values are cut toward zero before both the Adding line and
// the pos line; the size check only asserts that some table came back, not its contents.
TEST(SetupKerning, PrintsTheWholeStepForTwoPairs) {
    StepRun r = run({{"A", "V", -50}, {"T", "o", -80.9}});
    EXPECT_EQ(r.out,
              "\n=== Kerning Setup ===\n"
              "Received 2 kerning pairs\n"
              "Font contains 8 glyphs\n"
              "  Adding: A + V = -50\n"
              "  Adding: T + o = -80\n"
              "\nGenerated FEA code:\n"
              "\nlanguagesystem DFLT dflt;\nlanguagesystem latn dflt;\n\nfeature kern {\n"
              "    pos A V -50;\n"
              "    pos T o -80;\n"
              "} kern;\n"
              "\n"
              "\n✓ Successfully added 2 kerning pairs to font\n");
    EXPECT_TRUE(r.err.empty());
    ASSERT_TRUE(r.gpos.has_value());
    EXPECT_GT(r.gpos->size(), 10u);
}

// A font that maps a Hebrew character registers the feature under hebr as well; the text is
// otherwise the same.
TEST(SetupKerning, HebrewFontDeclaresTheHebrewScriptAfterTheOtherTwo) {
    StepRun r = run({{"A", "V", -50}}, {}, true);
    EXPECT_NE(r.out.find("\nGenerated FEA code:\n"
                         "\nlanguagesystem DFLT dflt;\nlanguagesystem latn dflt;\n"
                         "languagesystem hebr dflt;\n\nfeature kern {\n"
                         "    pos A V -50;\n"
                         "} kern;\n\n"
                         "\n✓ Successfully added 1 kerning pairs to font\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(r.gpos.has_value());
}

// One pair of seven is kept: -0.4 cuts to 0 and is dropped as value=0, Q and X are absent from
// kOrder, and a missing name prints as <missing>. The line names five skipped pairs and then
// "...", so the sixth, X+Y, is counted but not named.
TEST(SetupKerning, DropsPairsWithTheirReasons) {
    StepRun r = run({{"A", "V", -0.4},
                     {"A", "Q", -10},
                     {"Q", "V", -10},
                     {std::nullopt, "V", -10},
                     {"A", std::nullopt, 5},
                     {"X", "Y", 7},
                     {"T", "o", 30}});
    EXPECT_NE(r.out.find("  Adding: T + o = 30\n"), std::string::npos);
    EXPECT_NE(r.out.find("Skipped 6 pairs: A+V (value=0), A+Q (right glyph 'Q' not in font), "
                         "Q+V (left glyph 'Q' not in font), <missing>+V (left glyph '<missing>' "
                         "not in font), A+<missing> (right glyph '<missing>' not in font) ...\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(r.gpos.has_value());

    // With every pair skipped, the step prints "No valid kerning pairs to add", writes no feature
    // text and returns no table; two skips fit in the list, so it has no ellipsis.
    StepRun five = run({{"A", "V", 0}, {"A", "Z", 3}});
    EXPECT_NE(five.out.find("Skipped 2 pairs: A+V (value=0), A+Z (right glyph 'Z' not in font)\n"
                            "No valid kerning pairs to add\n"),
              std::string::npos)
        << five.out;
    EXPECT_EQ(five.out.find("Generated FEA code"), std::string::npos);
    EXPECT_FALSE(five.gpos.has_value());
}

// A V appears twice: each input gets its own Adding line, but the feature text keeps A V in its
// first place with the last value, -60, and the count is of distinct pairs, 2.
TEST(SetupKerning, RepeatedPairKeepsItsPlaceAndTakesTheLastValue) {
    StepRun r = run({{"A", "V", -40}, {"T", "o", -10}, {"A", "V", -60}});
    EXPECT_NE(r.out.find("  Adding: A + V = -40\n  Adding: T + o = -10\n  Adding: A + V = -60\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("{\n    pos A V -60;\n    pos T o -10;\n} kern;"), std::string::npos);
    EXPECT_NE(r.out.find("Successfully added 2 kerning pairs"), std::string::npos);
}

// The name map is applied before the glyph check: é and 5 become eacute and five, which are in
// kOrder. Names that need it get a leading backslash on either side of the pair.
TEST(SetupKerning, WritesFinalNamesEscapedWhereNeeded) {
    StepRun r = run({{"\xC3\xA9", "5", 12}, {"a-b", ".notdef", -3}, {"A", "a-b", 1e9}},
                    {{"\xC3\xA9", "eacute"}, {"5", "five"}, {"a-b", "a-b"}});
    EXPECT_NE(r.out.find("    pos eacute five 12;\n    pos \\a-b \\.notdef -3;\n"
                         "    pos A \\a-b 1000000000;\n"),
              std::string::npos)
        << r.out;
    // The last value does not fit a GPOS value: the kerning fails, the run goes on.
    EXPECT_FALSE(r.gpos.has_value());
    EXPECT_NE(r.out.find("\n✗ Error: Could not add kerning: line 8, column 16: value 1000000000"),
              std::string::npos)
        << r.out;
}

TEST(SetupKerning, NameWithASpaceFailsTheCompilationAndIsReported) {
    std::ostringstream out, err;
    // The glyph order here is passed directly so that "a b" exists as a glyph; only the feature
    // text can reject it.
    auto gpos = setupKerning(out, err, {{"a b", "V", -20}}, {".notdef", "a b", "V"}, {}, false);
    EXPECT_FALSE(gpos.has_value());
    EXPECT_NE(out.str().find("    pos \\a b V -20;\n"), std::string::npos);
    const std::string errorLine = "\n✗ Error: Could not add kerning: line 6, column 14: ";
    EXPECT_NE(out.str().find(errorLine), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("Successfully"), std::string::npos);
    EXPECT_NE(err.str().find("FeatureError"), std::string::npos);
    EXPECT_NE(err.str().find("line 6, column 14"), std::string::npos);
}

TEST(SetupKerning, NameWithWhiteSpaceTheTextWouldLoseFailsInsteadOfKerningAnother) {
    for (const std::string name : {"A ", "A\t", "A\r\n", "A \t "}) {
        SCOPED_TRACE(name);
        std::ostringstream out, err;
        auto gpos = setupKerning(out, err, {{"T", "o", -5}, {name, "V", -70}},
                                 {".notdef", "A", name, "V", "T", "o"}, {}, false);
        EXPECT_FALSE(gpos.has_value());
        EXPECT_NE(out.str().find("\n✗ Error: Could not add kerning: line 7, column 9: glyph name "),
                  std::string::npos)
            << out.str();
        EXPECT_NE(out.str().find("it reads back as 'A'"), std::string::npos) << out.str();
        EXPECT_NE(err.str().find("FeatureError"), std::string::npos);
    }
}

}  // namespace
}  // namespace inkpress::kerning
