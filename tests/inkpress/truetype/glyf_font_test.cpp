// Built glyphs inside a real font, read back by FreeType and checked by ots-sanitize.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <cmath>

#include "inkpress/truetype/glyf_loca.hpp"
#include "inkpress/truetype/glyph_builder.hpp"
#include "outline_sampling.hpp"
#include "test_font.hpp"

namespace inkpress::truetype {
namespace {

using testing::polygon;

using testing::piecesOf;
using testing::twoWayDistance;

// A cubic that is exactly the quadratic (from, control, to).
Segment quadratic(Point from, Point control, Point to) {
    // Degree elevation: each cubic control sits two thirds of the way from an end toward the
    // quadratic control, so the cubic traces the quadratic exactly. For (0, 0), (0, 100), (50,
    // 100) the controls are (0, 66.67) and (16.67, 100).
    return {Segment::Kind::Cubic,
            {from.x + (control.x - from.x) * 2 / 3, from.y + (control.y - from.y) * 2 / 3},
            {to.x + (control.x - to.x) * 2 / 3, to.y + (control.y - to.y) * 2 / 3},
            to};
}

// An arch of two quadratics joined at (50, 100), between controls (0, 100) and (far, 100).
Outline arch(double far) {
    // The contour closes with an implied line from (far, 0) back to (0, 0). With far 100, the join
    // (50, 100) is exactly the midpoint of the controls (0, 100) and (100, 100). With far 101 that
    // midpoint is (50.5, 100), so the join is no longer halfway.
    return {Contour{
        {0, 0},
        {quadratic({0, 0}, {0, 100}, {50, 100}), quadratic({50, 100}, {far, 100}, {far, 0})}}};
}

// A circle drawn counter-clockwise from four cubics.
Contour circle(double cx, double cy, double r) {
    // k is the usual factor for drawing a quarter circle as one cubic. Each cubic covers a quarter
    // turn, starting at (cx + r, cy) and passing through the top, left and bottom.
    const double k = 0.5522847498 * r;
    return {{cx + r, cy},
            {{Segment::Kind::Cubic, {cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r}},
             {Segment::Kind::Cubic, {cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy}},
             {Segment::Kind::Cubic, {cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r}},
             {Segment::Kind::Cubic, {cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy}}}};
}

// One glyph as FreeType returns it: contours of points with on-curve flags, plus FreeType's
// verdict on contour direction.
struct LoadedGlyph {
    std::vector<QuadContour> contours;
    FT_Orientation orientation = FT_ORIENTATION_NONE;
};

// Owns a FreeType library and one face for the font at a path. Setup failures are recorded as test
// failures instead of being thrown, so face_ can stay null; the destructor and glyphCount allow
// for that.
class FreeTypeFont {
  public:
    explicit FreeTypeFont(const std::filesystem::path& path) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Face(library_, path.c_str(), 0, &face_), 0);
    }
    ~FreeTypeFont() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    long glyphCount() const { return face_ ? face_->num_glyphs : 0; }

