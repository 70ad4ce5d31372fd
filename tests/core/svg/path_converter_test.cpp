/*
 * Checks how SVG path data becomes outline commands. PathConverter::parsePath reads the text into
 * absolute moveTo, lineTo, cubic curveTo and closePath commands, so relative, horizontal,
 * vertical, quadratic, smooth and arc input all come out as those four. pathText writes the result
 * as short text, so each case compares a whole outline. Separate tests compare number rounding
 * with std::from_chars, arc geometry with a circle and an ellipse, and randomly edited data
 * against a size limit, and check PathConverter::convert's mapping into font units with y up.
 */
#include "Quillmark/core/svg/path_converter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "tests/core/svg/path_text.hpp"

namespace quillmark::core {
namespace {

using testing::number;
using testing::pathText;

// One row of the parameterised suites: the path data and the pathText of what it must parse to,
// where an empty expectation means no command is kept.
struct ParseCase {
    const char* data;
    const char* expected;
};

// Parses and writes back in one step, so a failing case prints the whole outline it got beside the
// expected text.
std::string parsed(std::string_view data) {
    return pathText(PathConverter::parsePath(data));
}

class ParsePathTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsePathTest, ReadsAsSvgDoes) {
    EXPECT_EQ(parsed(GetParam().data), GetParam().expected) << "path data: " << GetParam().data;
}

// Separators, number forms and the absolute/relative line commands.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParsePathTest,
    ::testing::Values(
        ParseCase{"M 10 20 L 30 40 Z", "M10,20 L30,40 Z"},
        ParseCase{"M10,20L30,40", "M10,20 L30,40"},
        ParseCase{"  M10 ,  20   L 30 ,40  ", "M10,20 L30,40"},
        ParseCase{"M 0\n0\r\nL\t10\f10", "M0,0 L10,10"},
        ParseCase{"m 10 20 l 5 5", "M10,20 L15,25"}, ParseCase{"M 0 0 10 10", "M0,0 L10,10"},
        ParseCase{"m 1 1 2 2 3 3", "M1,1 L3,3 L6,6"}, ParseCase{"M 10 10 M 20 20", "M10,10 M20,20"},
        ParseCase{"M 1e2 5 L 10 10", "M100,5 L10,10"},
        ParseCase{"M1E-1 2e+1 3.5E1-1e0", "M0.1,20 L35,-1"}, ParseCase{"M-5-3", "M-5,-3"},
        ParseCase{"M10-5", "M10,-5"}, ParseCase{"M.5.5", "M0.5,0.5"},
        ParseCase{"M+.5-.5 5. 6.", "M0.5,-0.5 L5,6"},
        ParseCase{"M 0 0 H 10 L 5 5", "M0,0 L10,0 L5,5"},
        ParseCase{"M 1 2 h 10 v 5 H 2 V 1 h1 2", "M1,2 L11,2 L11,7 L2,7 L2,1 L3,1 L5,1"},
        ParseCase{"M 0 0 C 1 2 3 4 5 6", "M0,0 C1,2 3,4 5,6"},
        ParseCase{"M 1 1 c 1 2 3 4 5 6 1 1 1 1 1 1", "M1,1 C2,3 4,5 6,7 C7,8 7,8 7,8"},
        ParseCase{"M 10 20, L 30 40", "M10,20 L30,40"}));

// Closing: the next subpath starts where the closed one started; numbers after Z are an error.
INSTANTIATE_TEST_SUITE_P(
    Subpaths, ParsePathTest,
    ::testing::Values(ParseCase{"M 0 0 Z 5 5", "M0,0 Z"},
                      ParseCase{"M 0 0 L 9 9 Z L 5 5", "M0,0 L9,9 Z M0,0 L5,5"},
                      ParseCase{"M 1 1 L 2 2 z m 1 1 l 1 0", "M1,1 L2,2 Z M2,2 L3,2"},
                      ParseCase{"M 1 1 L 2 2 z l 1 0 z", "M1,1 L2,2 Z M1,1 L2,1 Z"},
                      ParseCase{"M 0 0 L 1 1 Z Z", "M0,0 L1,1 Z"}));

