// End-to-end tests of the command line: usage, format selection, and bad input that must end
// with status 1, a clear trace and no font file.
#include <gtest/gtest.h>

#include "tests/inkpress/inkpress_run.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

const char* kGlyph = R"({"name": "A", "advanceWidth": 500, "fontPath": [%s]})";

// Wraps one glyph's JSON text in a document named "F" whose glyphs array holds just that glyph.
std::string glyphDocument(const std::string& glyphJson) {
    return R"({"name": "F", "glyphs": [)" + glyphJson + "]}";
}

// Fills the single %s of kGlyph with the command list, so the result is a document with glyph A,
// advance 500, and those fontPath commands; the filled text must stay under 1024 bytes, since
// snprintf truncates anything longer.
std::string pathDocument(const std::string& commands) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, kGlyph, commands.c_str());
    return glyphDocument(buffer);
}

// Builds a glyphs array of n empty objects, adding the comma before every entry but the first: n =
// 3 gives {"glyphs": [{},{},{}]}. With n = 1000000 it goes past the 65535 glyph limit, without
// writing any glyph fields.
std::string manyGlyphs(std::size_t n) {
    std::string s = R"({"glyphs": [)";
    for (std::size_t i = 0; i < n; ++i) s += i ? ",{}" : "{}";
    return s + "]}";
}

// One failing input. The label names the test instance, kind must appear as "kind: " on standard
// error, and fragment is a substring expected in the message.
struct BadInput {
    const char* label;
    std::string document;  // empty: the input file does not exist
    const char* kind;
    const char* fragment;
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// Each flavour's output path first holds "previous font". A failed run must exit 1, print the
// kind, the fragment and a "  where: " trace line, print neither success line, and leave that old
// file byte for byte unchanged.
TEST_P(BadInputTest, EndsWithStatusOneATraceAndNoFont) {
    const BadInput& c = GetParam();
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json";
    // An empty document means input.json is never written, which is how MissingFile gets its
    // unopenable path.
    if (!c.document.empty()) writeFile(input, c.document);
    // The same input is run once for a CFF and once for a TrueType output, so both paths must
    // reject it in the same way.
    for (const std::string flavour : {"otf", "ttf"}) {
        SCOPED_TRACE(flavour);
        const fs::path font = dir / ("font." + flavour);
        writeFile(font, "previous font");
        const RunResult run = runInkpress({input.string(), font.string()});
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.err.find(std::string(c.kind) + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("  where: "), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("Font generated successfully"), std::string::npos);
        EXPECT_EQ(run.out.find("FINISHED"), std::string::npos);
        EXPECT_EQ(readFile(font), "previous font");
    }
    // Counts what is left in the scratch directory: font.otf and font.ttf, plus input.json when it
    // was written, giving 2 or 3. Any further entry is a temporary file that survived the failure.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, c.document.empty() ? 2u : 3u) << "a temporary file was left behind";
    fs::remove_all(dir);
}

// Each label becomes the instance name through the lambda, so labels must be unique and valid test
// names. In NotUtf8 the lone 0xE9 byte does not begin a valid UTF-8 sequence. In
// CoordinateBeyond16Bits, 40000 is beyond the signed 16-bit range.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInput{"MissingFile", "", "InputError", "cannot open"},
        BadInput{"NotUtf8", "{\"name\": \"caf\xe9\"}", "EncodingError", "UTF-8"},
        BadInput{"InvalidJson", "{\"name\": ", "JSONError", "not valid JSON"},
        BadInput{"RootIsArray", "[1, 2]", "DocumentError", "root must be a JSON object"},
        BadInput{"InvalidJsonInsideAGlyph", R"({"glyphs": [{"name": "A"}, {"name": tru}]})",
                 "JSONError", "not valid JSON"},
        BadInput{"MissingColonInsideAGlyph", R"({"glyphs": [{"name" "A"}]})", "JSONError",
                 "not valid JSON"},
        BadInput{"InvalidTopLevelValue", R"({"name": "A", "version": nul})", "JSONError",
                 "not valid JSON"},
        BadInput{"ContentAfterTheRoot", R"({"name": "A"} {"name": "B"})", "JSONError",
                 "not valid JSON"},
        BadInput{"NameNotText", R"({"name": 5})", "TypeError", "\"name\" must be a string"},
        BadInput{"GlyphsNotArray", R"({"glyphs": {}})", "TypeError", "\"glyphs\" must be an array"},
        BadInput{"GlyphNotObject", R"({"glyphs": [3]})", "TypeError", "a glyph must be an object"},
        BadInput{"AdvanceIsText", glyphDocument(R"({"name": "A", "advanceWidth": "wide"})"),
                 "TypeError", "\"advanceWidth\" must be a number"},
        BadInput{"AdvanceIsBoolean", glyphDocument(R"({"name": "A", "advanceWidth": true})"),
                 "TypeError", "\"advanceWidth\" must be a number, not a boolean"},
        BadInput{"TwoCodePoints", glyphDocument(R"({"name": "ab", "unicode": "ab"})"),
                 "GlyphDataError", "'ab' is 2 code points"},
        BadInput{"CodePointTooLarge", glyphDocument(R"({"name": "A", "unicode": 1114112})"),
                 "GlyphDataError", "not a valid Unicode code point"},
        BadInput{"UnicodeIsArray", glyphDocument(R"({"name": "A", "unicode": [65]})"), "TypeError",
                 "\"unicode\" must be a string or an integer"},
        BadInput{"MoveWithoutPoint", pathDocument(R"({"type": "moveTo"})"), "GlyphDataError",
                 "lacks its \"point\""},
        BadInput{"CurveWithoutControl",
                 pathDocument(R"({"type": "moveTo", "point": {"x": 0, "y": 0}},
                                 {"type": "curveTo", "control1": {"x": 1, "y": 1},
                                  "point": {"x": 5, "y": 5}})"),
                 "GlyphDataError", "lacks its \"control2\""},
        BadInput{"PointWithoutY", pathDocument(R"({"type": "lineTo", "point": {"x": 3}})"),
                 "GlyphDataError", "lacks its \"y\""},
        BadInput{"CoordinateBeyond16Bits",
                 pathDocument(R"({"type": "moveTo", "point": {"x": 0, "y": 0}},
                                 {"type": "lineTo", "point": {"x": 40000, "y": 0}},
                                 {"type": "lineTo", "point": {"x": 0, "y": 10}})"),
                 "RangeError", "outside the outline range"},
        BadInput{"NegativeAdvance", glyphDocument(R"({"name": "A", "advanceWidth": -5})"),
                 "RangeError", "\"advanceWidth\" -5 is outside the range 0 to 65535"},
        BadInput{"UnitsPerEmZero", R"({"unitsPerEm": 0})", "RangeError", "\"unitsPerEm\""},
        BadInput{"KerningValueText",
                 R"({"glyphs": [{"name": "A"}, {"name": "V"}],
                     "kerningPairs": [{"leftGlyph": "A", "rightGlyph": "V", "value": "x"}]})",
                 "TypeError", "\"value\" must be a number"},
        BadInput{"MillionGlyphs", manyGlyphs(1000000), "RangeError", "at most 65535"}),
    [](const auto& info) { return std::string(info.param.label); });

