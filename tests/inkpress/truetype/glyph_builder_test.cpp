/*
 * Checks the limits that buildGlyph enforces and how assembleGlyfLoca lays out its tables.
 * Outlines must raise GlyphBuildError when rounded coordinates leave the signed 16-bit range, when
 * a step between points exceeds 32767, or when there are too many points or contours. Coordinates
 * of exactly 32767 and -32768 are accepted. An empty outline yields an empty glyph with no minimum
 * x. The loca format switches from short to long once the glyph data no longer fits.
 */
#include "inkpress/truetype/glyph_builder.hpp"

#include <gtest/gtest.h>

#include "inkpress/truetype/glyf_loca.hpp"
#include "inkpress/truetype/glyph_build_error.hpp"
#include "outline_sampling.hpp"

namespace inkpress::truetype {
namespace {

using testing::polygon;

// 32767.6 rounds up to 32768 and -32768.6 rounds down to -32769, each just past the range. In the
// step case both ends fit, but the move from -20000 to 20000 is 40000.
TEST(GlyphBuilder, RefusesWhatTrueTypeCannotHold) {
    struct Case {
        const char* name;
        Outline outline;
        const char* messagePart;
    } cases[] = {
        {"x rounds to 32768", {polygon({{0, 0}, {32767.6, 0}, {0, 10}})}, "16-bit"},
        {"y below -32768", {polygon({{0, 0}, {10, -32768.6}, {0, 10}})}, "16-bit"},
        {"control point out of range",
         {Contour{{0, 0}, {{Segment::Kind::Cubic, {0, 40000}, {10, 40000}, {10, 0}}}}},
         "16-bit"},
        {"step wider than 32767", {polygon({{-20000, 0}, {20000, 0}, {20000, 10}})}, "32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing throw is flagged by ADD_FAILURE; a caught error's message must name the limit
        // it broke.
        try {
            buildGlyph(c.outline);
            ADD_FAILURE() << "no error";
        } catch (const GlyphBuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }

    // A start plus 65536 distinct line ends gives 65537 points, more than a 16-bit count can hold.
    Contour many{{0, 0}, {}};
    for (int i = 1; i <= 65536; ++i)
        many.segments.push_back(
            {Segment::Kind::Line, {}, {}, {double(i % 2000), double(i / 2000)}});
    EXPECT_THROW(buildGlyph({many}), GlyphBuildError);
    // 32768 two-point contours, one more than 32767.
    Outline contours(32768, polygon({{0, 0}, {10, 0}}));
    EXPECT_THROW(buildGlyph(contours), GlyphBuildError);
}

TEST(GlyphBuilder, AcceptsTheEdgesOfTheRange) {
    Glyph high = buildGlyph({polygon({{32767, 32767}, {32767, 100}, {100, 100}})});
    EXPECT_EQ(high.xMax, 32767);
    EXPECT_EQ(high.yMax, 32767);
    Glyph low = buildGlyph({polygon({{-32768, -32768}, {-32768, -100}, {-100, -100}})});
    EXPECT_EQ(low.xMin, -32768);
    EXPECT_EQ(low.yMin, -32768);
}

TEST(GlyphBuilder, EmptyOutlineHasNoMinimumX) {
    Glyph g = buildGlyph({});
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.data.empty());
    EXPECT_FALSE(g.minX().has_value());
    Glyph box = buildGlyph(notdefOutline());
    ASSERT_TRUE(box.minX().has_value());
    EXPECT_EQ(*box.minX(), 50);
    EXPECT_EQ(box.contourCount, 2);
    EXPECT_EQ(box.pointCount, 8);
}

TEST(GlyfLoca, PicksShortOffsetsOnlyWhileTheyFit) {
    // A polygon of 300 points takes well over 600 bytes; 250 of them pass 131070 bytes.
    std::vector<Point> corners;
    for (int i = 0; i < 300; ++i) corners.push_back({double(i * 300 % 997), double(i * 7)});
    Glyph big = buildGlyph({polygon(corners)});
    ASSERT_GT(big.data.size(), 600u);
    std::vector<Glyph> few(3, big), many(250, big);
    // Inserting an empty glyph at index 1 gives four glyphs, hence five loca entries of two bytes
    // each.
    few.insert(few.begin() + 1, Glyph{});

    GlyfLoca small = assembleGlyfLoca(few);
    EXPECT_EQ(small.indexToLocFormat, 0);
    EXPECT_EQ(small.loca.size(), 2 * (few.size() + 1));
    EXPECT_EQ(small.maxp.maxPoints, big.pointCount);
    EXPECT_EQ(small.maxp.maxContours, 1);
    EXPECT_EQ(small.glyf.size() % 4, 0u);
    // The empty glyph has the same offset as the next one.
    EXPECT_EQ(small.loca[2], small.loca[4]);
    EXPECT_EQ(small.loca[3], small.loca[5]);

    GlyfLoca large = assembleGlyfLoca(many);
    EXPECT_GT(large.glyf.size(), 131070u);
    EXPECT_EQ(large.indexToLocFormat, 1);
    EXPECT_EQ(large.loca.size(), 4 * (many.size() + 1));
}

}  // namespace
}  // namespace inkpress::truetype