// Smooth curves reflect the previous control point only after their own kind.
INSTANTIATE_TEST_SUITE_P(
    Smooth, ParsePathTest,
    ::testing::Values(
        ParseCase{"M 0 0 C 0 5 5 5 5 0 S 10 -5 10 0", "M0,0 C0,5 5,5 5,0 C5,-5 10,-5 10,0"},
        ParseCase{"M 0 0 c 0 5 5 5 5 0 s 5 -5 5 0", "M0,0 C0,5 5,5 5,0 C5,-5 10,-5 10,0"},
        ParseCase{"M 0 0 L 1 1 S 2 2 3 3", "M0,0 L1,1 C1,1 2,2 3,3"},
        ParseCase{"M 0 0 Q 3 3 6 0 S 8 2 9 0", "M0,0 C2,2 4,2 6,0 C6,0 8,2 9,0"},
        ParseCase{"M 0 0 Q 3 3 6 0 T 12 0", "M0,0 C2,2 4,2 6,0 C8,-2 10,-2 12,0"},
        ParseCase{"M 0 0 q 3 3 6 0 t 6 0", "M0,0 C2,2 4,2 6,0 C8,-2 10,-2 12,0"},
        ParseCase{"M 0 0 Q 3 3 6 0 T 12 0 18 0",
                  "M0,0 C2,2 4,2 6,0 C8,-2 10,-2 12,0 C14,2 16,2 18,0"},
        ParseCase{"M 0 0 T 6 0", "M0,0 C0,0 2,0 6,0"},
        ParseCase{"M 0 0 C 1 1 2 2 3 3 T 6 0", "M0,0 C1,1 2,2 3,3 C3,3 4,2 6,0"}));

// Data that breaks the grammar keeps every complete command before the break.
INSTANTIATE_TEST_SUITE_P(
    Errors, ParsePathTest,
    ::testing::Values(
        ParseCase{"", ""}, ParseCase{"   ", ""}, ParseCase{"hello", ""},
        ParseCase{"C 1 2 3 4 5 6", ""}, ParseCase{"L 1 2 M 3 4", ""}, ParseCase{"M 5", ""},
        ParseCase{"M", ""}, ParseCase{"M,10 20", ""}, ParseCase{"M 10,,20", ""},
        ParseCase{"M 0 0 C 1 2 3 4 5", "M0,0"}, ParseCase{"M 1.5.5 2", "M1.5,0.5"},
        ParseCase{"M 10 20 L 30 40 Q", "M10,20 L30,40"}, ParseCase{"M 10 20 L 30 x 40", "M10,20"},
        ParseCase{"M 0 0 L 1 1 \xC3\xA9 L 2 2", "M0,0 L1,1"}, ParseCase{"M 1e 5", ""},
        ParseCase{"M 0 0 L 1e999 0 L 5 5", "M0,0"}, ParseCase{"M 0 0 L -1e39 0", "M0,0"},
        ParseCase{"M 3e38 0 l 3e38 0", "M3e+38,0"}, ParseCase{"M 0 0 L 1e-999 5", "M0,0 L0,5"},
        ParseCase{"M 0 0 L nan 1", "M0,0"}, ParseCase{"M 0 0 L inf 1", "M0,0"},
        ParseCase{"M 0x10 0", ""}, ParseCase{"M 0 0 A 5 5 0 2 1 10 0", "M0,0"},
        ParseCase{"M 0 0 A 5 5 0 0 1", "M0,0"}));

// Arcs: radii and endpoints that make a line or nothing, and the compact flag forms.
INSTANTIATE_TEST_SUITE_P(ArcForms, ParsePathTest,
                         ::testing::Values(ParseCase{"M0 0 A 0 5 0 0 1 10 0", "M0,0 L10,0"},
                                           ParseCase{"M0 0 a 5 0 0 0 1 10 0", "M0,0 L10,0"},
                                           ParseCase{"M0 0 A 5 5 0 0 1 0 0 L 1 1", "M0,0 L1,1"},
                                           ParseCase{"M0 0 A 1e-300 1e-300 0 0 1 10 0",
                                                     "M0,0 L10,0"}));

TEST(ParsePath, NulInsideDataEndsIt) {
    // The explicit length of 17 keeps the NUL and the "L 2 2" after it inside the string; built
    // from the literal alone, the string would end at the NUL.
    const std::string data("M 0 0 L 1 1\0L 2 2", 17);
    EXPECT_EQ(parsed(data), "M0,0 L1,1");
}