    LoadedGlyph load(unsigned gid) {
        LoadedGlyph result;
        // Unscaled, unhinted loading keeps points in font units exactly as stored, so they compare
        // directly with the built coordinates.
        EXPECT_EQ(FT_Load_Glyph(face_, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        FT_Outline& o = face_->glyph->outline;
        int start = 0;
        // contours[c] holds the index of contour c's last point, so the contour covers points
        // start through that index inclusive. Bit 0 of a tag marks an on-curve point.
        for (int c = 0; c < o.n_contours; ++c) {
            QuadContour contour;
            for (int i = start; i <= o.contours[c]; ++i) {
                contour.push_back(
                    {double(o.points[i].x), double(o.points[i].y), (o.tags[i] & 1) != 0});
            }
            start = o.contours[c] + 1;
            result.contours.push_back(contour);
        }
        result.orientation = FT_Outline_Get_Orientation(&o);
        return result;
    }

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Packs the glyphs into glyf and loca and builds a test font around them; names and glyphs are
// matched by index and must be the same length. An empty glyph has no minimum x, so it gets a left
// side bearing of 0. The maxp counts and the font box come from the assembled tables.
std::filesystem::path wrap(const std::vector<std::string>& names, const std::vector<Glyph>& glyphs,
                           const std::string& fontName) {
    GlyfLoca tables = assembleGlyfLoca(glyphs);
    testing::TestFontRecipe recipe;
    recipe.glyphOrder = names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        recipe.leftSideBearings[names[i]] = glyphs[i].minX().value_or(0);
    }
    recipe.rawTables["glyf"] = tables.glyf;
    recipe.rawTables["loca"] = tables.loca;
    recipe.indexToLocFormat = tables.indexToLocFormat;
    recipe.maxPoints = tables.maxp.maxPoints;
    recipe.maxContours = tables.maxp.maxContours;
    recipe.bounds[0] = tables.xMin;
    recipe.bounds[1] = tables.yMin;
    recipe.bounds[2] = tables.xMax;
    recipe.bounds[3] = tables.yMax;
    return testing::buildTestFont(recipe, fontName);
}

// Builds one font for the whole suite. Outline i becomes glyph id i, named names_[i], and the
// tests load glyphs by those ids, so outlines_ and names_ must stay in the same order.
class GlyfFont : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        outlines_ = {
            notdefOutline(),
            // Deltas of 0, 1, 255, 256, 300, several thousand, both signs, and a run of repeats.
            {polygon({{10, 10},
                      {11, 10},
                      {266, 10},
                      {522, 266},
                      {522, 566},
                      {5000, 566},
                      {5000, 567},
                      {5001, 567},
                      {5002, 567},
                      {5003, 567},
                      {5004, 567},
                      {5004, 9000},
                      {-3000, 9000},
                      {-3000, -255}})},
            {circle(600, 500, 1000), circle(600, 500, 300.4)},
            {},
            {Contour{{0, 0},
                     {{Segment::Kind::Cubic, {600, 0}, {-100, 800}, {500, 800}},
                      {Segment::Kind::Cubic, {800, 600}, {-300, 600}, {500.5, 0.25}}}}},
            arch(100),
            arch(101),
        };
        names_ = {".notdef", "poly", "ring", "space", "curvy", "arch", "uneven-arch"};
        for (const Outline& o : outlines_) glyphs_.push_back(buildGlyph(o));
        path_ = new std::filesystem::path(wrap(names_, glyphs_, "glyf-basic"));
    }
    static void TearDownTestSuite() { delete path_; }

    static inline std::vector<Outline> outlines_;
    static inline std::vector<std::string> names_;
    static inline std::vector<Glyph> glyphs_;
    static inline std::filesystem::path* path_ = nullptr;
};

TEST_F(GlyfFont, PassesTheSanitizer) {
    auto result = testing::sanitize(*path_);
    EXPECT_TRUE(result.accepted) << result.output;
}

// The outer box is listed up its left side first, so it runs clockwise, and the inner box runs the
// other way. FreeType reports this as the TrueType orientation.
TEST_F(GlyfFont, NotdefBoxComesOutReversed) {
    FreeTypeFont font(*path_);
    LoadedGlyph g = font.load(0);
    ASSERT_EQ(g.contours.size(), 2u);
    const double outer[4][2] = {{50, 0}, {50, 700}, {450, 700}, {450, 0}};
    const double inner[4][2] = {{100, 50}, {400, 50}, {400, 650}, {100, 650}};
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(g.contours[c].size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const double* want = c == 0 ? outer[i] : inner[i];
            EXPECT_EQ(g.contours[c][i].x, want[0]) << c << " " << i;
            EXPECT_EQ(g.contours[c][i].y, want[1]) << c << " " << i;
            EXPECT_TRUE(g.contours[c][i].onCurve);
        }
    }
    EXPECT_EQ(g.orientation, FT_ORIENTATION_TRUETYPE);
}

// The source has 14 corners and 13 segments; the loaded contour has 14 points because the closing
// line back to (10, 10) is implied. Point i, from 1 on, is the end of segment size - i, so point 1
// is the last corner (-3000, -255).
TEST_F(GlyfFont, PolygonPointsSurviveThePacking) {
    FreeTypeFont font(*path_);
    LoadedGlyph g = font.load(1);
    ASSERT_EQ(g.contours.size(), 1u);
    const Contour& source = outlines_[1][0];
    // Reversed: the start, then the corners from the last back to the second.
    ASSERT_EQ(g.contours[0].size(), source.segments.size() + 1);
    EXPECT_EQ(g.contours[0][0].x, 10);
    EXPECT_EQ(g.contours[0][1].x, -3000);
    EXPECT_EQ(g.contours[0][1].y, -255);
    for (std::size_t i = 1; i < g.contours[0].size(); ++i) {
        const Point& want = source.segments[source.segments.size() - i].end;
        EXPECT_EQ(g.contours[0][i].x, want.x) << i;
        EXPECT_EQ(g.contours[0][i].y, want.y) << i;
    }
}

