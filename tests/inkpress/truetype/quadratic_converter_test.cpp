/*
 * Tests cubicToQuadratic and convertOutline against the sampling helpers. Each sample cubic,
 * including a loop, a cusp, a straight line and a lone point, must become a quadratic spline that
 * ends on its exact end point. The spline must stay within one unit of the cubic and under a
 * ceiling of off-curve points. A cubic made from a quadratic must give that quadratic back. Whole
 * contours must come out reversed with their start kept, and non-finite or far-out coordinates
 * must be refused.
 */
#include "inkpress/truetype/quadratic_converter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "inkpress/truetype/glyph_build_error.hpp"
#include "outline_sampling.hpp"

namespace inkpress::truetype {
namespace {

using testing::piecesOf;
using testing::signedArea;
using testing::twoWayDistance;

struct CubicCase {
    const char* name;
    Point p0, p1, p2, p3;
    std::size_t maxOffCurve;  // a loose ceiling that catches needless over-splitting
};

// The line and the single point must need no off-curve points at all, and the tiny curve at most
// one.
const CubicCase kCubics[] = {
    {"quarter circle r1000", {1000, 0}, {1000, 552.2848}, {552.2848, 1000}, {0, 1000}, 6},
    {"S curve", {0, 0}, {600, 0}, {-100, 800}, {500, 800}, 12},
    {"loop", {0, 0}, {800, 600}, {-300, 600}, {500, 0}, 12},
    {"cusp", {0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}, 16},
    {"line as cubic", {0, 0}, {0, 0}, {300, 400}, {300, 400}, 0},
    {"back and forth on a line", {0, 0}, {-200, 0}, {700, 0}, {500, 0}, 16},
    {"huge arc", {-30000, -30000}, {-30000, 30000}, {30000, 30000}, {30000, -30000}, 64},
    {"tiny", {0, 0}, {0.3, 0.5}, {0.6, 0.1}, {1, 0}, 1},
    {"a single point", {5, 5}, {5, 5}, {5, 5}, {5, 5}, 0},
    {"fractional", {10.25, 3.5}, {80.75, 190.125}, {150.5, -60.25}, {220.875, 40}, 8},
};

TEST(QuadraticConverter, StaysWithinOneUnitOfEveryCubic) {
    for (const CubicCase& c : kCubics) {
        SCOPED_TRACE(c.name);
        // The spline leaves out the start point, so p0 is prepended as an on-curve point below
        // before the shapes are compared. The extra 1e-6 absorbs sampling and floating-point
        // noise.
        std::vector<QuadPoint> spline = cubicToQuadratic(c.p0, c.p1, c.p2, c.p3);
        ASSERT_FALSE(spline.empty());
        EXPECT_TRUE(spline.back().onCurve);
        EXPECT_EQ(spline.back().x, c.p3.x);
        EXPECT_EQ(spline.back().y, c.p3.y);
        std::size_t offCurve = 0;
        for (const QuadPoint& p : spline) offCurve += p.onCurve ? 0 : 1;
        EXPECT_LE(offCurve, c.maxOffCurve);

        Contour cubic{c.p0, {{Segment::Kind::Cubic, c.p1, c.p2, c.p3}}};
        QuadContour quad{{c.p0.x, c.p0.y, true}};
        quad.insert(quad.end(), spline.begin(), spline.end());
        EXPECT_LE(twoWayDistance(piecesOf(Outline{cubic}), piecesOf({quad})), 1.0 + 1e-6);
    }
}

TEST(QuadraticConverter, GivesBackTheQuadraticThatACubicWasMadeFrom) {
    // Imported quadratic curves arrive as exact cubics; they convert back to the same quadratic.
    Point q0{0, 0}, q1{500, 1000}, q2{1000, 0};
    Point c1{q0.x + (q1.x - q0.x) * 2 / 3, q0.y + (q1.y - q0.y) * 2 / 3};
    Point c2{q2.x + (q1.x - q2.x) * 2 / 3, q2.y + (q1.y - q2.y) * 2 / 3};
    std::vector<QuadPoint> spline = cubicToQuadratic(q0, c1, c2, q2);
    // An exact match needs no split: one off-curve control, the original (500, 1000), then the end
    // point.
    ASSERT_EQ(spline.size(), 2u);
    EXPECT_FALSE(spline[0].onCurve);
    EXPECT_NEAR(spline[0].x, 500, 1e-9);
    EXPECT_NEAR(spline[0].y, 1000, 1e-9);
}

TEST(QuadraticConverter, ReversesContoursAndKeepsTheirStart) {
    Segment toRight{Segment::Kind::Line, {}, {}, {100, 0}};
    Segment up{Segment::Kind::Line, {}, {}, {100, 100}};
    Segment left{Segment::Kind::Line, {}, {}, {0, 100}};
    Segment back{Segment::Kind::Line, {}, {}, {0, 0}};
    struct Case {
        const char* name;
        Contour contour;
    } cases[] = {
        {"closing implied", {{0, 0}, {toRight, up, left}}},
        {"closing segment ends at the start", {{0, 0}, {toRight, up, left, back}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto contours = convertOutline({c.contour});
        ASSERT_EQ(contours.size(), 1u);
        const QuadContour& q = contours[0];
        ASSERT_EQ(q.size(), 4u);
        // Both forms give 4 points, so a last segment that returns to the start adds no duplicate.
        // The order is the start, then the corners back from the last.
        const double expected[4][2] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(q[i].x, expected[i][0]) << i;
            EXPECT_EQ(q[i].y, expected[i][1]) << i;
            EXPECT_TRUE(q[i].onCurve);
        }
    }

    // A counter-clockwise curved contour comes out clockwise, tracing the same shape.
    Contour blob{{0, 0},
                 {{Segment::Kind::Cubic, {300, -100}, {500, 200}, {400, 400}},
                  {Segment::Kind::Line, {}, {}, {0, 500}},
                  {Segment::Kind::Cubic, {-200, 400}, {-200, 100}, {0, 0}}}};
    auto cubicPieces = piecesOf(Outline{blob});
    auto converted = convertOutline({blob});
    ASSERT_EQ(converted.size(), 1u);
    auto quadPieces = piecesOf(converted);
    // The source is counter-clockwise, with positive area. The result must have the opposite sign
    // and the same size within 1%, stay within one unit of the source, and still begin at (0, 0).
    EXPECT_GT(signedArea(cubicPieces), 0);
    EXPECT_NEAR(signedArea(quadPieces), -signedArea(cubicPieces), 0.01 * signedArea(cubicPieces));
    EXPECT_LE(twoWayDistance(cubicPieces, quadPieces), 1.0 + 1e-6);
    EXPECT_EQ(converted[0].front().x, 0);
    EXPECT_EQ(converted[0].front().y, 0);
}

TEST(QuadraticConverter, RefusesNonFiniteAndFarOutCoordinates) {
    const double bad[] = {std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), 1e300, -2e6};
    // Each bad value is tried both as an on-curve end and as a cubic control.
    for (double v : bad) {
        Contour lineTo{{0, 0}, {{Segment::Kind::Line, {}, {}, {v, 10}}}};
        Contour control{{0, 0}, {{Segment::Kind::Cubic, {0, v}, {5, 5}, {10, 0}}}};
        EXPECT_THROW(convertOutline({lineTo}), GlyphBuildError);
        EXPECT_THROW(convertOutline({control}), GlyphBuildError);
    }
}

}  // namespace
}  // namespace inkpress::truetype