// Exact equality is required: the moveTo's x must be the very double that std::from_chars, which
// rounds correctly, reads from the same text.
TEST(ParsePath, NumbersRoundLikeTheCLibrary) {
    // Random decimal texts of every length and exponent read to the correctly rounded double.
    std::mt19937 random(99);
    // Each text has an optional minus, 0 to 11 integer digits and 0 to 13 fraction digits; an
    // empty integer part always gets a dot and at least one digit, so with 0 and 0 the text is
    // like ".7", never a lone dot.
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        const int intDigits = static_cast<int>(random() % 12);
        const int fracDigits = static_cast<int>(random() % 14);
        for (int d = 0; d < intDigits; ++d) text += static_cast<char>('0' + random() % 10);
        if (fracDigits > 0 || intDigits == 0) text += '.';
        for (int d = 0; d < std::max(fracDigits, intDigits == 0 ? 1 : 0); ++d) {
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 56) - 30);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        // The trailing " 0" completes the pair, so the text is exactly one moveTo whose x is the
        // number under test.
        const auto commands = PathConverter::parsePath("M" + text + " 0");
        ASSERT_EQ(commands.size(), 1u) << text;
        ASSERT_EQ(commands[0].point().x, expected) << text;
    }
}

TEST(ParsePath, CompactArcFlagsReadLikeSpacedOnes) {
    // Arc flags are single digits that need no separator, so "1110" reads as large-arc 1, sweep 1
    // and x 10, with y 0 after it.
    EXPECT_EQ(parsed("M0 0a5 5 0 1110 0"), parsed("M0 0 a 5 5 0 1 1 10 0"));
    EXPECT_EQ(parsed("M0,0A5,5,0,0,1,10,0"), parsed("M0 0 A 5 5 0 0 1 10 0"));
    EXPECT_EQ(parsed("M0 0 a5 5 0 0110 0 5 5 0 01-10 0"),
              parsed("M0 0 a 5 5 0 0 1 10 0 a 5 5 0 0 1 -10 0"));
    // Guards the equality above: the compact form must draw more than the moveTo, so the two sides
    // cannot match merely by stopping at the same place.
    EXPECT_NE(parsed("M0 0a5 5 0 1110 0"), "M0,0");
}

// A curveTo holds only its two controls and its end, so the start p0 is passed in; at t = 0.5 the
// weights a, b, d and e are 1/8, 3/8, 3/8 and 1/8.
Point cubicAt(Point p0, const PathCommand& c, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    return {a * p0.x + b * c.control1().x + d * c.control2().x + e * c.end().x,
            a * p0.y + b * c.control1().y + d * c.control2().y + e * c.end().y};
}

// Checks every curve of an outline against a circle: ends on it (1e-9), midpoints within the
// error of a 90-degree cubic (about 2.7e-4 of the radius), and no curve over 90 degrees.
void expectOnCircle(const std::vector<PathCommand>& commands, Point center, double radius) {
    Point current;
    for (const PathCommand& c : commands) {
        if (c.isCurveTo()) {
            EXPECT_NEAR(std::hypot(c.end().x - center.x, c.end().y - center.y), radius, 1e-9);
            const Point mid = cubicAt(current, c, 0.5);
            EXPECT_NEAR(std::hypot(mid.x - center.x, mid.y - center.y), radius, 3e-4 * radius);
            const double a0 = std::atan2(current.y - center.y, current.x - center.x);
            const double a1 = std::atan2(c.end().y - center.y, c.end().x - center.x);
            // std::remainder folds the angle difference into [-pi, pi], so a span across the atan2
            // cut is measured the short way: from 170 to -170 degrees, -340 folds to 20.
            const double span = std::abs(std::remainder(a1 - a0, 2 * std::numbers::pi));
            EXPECT_LE(span, std::numbers::pi / 2 + 1e-9);
        }
        if (!c.isClosePath()) current = c.point();
    }
}

int curveCount(const std::vector<PathCommand>& commands) {
    int count = 0;
    for (const auto& c : commands) count += c.isCurveTo() ? 1 : 0;
    return count;
}

TEST(ParsePathArcs, CircleOfTwoArcsStaysOnTheCircle) {
    const auto commands =
        PathConverter::parsePath("M 110 50 A 10 10 0 0 1 90 50 A 10 10 0 0 1 110 50 Z");
    // Six commands: the moveTo, two cubics for each 180-degree arc and the closePath.
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(curveCount(commands), 4);
    expectOnCircle(commands, {100, 50}, 10);
    // Sweep 1 turns towards positive y first (clockwise on screen): through (100, 60).
    EXPECT_NEAR(commands[1].end().x, 100, 1e-9);
    EXPECT_NEAR(commands[1].end().y, 60, 1e-9);
    EXPECT_EQ(commands[2].end(), (Point{90, 50}));  // arc ends are exact
    EXPECT_TRUE(commands[5].isClosePath());
}