TEST_F(GlyfFont, CurvesStayWithinTheErrorBoundAfterRounding) {
    FreeTypeFont font(*path_);
    // These ids are the ring, the curvy contour and the two arches, the glyphs that contain
    // curves.
    for (unsigned gid : {2u, 4u, 5u, 6u}) {
        SCOPED_TRACE(names_[gid]);
        LoadedGlyph g = font.load(gid);
        ASSERT_EQ(g.contours.size(), outlines_[gid].size());
        for (const QuadContour& c : g.contours) {
            // An explicit on-curve point never sits exactly halfway between off-curve neighbours.
            for (std::size_t i = 0; i < c.size(); ++i) {
                // Neighbours wrap around the closed contour, so for i = 0 the point before is the
                // last one.
                const QuadPoint& before = c[(i + c.size() - 1) % c.size()];
                const QuadPoint& after = c[(i + 1) % c.size()];
                // The start point is skipped because it stays explicit. Any other on-curve point
                // exactly halfway between two off-curve neighbours could have been implied and
                // left out.
                if (i == 0 || !c[i].onCurve || before.onCurve || after.onCurve) continue;
                EXPECT_FALSE(2 * c[i].x == before.x + after.x && 2 * c[i].y == before.y + after.y)
                    << "point " << i;
            }
        }
        // The bound is the converter's one unit plus rounding of up to half a unit on each axis,
        // which moves a point by at most sqrt(0.5).
        EXPECT_LE(twoWayDistance(piecesOf(outlines_[gid]), piecesOf(g.contours)),
                  1.0 + std::sqrt(0.5));
    }
    // The ring's circles run clockwise outside, TrueType's rule.
    EXPECT_EQ(font.load(2).orientation, FT_ORIENTATION_TRUETYPE);
}

// Arch 100 drops the join (50, 100) because it is the midpoint of its controls, which leaves 4
// points. Arch 101 keeps the join because the midpoint (50.5, 100) differs from it, which leaves 5
// points.
TEST_F(GlyfFont, JoinExactlyHalfwayOnTheGridIsImplied) {
    FreeTypeFont font(*path_);
    // Reversed: start, the closing corner, then the second quadratic's control, the join, the
    // first quadratic's control.
    struct Case {
        unsigned gid;
        std::vector<QuadPoint> points;
    } cases[] = {
        {5, {{0, 0, true}, {100, 0, true}, {100, 100, false}, {0, 100, false}}},
        {6, {{0, 0, true}, {101, 0, true}, {101, 100, false}, {50, 100, true}, {0, 100, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(names_[c.gid]);
        LoadedGlyph g = font.load(c.gid);
        ASSERT_EQ(g.contours.size(), 1u);
        ASSERT_EQ(g.contours[0].size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(g.contours[0][i].x, c.points[i].x) << i;
            EXPECT_EQ(g.contours[0][i].y, c.points[i].y) << i;
            EXPECT_EQ(g.contours[0][i].onCurve, c.points[i].onCurve) << i;
        }
    }
}

TEST_F(GlyfFont, EmptyGlyphHasNoContours) {
    FreeTypeFont font(*path_);
    EXPECT_TRUE(font.load(3).contours.empty());
}

// Each glyph is a 300-point polygon shifted right by its index. 250 of them push glyf past 131070
// bytes, the most a short loca can reach, since it stores half offsets in 16 bits.
TEST(GlyfLongOffsets, EveryGlyphIsFoundThroughLongLoca) {
    std::vector<Point> corners;
    for (int i = 0; i < 300; ++i) corners.push_back({double(i * 300 % 997), double(i * 7)});
    std::vector<std::string> names;
    std::vector<Glyph> glyphs;
    for (int i = 0; i < 250; ++i) {
        std::vector<Point> shifted = corners;
        for (Point& p : shifted) p.x += i;
        names.push_back("g" + std::to_string(i));
        glyphs.push_back(buildGlyph({polygon(shifted)}));
    }
    // Confirms the long format before the font is checked, so the test really exercises 32-bit
    // offsets.
    ASSERT_EQ(assembleGlyfLoca(glyphs).indexToLocFormat, 1);
    auto path = wrap(names, glyphs, "glyf-long");
    auto result = testing::sanitize(path);
    EXPECT_TRUE(result.accepted) << result.output;
    FreeTypeFont font(path);
    ASSERT_EQ(font.glyphCount(), 250);
    for (unsigned gid : {0u, 1u, 124u, 249u}) {
        LoadedGlyph g = font.load(gid);
        ASSERT_EQ(g.contours.size(), 1u);
        ASSERT_EQ(g.contours[0].size(), 300u);
        EXPECT_EQ(g.contours[0][0].x, gid);  // the start point (0, 0) shifted by the glyph index
        // After reversal the second point is the last corner. Before the shift it is (967, 2093),
        // since 299 * 300 mod 997 is 967.
        EXPECT_EQ(g.contours[0][1].x, corners.back().x + gid);
    }
}

}  // namespace
}  // namespace inkpress::truetype
