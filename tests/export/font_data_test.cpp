/*
 * Checks the JSON text that FontGenerator::makeFontData builds from a FontProject, and the lines
 * it passes to its logging callback. Each test parses the returned bytes with simdjson's DOM
 * parser and looks members up by name, so key order is checked only where the preview's first
 * characters are compared. Together the tests pin the default project values, the shapes of
 * glyphs, path commands and kerning pairs, which glyph fields are left out, the error for a number
 * JSON cannot hold, and the 500-character cut of the logged preview.
 */
#include <gtest/gtest.h>
#include <simdjson.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Quillmark/export/font_generator.hpp"

namespace quillmark::exporting {
namespace {

using core::FontProject;
using core::Glyph;
using core::PathCommand;

// The returned element points into the parser's buffers, so each caller keeps its parser alive for
// as long as it reads from the result.
simdjson::dom::element parse(simdjson::dom::parser& parser, const std::string& text) {
    return parser.parse(text);
}

TEST(FontData, AnEmptyProjectHasAllElevenMembersAndEmptyArrays) {
    FontProject project;
    project.copyright = "© 2026 \"Q\"";
    std::vector<std::string> log;
    const std::string bytes =
        FontGenerator::makeFontData(project, [&](const std::string& line) { log.push_back(line); });
    simdjson::dom::parser parser;
    const auto root = parse(parser, bytes).get_object().value();
    // size() counts every member of the object, so an added or dropped member fails here even when
    // all the looked-up ones are right.
    EXPECT_EQ(root.size(), 11u);
    EXPECT_EQ(std::string_view(root["name"].get_string().value()), "My Font");
    EXPECT_EQ(std::string_view(root["copyright"].get_string().value()), "© 2026 \"Q\"");
    EXPECT_EQ(std::string_view(root["version"].get_string().value()), "1.0");
    // is_int64 shows that unitsPerEm is written as an integer literal; descender is only compared
    // as a double, so either form passes for it.
    EXPECT_TRUE(root["unitsPerEm"].is_int64());
    EXPECT_EQ(root["unitsPerEm"].get_int64().value(), 1000);
    EXPECT_EQ(root["descender"].get_double().value(), -200);
    EXPECT_EQ(root["glyphs"].get_array().value().size(), 0u);
    EXPECT_EQ(root["kerningPairs"].get_array().value().size(), 0u);
    // A newline followed by two spaces only appears in indented output.
    EXPECT_NE(bytes.find("\n  "), std::string::npos) << "pretty-printed";
    // Indexes follow the order of the callback's calls; the line at index 4 is the preview, and it
    // equals the whole text because the text is under 500 characters.
    EXPECT_EQ(log.at(2), "Kerning pairs in project: 0");
    EXPECT_EQ(log.at(3), "\nJSON preview (first 500 chars):");
    EXPECT_EQ(log.at(4), bytes) << "shorter than 500 characters: all of it";
}

// One glyph with metrics and a four-command outline, one with an empty character, and one whose
// character was never set, plus two kerning pairs, the second with a default-built Uuid.
TEST(FontData, GlyphsCarryTheirOutlineMetricsAndOptionalCharacter) {
    FontProject project;
    Glyph a;
    a.name = "A";
    a.unicode = "e\xCC\x81";  // written as stored, two code points
    // Only the first three of the five numbers come back, as advanceWidth 600.75, leftSideBearing
    // 12.5 and rightSideBearing 30; the later checks assert that verticalOffset, scale and id are
    // not written.
    a.storeMetrics({600.75, 12.5, 30, 7, 2});
    a.fontPath = {PathCommand::moveTo({0, 0}), PathCommand::lineTo({100.25, 0}),
                  PathCommand::curveTo({1, 2}, {3, 4}, {5, 6}), PathCommand::closePath()};
    Glyph blank;
    blank.name = "blank";
    blank.unicode = "";
    Glyph none;
    none.name = "none";
    project.glyphs = {a, blank, none};
    project.kerningPairs = {{core::Uuid::generate(), "A", "V", -50},
                            {core::Uuid(), "V", "A", -0.5}};
    std::vector<std::string> log;
    const std::string bytes =
        FontGenerator::makeFontData(project, [&](const std::string& line) { log.push_back(line); });

    simdjson::dom::parser parser;
    const auto root = parse(parser, bytes).get_object().value();
    const auto glyphs = root["glyphs"].get_array().value();
    ASSERT_EQ(glyphs.size(), 3u);
    const auto first = glyphs.at(0).get_object().value();
    // Five of the six members are checked below; the three absent ones are asserted missing.
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(std::string_view(first["unicode"].get_string().value()), "e\xCC\x81");
    EXPECT_EQ(first["advanceWidth"].get_double().value(), 600.75);
    EXPECT_EQ(first["leftSideBearing"].get_double().value(), 12.5);
    EXPECT_EQ(first["rightSideBearing"].get_double().value(), 30);
    EXPECT_TRUE(first["verticalOffset"].error()) << "not written";
    EXPECT_TRUE(first["scale"].error()) << "not written";
    EXPECT_TRUE(first["id"].error()) << "not written";
    const auto path = first["fontPath"].get_array().value();
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(std::string_view(path.at(0)["type"].get_string().value()), "moveTo");
    EXPECT_EQ(path.at(1)["point"]["x"].get_double().value(), 100.25);
    const auto curve = path.at(2).get_object().value();
    EXPECT_EQ(std::string_view(curve["type"].get_string().value()), "curveTo");
    EXPECT_EQ(curve["control1"]["y"].get_double().value(), 2);
    EXPECT_EQ(curve["control2"]["x"].get_double().value(), 3);
    EXPECT_EQ(curve["point"]["y"].get_double().value(), 6);
    // closePath carries only its type, so its object has a single member.
    EXPECT_EQ(path.at(3).get_object().value().size(), 1u);
    // An empty character is still written as an empty string, while a character that was never set
    // writes no member at all.
    EXPECT_EQ(std::string_view(glyphs.at(1)["unicode"].get_string().value()), "");
    EXPECT_TRUE(glyphs.at(2)["unicode"].error()) << "absent character: no member";

    const auto pairs = root["kerningPairs"].get_array().value();
    ASSERT_EQ(pairs.size(), 2u);
    // The pair with the default Uuid has three members, and its value keeps the fraction -0.5.
    EXPECT_EQ(pairs.at(1).get_object().value().size(), 3u);
    EXPECT_EQ(pairs.at(1)["value"].get_double().value(), -0.5);
    EXPECT_EQ(log.at(1), "=== Font data for inkpress ===");
    EXPECT_EQ(log.at(2), "Kerning pairs in project: 2");
    // Whole-number kerning values are logged with one decimal, so -50 shows as -50.0, while -0.5
    // keeps its own digits.
    EXPECT_EQ(log.at(3), "  A + V = -50.0");
    EXPECT_EQ(log.at(4), "  V + A = -0.5");
}

// Infinity as the first metric has no JSON form, so makeFontData throws core::json::WriteError
// instead of returning text.
TEST(FontData, AValueJsonCannotHoldFailsTheWriter) {
    FontProject project;
    project.glyphs.emplace_back();
    project.glyphs[0].storeMetrics({std::numeric_limits<double>::infinity(), 0, 0, 0, 1});
    EXPECT_THROW(FontGenerator::makeFontData(project, [](const std::string&) {}),
                 core::json::WriteError);
}

// A 600-character name makes the text longer than 500 characters, so the last log line is cut to
// exactly 500 and still begins with the indented name member, written with spaces around the
// colon.
TEST(FontData, ThePreviewStopsAfter500Characters) {
    FontProject project;
    project.name = std::string(600, 'x');
    std::vector<std::string> log;
    FontGenerator::makeFontData(project, [&](const std::string& line) { log.push_back(line); });
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().size(), 500u);
    EXPECT_EQ(log.back().substr(0, 12), "{\n  \"name\" :");
}

}  // namespace
}  // namespace quillmark::exporting
