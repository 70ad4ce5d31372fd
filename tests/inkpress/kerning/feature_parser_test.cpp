/*
 * Tests the kerning feature-file parser and the GPOS builder's glyph check through their results
 * and their errors. The first test parses comments, CRLF line ends, backslash-escaped names and
 * the long 'position' keyword, then checks the language systems and pair rules that come out,
 * including where a rule's second glyph sits. The table-driven test feeds one malformed text per
 * case and expects a FeatureError with the given line, column and message fragment, with what()
 * starting with that place. The last test parses a valid file but builds it against a glyph order
 * that lacks one glyph.
 */
#include "inkpress/kerning/feature_parser.hpp"

#include <gtest/gtest.h>

#include "inkpress/kerning/feature_error.hpp"
#include "inkpress/kerning/gpos_builder.hpp"

namespace inkpress::kerning {
namespace {

TEST(FeatureParser, ReadsLanguageSystemsFeaturesCommentsAndEscapes) {
    // '\\pos' and '\\.notdef' show that a backslash lets the keyword 'pos' serve as a glyph name
    // and is dropped from the name. 'a-b' and 'uni00E9' must each be read as one name, and the '#
    // tight' comment and the '\r' must be skipped.
    FeatureFile f = parseFeatureFile(
        "# kerning\nlanguagesystem DFLT dflt; languagesystem latn dflt;\n"
        "languagesystem latn TRK ;\n"
        "feature kern {\n"
        "\tpos A V -50; # tight\n"
        "    position \\pos \\.notdef 7;\n"
        "  pos a-b uni00E9 3;\r\n"
        "} kern;\n");
    ASSERT_EQ(f.languageSystems.size(), 3u);
    EXPECT_EQ(f.languageSystems[0].script, "DFLT");
    EXPECT_EQ(f.languageSystems[2].script, "latn");
    EXPECT_EQ(f.languageSystems[2].language, "TRK");
    ASSERT_EQ(f.features.size(), 1u);
    EXPECT_EQ(f.features[0].tag, "kern");
    const auto& rules = f.features[0].rules;
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].first, "A");
    EXPECT_EQ(rules[0].second, "V");
    EXPECT_EQ(rules[0].value, -50);
    EXPECT_EQ(rules[0].secondPlace.line, 5);
    EXPECT_EQ(rules[0].secondPlace.column, 8);
    // The escaped names come back without their backslash.
    EXPECT_EQ(rules[1].first, "pos");
    EXPECT_EQ(rules[1].second, ".notdef");
    EXPECT_EQ(rules[2].first, "a-b");
    EXPECT_EQ(rules[2].second, "uni00E9");
    EXPECT_EQ(rules[2].value, 3);
}

TEST(FeatureParser, ReportsWhatItCannotReadWithLineAndColumn) {
    // Places are 1-based and point at the token where reading stops. For example, in '  pos A V;'
    // the ';' that stands where a value is needed is column 10.
    struct Case {
        const char* text;
        int line;
        int column;
        const char* messagePart;
    } cases[] = {
        {"feature kern {\n  pos A V;\n} kern;\n", 2, 10, "expected a value"},
        {"feature kern {\n  pos A B V -5;\n} kern;\n", 2, 11, "found 'V'"},
        {"feature kern {\n  pos A -5;\n} kern;\n", 2, 9, "single-glyph"},
        {"feature kern {\n  pos A V -5\n} kern;\n", 3, 1, "expected ';'"},
        {"feature kern {\n  pos A V -5;\n", 3, 1, "not closed"},
        {"feature kern {\n  pos A V -5;\n} kren;\n", 3, 3, "closed with 'kren'"},
        {"include(other.fea);\n", 1, 1, "include"},
        {"feature kern {\n  pos [A B] V -5;\n} kern;\n", 2, 7, "'['"},
        {"feature kern {\n  pos A V <-5 0 0 0>;\n} kern;\n", 2, 11, "'<'"},
        {"feature kern {\n  pos @L V -5;\n} kern;\n", 2, 7, "'@'"},
        {"feature kern {\n  pos A V 40000;\n} kern;\n", 2, 11, "16-bit"},
        {"feature kern {\n  pos A V -5.5;\n} kern;\n", 2, 11, "neither an integer"},
        {"feature kern {\n  pos 1a V -5;\n} kern;\n", 2, 7, "do not start with a digit"},
        {"feature kern {\n  pos \\12 V -5;\n} kern;\n", 2, 7, "CID"},
        {"feature kern {\n  pos \\ V -5;\n} kern;\n", 2, 7, "after '\\'"},
        {"feature kern {\n  sub A by V;\n} kern;\n", 2, 3, "found 'sub'"},
        {"feature kern { pos A V -5; } kern;\nlanguagesystem DFLT dflt;\n", 2, 1,
         "before the first"},
        {"languagesystem latn dflt;\nlanguagesystem DFLT dflt;\n", 2, 1, "DFLT"},
        {"languagesystem latin dflt;\n", 1, 16, "script tag"},
        {"feature kern {\n  pos A \xC3\xA9 -5;\n} kern;\n", 2, 9, "byte 0xC3"},
        {"pos A V -5;\n", 1, 1, "expected 'languagesystem' or 'feature'"},
        {"feature kern {\n  pos A V 99999999999999999999;\n} kern;\n", 2, 11, "too large"},
    };
    // A case passes only when the parse throws; a text that parses is recorded as a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseFeatureFile(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const FeatureError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_EQ(e.column(), c.column) << e.what();
            EXPECT_NE(e.message().find(c.messagePart), std::string::npos) << e.what();
            // rfind with start 0 is a prefix test: what() must begin with 'line L, column C: ' for
            // the same place that line() and column() report.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ", column " +
                                                      std::to_string(c.column) + ": ",
                                                  0),
                      0u);
        }
    }
}

TEST(GposBuilder, UnknownGlyphIsAnErrorAtItsPlace) {
    FeatureFile f = parseFeatureFile("feature kern {\n  pos A V -5;\n  pos A W -5;\n} kern;\n");
    try {
        buildGpos(f, {".notdef", "A", "V"});
        ADD_FAILURE() << "built";
    } catch (const FeatureError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.column(), 9);
        EXPECT_NE(e.message().find("'W'"), std::string::npos);
    }
}

}  // namespace
}  // namespace inkpress::kerning