// Both no arguments and a lone input path print the same two-line usage on standard output and
// exit with status 1.
TEST(CommandLine, FewerThanTwoArgumentsPrintUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"only.json"}}) {
        const RunResult run = runInkpress(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out,
                  "Usage: inkpress <input.json> <output.otf|ttf|woff|woff2>\n"
                  "Format is determined from file extension\n");
    }
}

TEST(CommandLine, ExtensionPicksTheOutlineFormat) {
    const fs::path dir = scratchDir();
    struct Case {
        std::string name;
        const char* magic;
        const char* formatLine;
    };
    for (const Case& c :
         {Case{"upper.TTF", "\x00\x01\x00\x00", "Format: TTF"},
          Case{"double.otf.ttf", "\x00\x01\x00\x00", "Format: TTF"},
          Case{"noextension", "OTTO", "Format: OTF"}, Case{".ttf", "OTTO", "Format: OTF"},
          Case{"web.WoFf", "wOFF", "Format: WOFF"}, Case{"web.woff2", "wOF2", "Format: WOFF2"},
          Case{"other.png", "OTTO", "Format: OTF"}}) {
        SCOPED_TRACE(c.name);
        const fs::path font = dir / c.name;
        const RunResult run =
            runInkpress({fixture("basic.json").string(), font.string(), "ignored", "extra"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(std::string(c.formatLine) + "\n"), std::string::npos);
        // The length is given explicitly because the TrueType magic starts with a NUL byte, which
        // would otherwise end the string at length zero.
        EXPECT_EQ(readFile(font).substr(0, 4), std::string(c.magic, 4));
        EXPECT_TRUE(otsAccepts(font));
    }
    fs::remove_all(dir);
}

// Checks the progress blocks on standard output against the basic.json fixture: its seven glyphs,
// two kerning pairs and the digit rename.
TEST(CommandLine, ProgressLinesComeInOrder) {
    const fs::path dir = scratchDir();
    const fs::path font = dir / "font.otf";
    const RunResult run = runInkpress({fixture("basic.json").string(), font.string()});
    ASSERT_EQ(run.status, 0);
    const std::string rule(60, '=');
    const std::vector<std::string> lines{
        rule + "\n",
        "Input: " + fixture("basic.json").string() + "\nOutput: " + font.string() +
            "\nFormat: OTF\n\nReceived data:\n  Font name: Test Font\n  Glyphs: 7\n"
            "  Kerning pairs: 2\nFormat: otf (TrueType outlines: False)\n"
            "  Renamed digit glyph: '5' -> 'five'\n",
        "\n=== Kerning Setup ===\n",
        "Font generated successfully: " + font.string() + " (format: otf)\n\n" + rule + "\n",
        rule + "\n"};
    // Each block is searched from the end of the previous match, so the blocks must appear in this
    // order while other output may sit between them.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << line << run.out;
        at = found + line.size();
    }
    fs::remove_all(dir);
}

TEST(CommandLine, EscapedTopLevelMembersAreRead) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "escaped.json", font = dir / "font.ttf";
    writeFile(input,
              R"({"na\u006de": "Say \"Hi\"\t\u00e9", "glyphs": [], "glyphs": [{"name": "x"}]})");
    const RunResult run = runInkpress({input.string(), font.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The first "glyphs" member counts, as in any JSON object lookup.
    EXPECT_NE(run.out.find("  Font name: Say \"Hi\"\t\xc3\xa9\n  Glyphs: 0\n"), std::string::npos)
        << run.out;
    EXPECT_TRUE(otsAccepts(font));
    fs::remove_all(dir);
}

// The output's parent folder does not exist, so the save step must fail with status 1 and a
// SaveError message instead of crashing.
TEST(CommandLine, UnwritableOutputFailsCleanly) {
    const RunResult run =
        runInkpress({fixture("basic.json").string(), "/nonexistent-folder-for-inkpress/font.ttf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("SaveError: could not create a file beside"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace inkpress::testing