TEST(ParsePathArcs, SweepFlagChoosesTheSide) {
    const auto commands = PathConverter::parsePath("M 110 50 A 10 10 0 0 0 90 50");
    expectOnCircle(commands, {100, 50}, 10);
    EXPECT_NEAR(commands[1].end().y, 40, 1e-9);
}

TEST(ParsePathArcs, LargeArcFlagChoosesTheLongWay) {
    // Chord 10 with radius 10: the small arc spans 60 degrees, the large one 300. Small with
    // sweep 0 and large with sweep 1 both turn about the centre above the chord (y down).
    const double cy = -std::sqrt(75.0);
    const auto small = PathConverter::parsePath("M 0 0 A 10 10 0 0 0 10 0");
    const auto large = PathConverter::parsePath("M 0 0 A 10 10 0 1 1 10 0");
    EXPECT_EQ(curveCount(small), 1);
    // 60 degrees fits in one cubic; 300 degrees needs at least four curves of no more than 90
    // each, and exactly four are expected.
    EXPECT_EQ(curveCount(large), 4);
    expectOnCircle(small, {5, cy}, 10);
    expectOnCircle(large, {5, cy}, 10);
}

TEST(ParsePathArcs, RadiiTooSmallAreScaledUp) {
    // A radius of 1 cannot reach across 10 units: the arc becomes the half circle of radius 5.
    const auto commands = PathConverter::parsePath("M 0 0 A 1 1 0 0 1 10 0");
    EXPECT_EQ(curveCount(commands), 2);
    expectOnCircle(commands, {5, 0}, 5);
    EXPECT_EQ(parsed("M 0 0 A -1 -1 0 0 1 10 0"), pathText(commands));
}

TEST(ParsePathArcs, RotatedEllipseKeepsItsShape) {
    // Quarter of the ellipse centred at the origin, radii 20 and 10, turned by 30 degrees.
    const double phi = std::numbers::pi / 6;
    // start is the end of the 20-unit axis at angle phi and end the end of the 10-unit axis at phi
    // plus 90 degrees, so the arc is one quarter and fits one cubic.
    const Point start{20 * std::cos(phi), 20 * std::sin(phi)};
    const Point end{-10 * std::sin(phi), 10 * std::cos(phi)};
    const std::string from = "M " + number(start.x) + " " + number(start.y);
    const std::string to = " 0 1 " + number(end.x) + " " + number(end.y);
    for (const std::string& variant : {from + " A 20 10 30" + to, from + " A 20 10 390" + to}) {
        const auto commands = PathConverter::parsePath(variant);
        ASSERT_EQ(commands.size(), 2u) << variant;
        // Turns p back by phi into the ellipse's own axes; the result is 1 exactly on the ellipse.
        const auto ellipse = [&](Point p) {
            const double u = p.x * std::cos(phi) + p.y * std::sin(phi);
            const double v = -p.x * std::sin(phi) + p.y * std::cos(phi);
            return (u / 20) * (u / 20) + (v / 10) * (v / 10);
        };
        EXPECT_NEAR(ellipse(commands[1].end()), 1, 1e-12);
        EXPECT_NEAR(ellipse(cubicAt(start, commands[1], 0.5)), 1, 1e-3);
        // The tangent at the start runs along the minor axis direction (turned by 30 degrees).
        const Point c1 = commands[1].control1();
        // The arc leaves the end of the major axis perpendicular to it, so the first control lies
        // in direction phi + 90 degrees from the start.
        EXPECT_NEAR(std::atan2(c1.y - start.y, c1.x - start.x), phi + std::numbers::pi / 2, 1e-9);
    }
}

