// The four display orders of the grid, and their menu texts.
#include "Quillmark/editing/glyph_sort_order.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillmark;
using editing::GlyphSortOrder;

namespace {

// Builds a glyph with only a name and, if given, its character text; every other field keeps its
// default, so the cases below differ only in these two.
core::Glyph glyph(std::string name, std::optional<std::string> unicode = std::nullopt) {
    core::Glyph g;
    g.name = std::move(name);
    g.unicode = std::move(unicode);
    return g;
}

// Names of the glyphs in the order sortedGlyphs gives them, so a whole case compares as one
// vector.
std::vector<std::string> namesIn(const std::vector<core::Glyph>& glyphs, GlyphSortOrder order) {
    std::vector<std::string> names;
    for (const core::Glyph& g : editing::sortedGlyphs(glyphs, order)) {
        names.push_back(g.name);
    }
    return names;
}

// One row of the table below: `what` labels the failure, `projectOrder` is the list as the project
// holds it and `expected` the names in display order.
struct OrderCase {
    const char* what;
    GlyphSortOrder order;
    std::vector<core::Glyph> projectOrder;
    std::vector<std::string> expected;
};

}  // namespace

// Each raw value must parse back to its order, and the parse is exact: a change of case, an empty
// text and a trailing space all give nullopt.
TEST(GlyphSortOrder, RawValuesAreTheMenuTextsInDeclarationOrder) {
    std::vector<std::string> texts;
    for (GlyphSortOrder order : editing::allGlyphSortOrders) {
        texts.emplace_back(editing::rawValue(order));
        EXPECT_EQ(editing::glyphSortOrderFromRawValue(editing::rawValue(order)), order);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"ASCII", "Unicode", "Name", "Unicode Value"}));
    for (const char* other : {"ascii", "unicode value", "", "Name "}) {
        EXPECT_EQ(editing::glyphSortOrderFromRawValue(other), std::nullopt) << other;
    }
}

// Worked example from the table: in ascii order b, ab, a become ab, a, b, because ab and a tie on
// the first scalar 'a' and keep project order, and b's scalar is larger; in unicode value order
// the glyphs without a character (aa, empty, zz) follow every scalar, by name.
TEST(GlyphSortOrder, OrdersFollowTheirRules) {
    const std::vector<OrderCase> cases{
        {"empty project", GlyphSortOrder::unicode, {}, {}},
        {"one glyph", GlyphSortOrder::ascii, {glyph("x", "x")}, {"x"}},
        {"ascii: same scalar keeps project order, not name order",
         GlyphSortOrder::ascii,
         {glyph("z", "A"), glyph("a", "A")},
         {"z", "a"}},
        {"ascii: non-ascii and no-unicode glyphs after the ascii ones, by name",
         GlyphSortOrder::ascii,
         {glyph("nochar"), glyph("eacute", "\u00e9"), glyph("B", "B"), glyph("space", " ")},
         {"space", "B", "eacute", "nochar"}},
        {"ascii: only the first scalar counts",
         GlyphSortOrder::ascii,
         {glyph("b", "b"), glyph("ab", "ab"), glyph("a", "a")},
         {"ab", "a", "b"}},
        {"ascii: empty unicode counts as none",
         GlyphSortOrder::ascii,
         {glyph("empty", ""), glyph("A", "A")},
         {"A", "empty"}},
        {"unicode: characters and names of glyphs without one mix",
         GlyphSortOrder::unicode,
         {glyph("b", "b"), glyph("a10"), glyph("a2")},
         {"a2", "a10", "b"}},
        {"unicode: empty unicode sorts as the empty text",
         GlyphSortOrder::unicode,
         {glyph("B", "B"), glyph("empty", "")},
         {"empty", "B"}},
        {"name: digit runs by value",
         GlyphSortOrder::name,
         {glyph("glyph10"), glyph("glyph2")},
         {"glyph2", "glyph10"}},
        {"unicode value: scalars, then glyphs without one by name",
         GlyphSortOrder::unicodeValue,
         {glyph("zz"), glyph("eacute", "\u00e9"), glyph("a", "a"), glyph("A", "A"),
          glyph("empty", ""), glyph("aa")},
         {"A", "a", "eacute", "aa", "empty", "zz"}},
        {"unicode value: same scalar ordered by name",
         GlyphSortOrder::unicodeValue,
         {glyph("z", "A"), glyph("m", "A")},
         {"m", "z"}},
    };
    // Streaming `what` names the failing row, since all rows run inside one test.
    for (const OrderCase& c : cases) {
        EXPECT_EQ(namesIn(c.projectOrder, c.order), c.expected) << c.what;
    }
}

