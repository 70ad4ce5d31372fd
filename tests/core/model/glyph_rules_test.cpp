/*
 * Checks the rules a Glyph applies when a spacing, offset or scale value is assigned. Each setter
 * can move or scale fontPath and boundingBox and recompute the metric that depends on them, while
 * direct field writes and storeMetrics change nothing else. Most tests start from startGlyph,
 * whose stored left side bearing (50) does not match its box's left edge (10), so each result
 * shows whether a value came from the box or was kept from storage. Expected paths are built with
 * outline as the starting outline moved and scaled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"

using quillmark::core::Glyph;
using quillmark::core::GlyphMetrics;
using quillmark::core::PathCommand;
using quillmark::core::Point;
using quillmark::core::Rect;

namespace {

// The outline whose control polygon fills the box (10, 0, 200, 700).
std::vector<PathCommand> outline(double dx = 0, double dy = 0, double s = 1, double a = 10) {
    // Scales x about a and y about 0 by s, then shifts by (dx, dy); with a = 10 this is scaling
    // about the box's left edge, e.g. outline(10, 0, 2, 10) maps x = 210 to 10 + 400 + 10 = 420.
    auto p = [&](double x, double y) { return Point{a + (x - a) * s + dx, y * s + dy}; };
    return {PathCommand::moveTo(p(10, 0)), PathCommand::lineTo(p(210, 0)),
            PathCommand::curveTo(p(210, 350), p(150, 700), p(10, 700)), PathCommand::closePath()};
}

// The box's right edge is 10 + 200 = 210, so the stored advance 300 minus 210 agrees with the
// right bearing 90, but the stored left bearing 50 differs from the box's x of 10.
Glyph startGlyph() {
    Glyph g;
    g.name = "A";
    g.fontPath = outline();
    g.boundingBox = {10, 0, 200, 700};
    g.storeMetrics({300, 50, 90, 0, 1});
    return g;
}

// Compares metrics, box and path, the three parts any setter may change, so a refused assignment
// can be checked as having no effect.
void expectSameGeometry(const Glyph& actual, const Glyph& expected) {
    EXPECT_EQ(actual.metrics(), expected.metrics());
    EXPECT_EQ(actual.boundingBox, expected.boundingBox);
    EXPECT_EQ(actual.fontPath, expected.fontPath);
}

}  // namespace

// The worked sequence: each step starts from the glyph the previous one left.
TEST(GlyphRules, SequenceOfAssignments) {
    // Worked trace: left bearing 50 to 60 shifts the outline 10 right (box x 20, right edge 220)
    // and keeps the advance, so right = 300 − 220 = 80; right 100 gives advance 220 + 100 = 320;
    // advance 400 gives right 400 − 220 = 180; scale 2 doubles the box about its left edge and y =
    // 0 and keeps both bearings, so advance = 20 + 400 + 180 = 600; offset −50 moves only in y;
    // assigning 60 again equals the stored value and moves nothing.
    struct Step {
        const char* what;
        std::function<void(Glyph&)> assign;
        GlyphMetrics metrics;
        Rect box;
        std::vector<PathCommand> path;
    } steps[] = {
        {"leftSideBearing := 60",
         [](Glyph& g) { g.setLeftSideBearing(60); },
         {300, 60, 80, 0, 1},
         {20, 0, 200, 700},
         outline(10)},
        {"rightSideBearing := 100",
         [](Glyph& g) { g.setRightSideBearing(100); },
         {320, 60, 100, 0, 1},
         {20, 0, 200, 700},
         outline(10)},
        {"advanceWidth := 400",
         [](Glyph& g) { g.setAdvanceWidth(400); },
         {400, 60, 180, 0, 1},
         {20, 0, 200, 700},
         outline(10)},
        {"scale := 2",
         [](Glyph& g) { g.setScale(2); },
         {600, 60, 180, 0, 2},
         {20, 0, 400, 1400},
         outline(10, 0, 2, 10)},
        {"verticalOffset := -50",
         [](Glyph& g) { g.setVerticalOffset(-50); },
         {600, 60, 180, -50, 2},
         {20, -50, 400, 1400},
         outline(10, -50, 2, 10)},
        {"leftSideBearing := 60 again",
         [](Glyph& g) { g.setLeftSideBearing(60); },
         {600, 60, 180, -50, 2},
         {20, -50, 400, 1400},
         outline(10, -50, 2, 10)},
    };
    Glyph g = startGlyph();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.assign(g);
        EXPECT_EQ(g.metrics(), step.metrics);
        EXPECT_EQ(g.boundingBox, step.box);
        EXPECT_EQ(g.fontPath, step.path);
        // Every step must still leave the closing command last in the path.
        EXPECT_EQ(g.fontPath.back(), PathCommand::closePath());
    }
}

// A scale change of 0.0005 is only stored, while 0.002 rescales: width 200 × 1.002 = 200.4 and
// advance = left edge 10 + 200.4 + the kept right bearing 90.
TEST(GlyphRules, ScaleFollowsOnlyBeyondTolerance) {
    Glyph small = startGlyph();
    small.setScale(1.0005);
    EXPECT_EQ(small.scale(), 1.0005);
    EXPECT_EQ(small.fontPath, outline());
    EXPECT_EQ(small.advanceWidth(), 300);

    Glyph large = startGlyph();
    large.setScale(1.002);
    EXPECT_EQ(large.fontPath, outline(0, 0, 1.002));
    EXPECT_DOUBLE_EQ(large.boundingBox.width, 200 * 1.002);
    EXPECT_DOUBLE_EQ(large.advanceWidth(), 10 + 200 * 1.002 + 90);
    EXPECT_DOUBLE_EQ(large.rightSideBearing(), 90);

    // The ratio is taken against the previous scale, not against 1.
    Glyph twice = startGlyph();
    // Going back to 1 applies the ratio 1/2 to the doubled outline, which restores the original
    // box and advance 300.
    twice.setScale(2);
    twice.setScale(1);
    EXPECT_EQ(twice.boundingBox, (Rect{10, 0, 200, 700}));
    EXPECT_EQ(twice.advanceWidth(), 300);
}

// Setting the right bearing to its stored value recomputes advance = right edge 210 + bearing. The
// stored 300 is kept when the result differs by only 0.0005 (300.0005), but not at 300.01, and not
// for −20, which gives 210 − 20 = 190. The outline never moves.
TEST(GlyphRules, SyncLeavesDifferencesWithinTolerance) {
    struct Case {
        double storedRightSideBearing;
        double expectedAdvance;
    } cases[] = {
        {90.0005, 300},   // 0.0005 away: both kept
        {90.01, 300.01},  // beyond: the advance follows
        {-20, 190},       // a negative bearing works the same way
    };
    for (const auto& c : cases) {
        Glyph g = startGlyph();
        g.storeMetrics({300, 50, c.storedRightSideBearing, 0, 1});
        g.setRightSideBearing(c.storedRightSideBearing);
        EXPECT_DOUBLE_EQ(g.advanceWidth(), c.expectedAdvance) << c.storedRightSideBearing;
        EXPECT_DOUBLE_EQ(g.rightSideBearing(), c.storedRightSideBearing);
        EXPECT_EQ(g.fontPath, outline());
    }
}

TEST(GlyphRules, VerticalMoveKeepsStoredSpacing) {
    // A stored right side bearing that disagrees with the box stays until a horizontal change.
    Glyph g = startGlyph();
    g.storeMetrics({300, 50, 40, 0, 1});
    // A vertical offset only moves the outline in y, so the stored right bearing 40 survives even
    // though 300 − 210 = 90.
    g.setVerticalOffset(25);
    EXPECT_EQ(g.metrics(), (GlyphMetrics{300, 50, 40, 25, 1}));
    EXPECT_EQ(g.fontPath, outline(0, 25));
    // Raising the left bearing by 5 puts the box at x = 15 with right edge 215, and the right
    // bearing is then recomputed against the kept advance: 300 − 215 = 85.
    g.setLeftSideBearing(55);
    EXPECT_EQ(g.metrics(), (GlyphMetrics{300, 55, 85, 25, 1}));
}

TEST(GlyphRules, EdgesOfBoxesWithNegativeSize) {
    // The same box as (10, 0, 200, 700), written from its opposite corner.
    Glyph g = startGlyph();
    // Sizes −200 and −700 from corner (210, 700) cover the same area, and the rules must use its
    // true right edge 210, giving right bearing 250 − 210 = 40.
    g.boundingBox = {210, 700, -200, -700};
    g.setAdvanceWidth(250);
    EXPECT_EQ(g.rightSideBearing(), 40);
    // scalePath stores the box with a positive size and scales about left edge 10 and bottom 0. It
    // keeps the right bearing, so advance = 10 + 400 + 40 = 450.
    g.scalePath(2);
    EXPECT_EQ(g.boundingBox, (Rect{10, 0, 400, 1400}));
    EXPECT_EQ(g.fontPath, outline(0, 0, 2));
    EXPECT_EQ(g.advanceWidth(), 450);
}

TEST(GlyphRules, DirectOperations) {
    Glyph g = startGlyph();
    g.translatePath(0, 30);  // vertical only: spacing untouched, offsets not recorded
    EXPECT_EQ(g.metrics(), (GlyphMetrics{300, 50, 90, 0, 1}));
    EXPECT_EQ(g.boundingBox, (Rect{10, 30, 200, 700}));

    // A horizontal move recomputes the right bearing against the kept advance, 300 − (0 + 200) =
    // 100, but leaves the stored left bearing at 50.
    g.translatePath(-10, -30);
    EXPECT_EQ(g.metrics(), (GlyphMetrics{300, 50, 100, 0, 1}));
    EXPECT_EQ(g.fontPath, outline(-10));

    g.storeMetrics({500, 50, 100, 0, 1});
    // syncAdvanceWidth rebuilds the advance from the box's right edge and the right bearing, 200 +
    // 100 = 300, replacing the stored 500.
    g.syncAdvanceWidth();
    EXPECT_EQ(g.advanceWidth(), 300);
}

TEST(GlyphRules, StoredScaleOfZeroIsReplacedWithoutRescaling) {
    // With zero, negative zero or a subnormal as the old scale, the ratio new/old is infinite (1.5
    // / 1e-320 overflows), so the new scale is only stored and the outline stays as drawn.
    for (double stored : {0.0, -0.0, 1e-320}) {
        Glyph g = startGlyph();
        g.storeMetrics({300, 50, 90, 0, stored});
        g.setScale(1.5);
        EXPECT_EQ(g.scale(), 1.5) << stored;
        EXPECT_EQ(g.fontPath, outline()) << stored;
        EXPECT_EQ(g.advanceWidth(), 300) << stored;
        EXPECT_TRUE(g.isFinite());
        g.setScale(3);  // from a usable scale the rule works again
        // From 1.5 to 3 the ratio is 2, which doubles the 200 by 700 box about its left edge.
        EXPECT_EQ(g.boundingBox, (Rect{10, 0, 400, 1400}));
    }
}

TEST(GlyphRules, NothingNonFiniteEntersTheGlyph) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Glyph&)> assign;
    } cases[] = {
        {"advanceWidth NaN", [&](Glyph& g) { g.setAdvanceWidth(nan); }},
        {"rightSideBearing inf", [&](Glyph& g) { g.setRightSideBearing(inf); }},
        {"leftSideBearing -inf", [&](Glyph& g) { g.setLeftSideBearing(-inf); }},
        {"verticalOffset NaN", [&](Glyph& g) { g.setVerticalOffset(nan); }},
        {"scale inf", [&](Glyph& g) { g.setScale(inf); }},
        {"scale overflowing the outline", [](Glyph& g) { g.setScale(1e306); }},
        {"move overflowing the outline", [](Glyph& g) { g.setLeftSideBearing(1.7e308); }},
        {"translatePath NaN", [&](Glyph& g) { g.translatePath(nan, 0); }},
        {"scalePath inf", [&](Glyph& g) { g.scalePath(inf); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Glyph g = startGlyph();
        // A point near the largest double makes scaling by 1e306 or shifting by about 1.7e308
        // overflow. The cases therefore check that an assignment whose result would not be finite
        // is refused as a whole.
        g.fontPath.push_back(PathCommand::moveTo({1e308, 1e308}));
        // Copied before the call so that every part can be compared after the refused assignment.
        Glyph before = g;
        c.assign(g);
        expectSameGeometry(g, before);
        EXPECT_TRUE(g.isFinite());
    }
}

TEST(GlyphRules, CreatingAndFieldWritesRunNoRule) {
    Glyph g;
    // A fresh Glyph holds value-initialized metrics and a non-nil id that differs for each
    // construction.
    EXPECT_EQ(g.metrics(), GlyphMetrics{});
    EXPECT_FALSE(g.id.isNil());
    EXPECT_NE(g.id, Glyph().id);
    g.boundingBox = {0, 0, 500, 500};
    // Writing the box and then storeMetrics recomputes nothing, even with a scale of 0.5.
    g.storeMetrics({10, 20, 30, 40, 0.5});
    EXPECT_EQ(g.metrics(), (GlyphMetrics{10, 20, 30, 40, 0.5}));
}
