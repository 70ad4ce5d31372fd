// A document is read only when all of it is valid JSON: a syntax error anywhere, in a member that
// is skipped or repeated and inside a kerning pair included, fails while the input is read,
// before the summary, and no font is written.
#include <gtest/gtest.h>
#include <simdjson.h>

#include "inkpress/document/font_document.hpp"
#include "inkpress/failure.hpp"
#include "tests/inkpress/inkpress_run.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

// Names A and V so that kPair refers to glyphs the document has; the glyphs have no outlines.
const std::string kTwoGlyphs = R"("glyphs": [{"name": "A"}, {"name": "V"}])";
const std::string kPair = R"({"leftGlyph": "A", "rightGlyph": "V", "value": -80})";

// Gives an array nested `depth` levels, e.g. depth 3 gives "[[[]]]".
std::string deepArray(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct InvalidDocument {
    const char* label;
    std::string document;
};

class InvalidDocumentTest : public ::testing::TestWithParam<InvalidDocument> {};

// Each invalid document must stop with status 1 and a JSONError that names the input, before
// "Received data:" is printed, and leave no font file.
TEST_P(InvalidDocumentTest, FailsWhileTheInputIsRead) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json";
    const fs::path font = dir / "font.otf";
    writeFile(input, GetParam().document);
    const RunResult run = runInkpress({input.string(), font.string()});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("JSONError: the input file is not valid JSON"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("  where: reading " + input.string() + "\n"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("Received data:"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(font));
    fs::remove_all(dir);
}

// Most cases put the bad value in a second "glyphs" or "kerningPairs" member, after a valid first
// one, so the error must come from a member the reader otherwise ignores. TooDeepInAGlyph nests
// 1026 levels (root object, glyphs array, glyph object, 1023 arrays), while the valid document
// below nests 1023, so the two lie on either side of the depth that is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidDocumentTest,
    ::testing::Values(
        InvalidDocument{"RepeatedGlyphsBareWord", R"({"glyphs":[],"glyphs":x})"},
        InvalidDocument{"RepeatedGlyphsPlusSign", R"({"glyphs":[],"glyphs":+1})"},
        InvalidDocument{"RepeatedPairsLeadingDot", R"({"kerningPairs":[],"kerningPairs":.5})"},
        InvalidDocument{"RepeatedGlyphsNaN", R"({"glyphs":[],"glyphs":NaN})"},
        InvalidDocument{"RepeatedGlyphsNul",
                        std::string(R"({"glyphs":[],"glyphs":)") + std::string(1, '\0') + "}"},
        InvalidDocument{"RepeatedGlyphsControlCharacter", "{\"glyphs\":[],\"glyphs\":\x01}"},
        InvalidDocument{"RepeatedGlyphsOnlyPunctuation", R"({"glyphs":[],"glyphs":[:,}})"},
        InvalidDocument{"RepeatedPairsShortLiteral", R"({"kerningPairs":[],"kerningPairs":tru})"},
        InvalidDocument{"TooDeepInARepeatedMember",
                        R"({"glyphs":[],"glyphs":)" + deepArray(100000) + "}"},
        InvalidDocument{"TooDeepInAGlyph",
                        R"({"glyphs":[{"name":"A","extra":)" + deepArray(1023) + "}]}"},
        InvalidDocument{"BadPairAfterAGoodOne",
                        "{" + kTwoGlyphs + R"(, "kerningPairs": [)" + kPair + ", {bad}]}"},
        InvalidDocument{"ShortLiteralAsAPair", R"({"kerningPairs": [tru]})"},
        InvalidDocument{"MismatchedBracketsInAPair",
                        "{" + kTwoGlyphs + R"(, "kerningPairs": [{"value": [1}]]})"},
        InvalidDocument{"BadNumberInAPair",
                        "{" + kTwoGlyphs + R"(, "kerningPairs": [{"value": -0x5}]})"},
        InvalidDocument{"LeadingZeroInAGlyph", R"({"glyphs": [{"advanceWidth": 012}]})"},
        InvalidDocument{"BadEscapeInARepeatedMember", R"({"glyphs":[],"glyphs":"\q"})"},
        InvalidDocument{"NumberBeyondADoubleInAGlyph",
                        R"({"glyphs": [{"name": "A", "extra": 1e400}]})"},
        InvalidDocument{"LoneSurrogateInARepeatedMember", R"({"glyphs":[],"glyphs":"\udc00"})"},
        InvalidDocument{"MissingColonInARepeatedMember", R"({"glyphs":[],"glyphs":{"a" 1}})"}),
    [](const auto& info) { return std::string(info.param.label); });

// The message the parser gives for the whole text, as inkpress words it.
std::string parserMessage(const std::string& text) {
    // Parses the whole text with simdjson's DOM parser, which needs the padded copy that
    // padded_string makes, and words its error as inkpress does, so the expected text comes from
    // the parser itself rather than being written out by hand.
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(text);
    return std::string("the input file is not valid JSON: ") +
           simdjson::error_message(parser.parse(padded).error());
}

// Reads the text the way inkpress does, with a glyph callback that does nothing, and returns the
// Failure's text, or "accepted" when nothing is thrown.
std::string readingMessage(const std::string& text) {
    try {
        FontDocument::fromText(text, [](const Outline&, GlyphForm&) {});
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "accepted";
}

// A malformed number or literal gets the parser's own message for it wherever it stands: at the
// root, in a skipped or repeated member, or in any field of a glyph or a pair.
TEST(DocumentValidity, AMalformedValueGetsItsOwnMessageWhereverItStands) {
    // These values are malformed numbers and literals, plus the bare word x, NaN and Infinity,
    // which JSON does not have.
    const char* const values[] = {"01",    "-01",    "00",       "1x",       "1.",    "1e",
                                  "-",     "-x",     "0x5",      "1/2",      "1\"\"", "NaN",
                                  "+1",    ".5",     "x",        "tru",      "nul",   "truex",
                                  "nulll", "false0", "Infinity", "-Infinity"};
    // Each value replaces the single @ in each place, 22 values times 12 places giving 264
    // documents, which cover the root, skipped members, a repeated member and fields of glyphs,
    // outlines and pairs.
    const std::string places[] = {
        "@",
        R"({"other": @})",
        R"({"other": [1, {"a": @}]})",
        R"({"glyphs": [], "glyphs": @})",
        R"({"glyphs": [@]})",
        R"({"glyphs": [{"advanceWidth": @}]})",
        R"({"glyphs": [{"name": @}]})",
        R"({"glyphs": [{"extra": @}]})",
        R"({"glyphs": [{"fontPath": [{"type": @}]}]})",
        R"({"glyphs": [{"fontPath": [{"type": "moveTo", "point": {"x": @, "y": 0}}]}]})",
        R"({"kerningPairs": [{"value": @}]})",
        R"({"kerningPairs": [{"leftGlyph": @}]})",
    };
    for (const char* value : values) {
        for (const std::string& place : places) {
            std::string document = place;
            // find replaces only the first @, and each place holds exactly one.
            document.replace(document.find('@'), 1, value);
            EXPECT_EQ(readingMessage(document), parserMessage(document)) << document;
        }
    }
    // Also pins the exact wording for one case, since the loop only checks that the two messages
    // agree.
    EXPECT_EQ(readingMessage(R"({"glyphs": [{"advanceWidth": 012}]})"),
              "the input file is not valid JSON: Problem while parsing a number");
}

// An input with nothing in it says so, as a file with no JSON in it.
TEST(DocumentValidity, EmptyOrWhiteSpaceInputSaysItIsEmpty) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json";
    const fs::path font = dir / "font.otf";
    // Checks three inputs: an empty text, a single space and a mix of white space. Each must give
    // the parser's "Empty: no JSON found" message, both from the program and from fromText.
    for (const std::string text : {"", " ", "\n\t\r  \n"}) {
        SCOPED_TRACE("'" + text + "'");
        writeFile(input, text);
        const RunResult run = runInkpress({input.string(), font.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("JSONError: the input file is not valid JSON: Empty: no JSON found"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(readingMessage(text), parserMessage(text));
        EXPECT_FALSE(fs::exists(font));
    }
    fs::remove_all(dir);
}

// Valid JSON in skipped and repeated members is accepted, and the first member still counts.
TEST(DocumentValidity, ValidSkippedValuesAreAcceptedAndTheFirstMemberCounts) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json";
    const fs::path font = dir / "font.otf";
    // The repeated members hold every kind of JSON value: glyph entries that are not objects, an
    // object where the pairs list should be, and an integer too large for 64 bits. A run that
    // succeeds with "Glyphs: 2" and "Kerning pairs: 1" shows that these were checked only as JSON
    // and that the first members were the ones used.
    writeFile(input, "{" + kTwoGlyphs + R"(, "kerningPairs": [)" + kPair + R"(],
        "glyphs": [{"name": "B"}, 1, -0.5e+3, 1E2, true, false, null, "\u00e9\n\"\\\/", {}, []],
        "kerningPairs": {"x": [[[]]], "y": 12345678901234567890123},
        "unknown": )" + deepArray(1022) +
                         "}");
    const RunResult run = runInkpress({input.string(), font.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  Glyphs: 2\n  Kerning pairs: 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("✓ Successfully added 1 kerning pairs to font"), std::string::npos);
    EXPECT_TRUE(otsAccepts(font));
    fs::remove_all(dir);
}

// A pair that is valid JSON of the wrong type still fails at its pair, after the summary.
TEST(DocumentValidity, WrongTypeInAPairFailsAtThatPair) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json";
    // [true] is valid JSON, so the document passes the reading step. The summary counts 2 pairs,
    // and the failure names pair 1, the second pair, so pairs are counted from zero.
    writeFile(input, "{" + kTwoGlyphs + R"(, "kerningPairs": [)" + kPair + R"(, [true]]})");
    const RunResult run = runInkpress({input.string(), (dir / "font.otf").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("  Kerning pairs: 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("TypeError: a kerning pair must be an object"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("where: create_font, kerning pair 1"), std::string::npos) << run.err;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace inkpress::testing