TEST(GlyphSortOrder, NamesDifferingInCaseAreOrderedNotTied) {
    // Whatever the collator's tie order is, it must not depend on the project order.
    const std::vector<core::Glyph> one{glyph("a"), glyph("A")};
    const std::vector<core::Glyph> other{glyph("A"), glyph("a")};
    EXPECT_EQ(namesIn(one, GlyphSortOrder::name), namesIn(other, GlyphSortOrder::name));
}

// The first sorted element carries the second input's id while the input still starts with b, so
// the result is a separate list; firstScalar gives 0xFFFFFFFF, above every Unicode scalar, for a
// glyph with no character, and reads only the first scalar of a longer text.
TEST(GlyphSortOrder, SortingCopiesAndLeavesTheListAlone) {
    const std::vector<core::Glyph> glyphs{glyph("b", "b"), glyph("a", "a")};
    const std::vector<core::Glyph> sorted = editing::sortedGlyphs(glyphs, GlyphSortOrder::name);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].id, glyphs[1].id);
    EXPECT_EQ(glyphs[0].name, "b");
    EXPECT_EQ(editing::firstScalar(glyph("n")), 0xFFFFFFFFu);
    EXPECT_EQ(editing::firstScalar(glyph("e", "\u00e9x")), 0xE9u);
}

// update reports whether it sorted again, and glyphAt reads a display position against the current
// list.
TEST(GlyphSortOrder, DisplayOrderSortsAgainOnlyWhenTheOrderCanHaveChanged) {
    std::vector<core::Glyph> glyphs{glyph("c", "c"), glyph("a", "a"), glyph("b", "b")};
    editing::GlyphDisplayOrder order;
    const auto shown = [&] {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const core::Glyph* g = order.glyphAt(glyphs, i);
            names.push_back(g ? g->name : "(gone)");
        }
        return names;
    };
    EXPECT_TRUE(order.update(glyphs, GlyphSortOrder::name));
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b", "c"}));

    // A metric edit keeps the order.
    glyphs[0].storeMetrics({.advanceWidth = 900});
    // False because advance width is not a key of the name order.
    EXPECT_FALSE(order.update(glyphs, GlyphSortOrder::name));

    // A rename, a new character, another order, a removal and an addition each sort again, as
    // a fresh sort of the list would.
    const auto expectFresh = [&](GlyphSortOrder o) {
        EXPECT_TRUE(order.update(glyphs, o));
        std::vector<std::string> fresh;
        for (const core::Glyph& g : editing::sortedGlyphs(glyphs, o)) {
            fresh.push_back(g.name);
        }
        EXPECT_EQ(shown(), fresh);
    };
    glyphs[1].name = "d";
    expectFresh(GlyphSortOrder::name);
    EXPECT_EQ(shown(), (std::vector<std::string>{"b", "c", "d"}));
    glyphs[2].unicode = "\u00e9";
    // Here d holds 'a' (0x61), c holds 'c' (0x63) and b now holds 0xE9, so the scalar order is d,
    // c, b.
    expectFresh(GlyphSortOrder::unicodeValue);
    EXPECT_EQ(shown(), (std::vector<std::string>{"d", "c", "b"}));
    expectFresh(GlyphSortOrder::unicode);
    glyphs.erase(glyphs.begin());
    expectFresh(GlyphSortOrder::unicode);
    glyphs.push_back(glyph("a2"));
    glyphs.push_back(glyph("a10"));
    // With c removed, only d has an ASCII character and comes first; b (non-ASCII) and a2, a10
    // (none) follow by name, where digit runs compare by value, so 2 precedes 10.
    expectFresh(GlyphSortOrder::ascii);
    EXPECT_EQ(shown(), (std::vector<std::string>{"d", "a2", "a10", "b"}));

    // Until it is brought up to date, a glyph the list no longer holds at its place is not shown.
    glyphs.erase(glyphs.begin());
    EXPECT_EQ(shown()[0], "(gone)");
}
