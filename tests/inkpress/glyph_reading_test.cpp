// Reading glyphs: one drawing serves every glyph of the document, yet each glyph's outline
// reaches the compiler exactly as the glyph draws it alone, whatever the glyphs before it drew.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "inkpress/document/font_document.hpp"

namespace inkpress {
namespace {

// An outline as text, one line per contour, so outlines compare and print.
std::string shown(const Outline& outline) {
    std::ostringstream text;
    for (const Contour& contour : outline) {
        text << "M" << contour.start.x << "," << contour.start.y;
        for (const Segment& s : contour.segments) {
            if (s.kind == Segment::Kind::Cubic)
                text << " C" << s.control1.x << "," << s.control1.y << " " << s.control2.x << ","
                     << s.control2.y << " " << s.end.x << "," << s.end.y;
            else
                text << " L" << s.end.x << "," << s.end.y;
        }
        text << "\n";
    }
    return text.str();
}

// The outlines the compiler receives, one per glyph object, in the document's order.
std::vector<std::string> compiledOutlines(const std::vector<std::string>& fontPaths) {
    std::string glyphs;
    for (const std::string& path : fontPaths)
        glyphs += (glyphs.empty() ? "" : ", ") + std::string(R"({"name": "g", "fontPath": )") +
                  path + "}";
    std::vector<std::string> outlines;
    FontDocument::fromText(
        R"({"glyphs": [)" + glyphs + "]}",
        [&](const Outline& outline, GlyphForm&) { outlines.push_back(shown(outline)); });
    return outlines;
}

std::string point(const char* type, int x, int y) {
    return std::string(R"({"type": ")") + type + R"(", "point": {"x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + "}}";
}

TEST(GlyphReading, EveryGlyphIsDrawnAsIfItWereAlone) {
    const std::string close = R"({"type": "closePath"})";
    const std::string curve =
        R"({"type": "curveTo", "control1": {"x": 1, "y": 2}, "control2": {"x": 3, "y": 4},
           "point": {"x": 5, "y": 6}})";
    const std::vector<std::string> paths = {
        // two contours, and drawing after a closePath that starts at the closed contour's start
        "[" + point("moveTo", 10, 10) + "," + point("lineTo", 90, 10) + "," +
            point("lineTo", 90, 90) + "," + close + "," + point("moveTo", 20, 20) + "," + curve +
            "," + close + "," + point("lineTo", 40, 0) + "," + point("lineTo", 0, 40) + "]",
        // drawing without a moveTo starts at the origin
        "[" + point("lineTo", 7, 0) + "," + point("lineTo", 0, 7) + "]",
        // a contour that only moved is dropped
        "[" + point("moveTo", 5, 5) + "]",
        "[]",
        // a long contour, then a short one: no segment of the first is left over
        "[" + point("moveTo", 0, 0) + "," + curve + "," + curve + "," + curve + "," +
            point("lineTo", 50, 50) + "]",
        "[" + point("lineTo", 3, 3) + "]",
    };
    std::vector<std::string> alone;
    for (const std::string& path : paths) {
        const std::vector<std::string> one = compiledOutlines({path});
        ASSERT_EQ(one.size(), 1u);
        alone.push_back(one[0]);
    }
    EXPECT_EQ(alone[2], "");
    EXPECT_EQ(alone[3], "");
    EXPECT_EQ(alone[1], "M0,0 L7,0 L0,7 L0,0\n");
    EXPECT_EQ(compiledOutlines(paths), alone);
    std::vector<std::string> reversed(paths.rbegin(), paths.rend());
    EXPECT_EQ(compiledOutlines(reversed), std::vector<std::string>(alone.rbegin(), alone.rend()));
}

// A glyph whose path fails is not compiled; the glyphs after it are.
TEST(GlyphReading, AFailedPathKeepsItsFailureAndTheNextGlyphIsStillCompiled) {
    const std::string broken = "[" + point("moveTo", 0, 0) + R"(, {"type": "lineTo"}])";
    const std::string fine = "[" + point("moveTo", 1, 1) + "," + point("lineTo", 2, 1) + "]";
    std::vector<std::string> outlines;
    const auto document = FontDocument::fromText(
        R"({"glyphs": [{"fontPath": )" + broken + R"(}, {"fontPath": )" + fine + "}]}",
        [&](const Outline& outline, GlyphForm&) { outlines.push_back(shown(outline)); });
    EXPECT_EQ(outlines, std::vector<std::string>{"M1,1 L2,1 L1,1\n"});
    const auto& glyphs = *document->glyphs();
    ASSERT_TRUE(glyphs[0].pathFailure.has_value());
    EXPECT_STREQ(glyphs[0].pathFailure->what(), R"(path command 1 lacks its "point")");
    EXPECT_FALSE(glyphs[1].pathFailure.has_value());
}

}  // namespace
}  // namespace inkpress