TEST(ParsePath, MalformedDataNeverYieldsNonFiniteOrHugeNumbers) {
    const std::string alphabet = "MmLlHhVvCcSsQqTtAaZz0123456789.,+-eE \n\t";
    std::mt19937 random(20260515);
    // The seed holds compact arc flags, smooth and quadratic commands, coordinates near the float
    // limit and an underflowing 1e-400, so edits land near each of those cases.
    const std::string seed =
        "M12 2a10 10 0 110 20 10 10 0 110-20zm0 4a6 6 0 100 12A6 6 0 0012 6z"
        "M1e38 1e38c3e38-3e38 .5.5 1-1s2 2 3 3q4 4 5 5t6 6h1e-400v-7e38";
    const double limit = std::numeric_limits<float>::max();
    for (int round = 0; round < 4000; ++round) {
        std::string data = seed;
        // Each round applies 1 to 12 edits: a character replaced from the alphabet, a byte of any
        // value inserted, or 1 to 4 characters erased.
        const int edits = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < edits; ++i) {
            const std::size_t at = random() % data.size();
            switch (random() % 3) {
                case 0:
                    data[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1:
                    data.insert(at, 1, static_cast<char>(random() % 256));
                    break;
                default:
                    data.erase(at, 1 + random() % 4);
                    break;
            }
            // Keeps data non-empty so the next random() % data.size() never divides by zero.
            if (data.empty()) data = "M";
        }
        // A random cut, possibly to nothing, leaves commands broken off partway.
        data.resize(random() % (data.size() + 1));
        for (const PathCommand& c : PathConverter::parsePath(data)) {
            for (const Point& p : c.points()) {
                ASSERT_TRUE(std::abs(p.x) <= limit && std::abs(p.y) <= limit) << data;
            }
        }
    }
}

TEST(Convert, MapsIntoFontUnitsWithYUp) {
    // 1000 units to the em make each SVG unit 10 font units, with y measured up from the bottom
    // edge: (10, 20) goes to (100, (100 - 20) * 10) = (100, 800).
    const auto result = PathConverter::convert("M 10 20 Z", Rect{0, 0, 100, 100}, 1000);
    EXPECT_EQ(pathText(result.commands), "M100,800 Z");
    // A viewBox with negative size has the same edges.
    const auto flipped = PathConverter::convert("M 10 20", Rect{100, 100, -100, -100}, 1000);
    EXPECT_EQ(pathText(flipped.commands), "M100,800");
}

TEST(Convert, PathBoundsFrameStartsAtZeroAndScalesHundredToTheEm) {
    // Each SVG unit is 2048 / 100 = 20.48 font units; x counts from the left edge 10 and y up from
    // the bottom edge 5 + 15 = 20, so (30, 5) goes to (20 * 20.48, 15 * 20.48) = (409.6, 307.2).
    const auto result =
        PathConverter::convert("M 10 20 L 30 5 L 110 5", Rect{10, 5, 100, 15}, 2048);
    EXPECT_EQ(pathText(result.commands), "M0,0 L409.6,307.2 L2048,307.2");
    EXPECT_EQ(result.boundingBox, (Rect{0, 0, 2048, 307.2}));
}

TEST(Convert, BoxIsTheControlPolygon) {
    // The control points stand 10 units above the ends; the curve itself only reaches 7.5.
    const auto result = PathConverter::convert("M 0 10 C 5 0 5 0 10 10", Rect{0, 0, 10, 10}, 100);
    EXPECT_EQ(result.boundingBox, (Rect{0, 0, 10, 10}));
}

TEST(Convert, EmptyDataGivesTheUnboundedBox) {
    const double inf = std::numeric_limits<double>::infinity();
    // A lone Z and a curve before any moveTo keep no command, just as empty and unreadable text
    // do.
    for (const char* data : {"", "Z", "hello", "C 1 2 3 4 5 6"}) {
        const auto result = PathConverter::convert(data, Rect{0, 0, 100, 100}, 1000);
        EXPECT_TRUE(result.commands.empty()) << data;
        EXPECT_EQ(result.boundingBox, (Rect{inf, inf, -inf, -inf})) << data;
    }
}

TEST(Convert, NonFiniteFrameEndsTheOutlineInsteadOfLeakingIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto withNan = PathConverter::convert("M 1 1 L 2 2", Rect{nan, 0, 1, 1}, 1000);
    EXPECT_TRUE(withNan.commands.empty());
    // With 1e298 font units per SVG unit the third point passes 1e300, where boxes could overflow.
    const auto huge = PathConverter::convert("M 0 1 L 10 1 L 1000 1", Rect{0, 0, 1, 1}, 1e300);
    // At 1e300 / 100 = 1e298 font units per unit, (10, 1) maps to (1e299, 0) and (1000, 1) would
    // reach 1e301, so the outline ends after the second point.
    EXPECT_EQ(pathText(huge.commands), "M0,0 L1e+299,0");
    EXPECT_TRUE(std::isfinite(huge.boundingBox.width));
}

}  // namespace
}  // namespace quillmark::core
