// The preview's layout: lines, the glyph each character draws with, pen positions with kerning,
// the content size and the hit boxes, at a new project's metrics and 48 points (0.048 pt/unit).
#include "Quillmark/preview/preview_layout.hpp"

#include <gtest/gtest.h>

#include "preview_fixtures.hpp"

namespace quillmark::preview {
namespace {

using testing::boxGlyph;
using testing::pair;

// 0.048 points per font unit at 48 points, so a 600-unit advance is 28.8 points and a 500-unit one
// is 24.
constexpr double scale = 0.048;

// Three box glyphs with advances of 600, 500 and 550 units. Most cases rely on A being 28.8 points
// wide and V 24.
std::vector<core::Glyph> letters() {
    return {boxGlyph("A", "A", 600), boxGlyph("V", "V", 500), boxGlyph("B", "B", 550)};
}

std::vector<core::Glyph> withNotdef(std::vector<core::Glyph> glyphs) {
    // The .notdef glyph has no character of its own and a 400-unit advance, which is 19.2 points.
    glyphs.push_back(boxGlyph(".notdef", std::nullopt, 400));
    return glyphs;
}

struct Placement {
    std::string glyph;
    double x;
    // The defaulted equality lets whole vectors of placements be compared in one EXPECT_EQ.
    bool operator==(const Placement&) const = default;
};

std::vector<Placement> placements(const PreviewLayout& layout, std::size_t line = 0) {
    std::vector<Placement> out;
    // walkLine starts the pen at the margin, 20 points, which is why every line's first glyph sits
    // at x = 20.
    for (const auto& placed : layout.walkLine(line, PreviewLayout::margin).glyphs) {
        out.push_back({placed.glyph->name, placed.x});
    }
    return out;
}

TEST(PreviewLayout, NewProjectMetricsAt48Points) {
    const std::vector<core::Glyph> glyphs;
    const std::vector<core::KerningPair> pairs;
    const PreviewLayout layout("one\ntwo\nthree", glyphs, pairs, PreviewMetrics{}, 48);
    EXPECT_DOUBLE_EQ(layout.scale(), scale);
    // Three lines of 57.6 points plus 20 points of margin on each side give 172.8 + 40 = 212.8 for
    // the content height.
    EXPECT_NEAR(layout.lineHeight(), 57.6, 1e-9);
    EXPECT_NEAR(layout.firstBaseline(), 58.4, 1e-9);
    EXPECT_NEAR(layout.contentHeight(), 212.8, 1e-9);

    // Empty text still has one empty line. Its width is the two margins alone (40), and its height
    // is one line plus the margins, 57.6 + 40 = 97.6.
    const PreviewLayout empty("", glyphs, pairs, PreviewMetrics{}, 48);
    ASSERT_EQ(empty.lines().size(), 1u);
    EXPECT_TRUE(empty.lines()[0].empty());
    EXPECT_DOUBLE_EQ(empty.contentWidth(), 40);
    EXPECT_NEAR(empty.contentHeight(), 97.6, 1e-9);
}

TEST(PreviewLayout, LinesAreCutAtEveryNewlineCharacter) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"A\r\nB", {"A", "", "B"}},
        {"AB\n", {"AB", ""}},
        {"", {""}},
        {"A\vB\fC", {"A", "B", "C"}},
        {"A\u0085B\u2028C\u2029D", {"A", "B", "C", "D"}},
        {"A\u2027B", {"A\u2027B"}},  // a neighbour of the separators is not one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitPreviewLines(c.text), c.lines) << c.text;
    }
}

TEST(PreviewLayout, CharactersAreUserPerceivedCharacters) {
    const std::vector<core::Glyph> glyphs;
    const std::vector<core::KerningPair> pairs;
    // With no glyphs at all the text is still split into clusters: e with a combining acute is one
    // character, and two regional indicators together form one.
    const PreviewLayout layout("e\u0301a\U0001F1EB\U0001F1F7", glyphs, pairs, {}, 48);
    EXPECT_EQ(layout.lines()[0],
              (std::vector<std::string>{"e\u0301", "a", "\U0001F1EB\U0001F1F7"}));
}

TEST(PreviewLayout, PenWalk) {
    const struct {
        const char* label;
        std::string text;
        std::vector<core::Glyph> glyphs;
        std::vector<core::KerningPair> pairs;
        std::vector<Placement> expected;
    } cases[] = {
        {"plain advances", "AV", letters(), {}, {{"A", 20}, {"V", 20 + 600 * scale}}},
        {"kerning moves the glyph that follows",
         "AV",
         letters(),
         {pair("A", "V", -80)},
         {{"A", 20}, {"V", 20 + (600 - 80) * scale}}},
        {"the first of two equal pairs counts",
         "AV",
         letters(),
         {pair("A", "V", -80), pair("A", "V", -300)},
         {{"A", 20}, {"V", 20 + 520 * scale}}},
        {"unmapped character without .notdef: not drawn, no advance",
         "AXV",
         letters(),
         {pair("A", "V", -80)},
         {{"A", 20}, {"V", 20 + 600 * scale}}},
        {"space without a glyph advances a quarter em",
         "A V",
         letters(),
         {},
         {{"A", 20}, {"V", 20 + 600 * scale + 12}}},
        {"tab and no-break space without a glyph do not advance",
         "A\t\u00a0V",
         letters(),
         {},
         {{"A", 20}, {"V", 20 + 600 * scale}}},
        {".notdef draws every unmapped character, the space included",
         "A V",
         withNotdef(letters()),
         {},
         {{"A", 20}, {".notdef", 20 + 600 * scale}, {"V", 20 + 1000 * scale}}},
        {"no kerning before a character drawn as .notdef",
         "AXV",
         withNotdef(letters()),
         {pair("A", ".notdef", -100), pair(".notdef", "V", -100)},
         {{"A", 20}, {".notdef", 20 + 600 * scale}, {"V", 20 + 900 * scale}}},
        {"the later of two glyphs with one character draws",
         "AA",
         {boxGlyph("A.first", "A", 600), boxGlyph("A.second", "A", 300)},
         {},
         {{"A.second", 20}, {"A.second", 20 + 300 * scale}}},
        {"characters and names match under canonical equivalence",
         "e\u0301\u00e9A",
         {boxGlyph("\u00e9", "\u00e9", 500), boxGlyph("A", "A", 600)},
         {pair("e\u0301", "\u00e9", -100), pair("\u00e9", "A", -50)},
         {{"\u00e9", 20}, {"\u00e9", 20 + 400 * scale}, {"A", 20 + 850 * scale}}},
    };
    for (const auto& c : cases) {
        const PreviewLayout layout(c.text, c.glyphs, c.pairs, {}, 48);
        const std::vector<Placement> actual = placements(layout);
        ASSERT_EQ(actual.size(), c.expected.size()) << c.label;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].glyph, c.expected[i].glyph) << c.label << " #" << i;
            EXPECT_NEAR(actual[i].x, c.expected[i].x, 1e-9) << c.label << " #" << i;
        }
    }
}

// One index kept across edits of the lists, as the preview keeps it, lays out exactly what an
// index made afresh from the edited lists lays out.
TEST(PreviewLayout, AnIndexKeptAcrossEditsNeverAnswersForOldLists) {
    // The text mixes a space, a decomposed e-acute, an unmapped X, a precomposed é and a second
    // line, so each edit can touch mapping, kerning and .notdef at once.
    const std::string text = "AVA e\u0301B\nVAX\u00e9";
    std::vector<core::Glyph> glyphs = letters();
    std::vector<core::KerningPair> pairs{pair("A", "V", -80), pair("V", "A", -40)};
    // The edits accumulate: each step works on the lists left by the previous one, not on the
    // starting lists.
    const struct {
        const char* label;
        void (*edit)(std::vector<core::Glyph>&, std::vector<core::KerningPair>&);
    } steps[] = {
        {"unchanged", [](auto&, auto&) {}},
        {"a pair's value", [](auto&, auto& p) { p[0].value = -120; }},
        {"a renamed glyph loses its pairs", [](auto& g, auto&) { g[1].name = "V.alt"; }},
        {"a pair renamed to follow it", [](auto&, auto& p) { p[0].rightGlyph = "V.alt"; }},
        {"an appended pair after an equal one",
         [](auto&, auto& p) {
             p.push_back(pair("A", "V.alt", -500));
             p.push_back(pair("V.alt", "A", -10));
         }},
        {"a removed first pair lets the later one count",
         [](auto&, auto& p) { p.erase(p.begin()); }},
        {"a new character in decomposed form", [](auto& g, auto&) { g[2].unicode = "e\u0301"; }},
        {"a glyph inserted in front takes a character over",
         [](auto& g, auto&) { g.insert(g.begin(), boxGlyph("first", "B", 300)); }},
        {"a later glyph of the same character",
         [](auto& g, auto&) { g.push_back(boxGlyph("A.late", "A", 650)); }},
        {".notdef appears",
         [](auto& g, auto&) { g.push_back(boxGlyph(".notdef", std::nullopt, 400)); }},
        {".notdef renamed away", [](auto& g, auto&) { g.back().name = "notdef.old"; }},
        {"a character taken away", [](auto& g, auto&) { g[1].unicode.reset(); }},
        {"lists emptied",
         [](auto& g, auto& p) {
             g.clear();
             p.clear();
         }},
        {"lists filled again",
         [](auto& g, auto& p) {
             g = withNotdef(letters());
             p = {pair("A", "V", -60), pair(".notdef", "A", -30)};
         }},
    };
    // One index serves every step and is updated before each layout. A stale entry would show as a
    // difference from the fresh layout built without an index.
    PreviewGlyphIndex kept;
    for (const auto& step : steps) {
        step.edit(glyphs, pairs);
        kept.update(glyphs, pairs);
        const PreviewLayout reused(text, glyphs, pairs, kept, {}, 48);
        const PreviewLayout fresh(text, glyphs, pairs, {}, 48);
        ASSERT_EQ(reused.lines().size(), fresh.lines().size()) << step.label;
        for (std::size_t line = 0; line < fresh.lines().size(); ++line) {
            EXPECT_EQ(placements(reused, line), placements(fresh, line))
                << step.label << ", line " << line;
        }
        EXPECT_EQ(reused.contentWidth(), fresh.contentWidth()) << step.label;
    }
}

TEST(PreviewLayout, EmptyOutlineAdvanceUsesItsWidth) {
    std::vector<core::Glyph> glyphs = {boxGlyph("A", "A", 600)};
    core::Glyph blank = boxGlyph("blank", "_", 0);
    blank.storeMetrics({.advanceWidth = 250});
    glyphs.push_back(blank);
    const std::vector<core::KerningPair> pairs;
    const PreviewLayout layout("_A", glyphs, pairs, {}, 48);
    // The blank glyph has no outline but a 250-unit advance, 12 points, so A starts at 20 + 12 =
    // 32.
    EXPECT_EQ(placements(layout), (std::vector<Placement>{{"blank", 20}, {"A", 32}}));
}

TEST(PreviewLayout, ContentWidthIsTheWidestLineWithoutTrailingKerning) {
    const std::vector<core::Glyph> glyphs = letters();
    // V/A would pull a following A closer, but V ends the first line.
    const std::vector<core::KerningPair> pairs = {pair("V", "A", -100)};
    const PreviewLayout layout("AV\nA", glyphs, pairs, {}, 48);
    // The width counts only the first line's advances, 1100 units or 52.8 points, plus 40 for the
    // margins. The V/A pair adds nothing because the line ends after V.
    EXPECT_NEAR(layout.contentWidth(), 1100 * scale + 40, 1e-9);
    EXPECT_NEAR(layout.contentHeight(), 2 * 57.6 + 40, 1e-9);
}

TEST(PreviewLayout, NonPositiveUnitsPerEmCollapsesToTheMargins) {
    const std::vector<core::Glyph> glyphs = letters();
    const std::vector<core::KerningPair> pairs;
    // A units-per-em of 0 gives a scale of 0: lines take no height, the content is only the
    // 40-point margins, and every box shrinks to the 1×1 minimum at the origin.
    const PreviewLayout layout("AV\nV", glyphs, pairs, {.unitsPerEm = 0}, 48);
    EXPECT_EQ(layout.scale(), 0);
    EXPECT_EQ(layout.contentWidth(), 40);
    EXPECT_EQ(layout.contentHeight(), 40);
    for (const CharacterInfo& box : layout.characterBoxes()) {
        EXPECT_EQ(box.bounds, (core::Rect{20, 20, 1, 1}));
    }
}

TEST(PreviewHitBoxes, GlyphBoxesIgnoreKerningAndCountEmptyLines) {
    std::vector<core::Glyph> glyphs = letters();
    glyphs.push_back(boxGlyph("zero", "0", 0));
    const std::vector<core::KerningPair> pairs = {pair("A", "V", -200)};
    // The −200 A/V pair puts V at 400 units. The empty middle line gets no box but still pushes
    // the "0" down by two line heights.
    const PreviewLayout layout("AV\n\n0", glyphs, pairs, {}, 48);
    const double lineHeight = 57.6;
    const std::vector<CharacterInfo> expected = {
        {"A", "A", {20, 20, 600 * scale, lineHeight}},
        {"V", "V", {20 + 400 * scale, 20, 500 * scale, lineHeight}},
        {"0", "zero", {20, 20 + 2 * lineHeight, 1, lineHeight}},
    };
    const std::vector<CharacterInfo> boxes = layout.characterBoxes();
    ASSERT_EQ(boxes.size(), expected.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].character, expected[i].character);
        EXPECT_EQ(boxes[i].glyphName, expected[i].glyphName);
        EXPECT_NEAR(boxes[i].bounds.x, expected[i].bounds.x, 1e-9);
        EXPECT_NEAR(boxes[i].bounds.y, expected[i].bounds.y, 1e-9);
        EXPECT_NEAR(boxes[i].bounds.width, expected[i].bounds.width, 1e-9);
        EXPECT_NEAR(boxes[i].bounds.height, expected[i].bounds.height, 1e-9);
    }
    // Under negative kerning A's box reaches over V's left part: there, A is found first.
    const double overlap = 20 + 500 * scale;
    EXPECT_TRUE(boxContains(boxes[0].bounds, overlap, 30));
    EXPECT_TRUE(boxContains(boxes[1].bounds, overlap, 30));
}

TEST(PreviewHitBoxes, PairBoxesSpanToTheNextDrawnCharacter) {
    const std::vector<core::Glyph> glyphs = letters();
    const std::vector<core::KerningPair> pairs;
    const PreviewLayout layout("AVA", glyphs, pairs, {}, 48);
    const std::vector<CharacterPairInfo> boxes = layout.characterPairBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    const double vX = 20 + 600 * scale;
    // V starts at 48.8, and the second A at 48.8 + 24 = 72.8.
    const double secondAX = vX + 500 * scale;
    EXPECT_EQ(boxes[0].leftGlyph, "A");
    EXPECT_EQ(boxes[0].rightGlyph, "V");
    EXPECT_NEAR(boxes[0].bounds.x, 20, 1e-9);
    // A pair box runs from its left character's x to the end of the right character: 20..72.8,
    // 52.8 points wide.
    EXPECT_NEAR(boxes[0].bounds.width, secondAX - 20, 1e-9);
    EXPECT_EQ(boxes[1].leftCharacter, "V");
    EXPECT_EQ(boxes[1].rightCharacter, "A");
    EXPECT_NEAR(boxes[1].bounds.x, vX, 1e-9);
    // The VA box spans 48.8..101.6, so both pair boxes are 52.8 points wide and overlap over V.
    EXPECT_NEAR(boxes[1].bounds.width, secondAX + 600 * scale - vX, 1e-9);
    // Over V both boxes hold the point; over the second A only the VA box.
    EXPECT_TRUE(boxContains(boxes[0].bounds, vX + 5, 40));
    EXPECT_TRUE(boxContains(boxes[1].bounds, vX + 5, 40));
    EXPECT_FALSE(boxContains(boxes[0].bounds, secondAX + 5, 40));
    EXPECT_TRUE(boxContains(boxes[1].bounds, secondAX + 5, 40));
    // Edges: the right and bottom edges are outside.
    EXPECT_TRUE(boxContains(boxes[0].bounds, 20, 20));
    EXPECT_FALSE(boxContains(boxes[0].bounds, secondAX, 40));
    EXPECT_FALSE(boxContains(boxes[0].bounds, 30, 20 + 57.6));
}

TEST(PreviewHitBoxes, PairsNeedAdjacentDrawnCharacters) {
    const struct {
        const char* label;
        std::string text;
        std::vector<core::Glyph> glyphs;
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        {"an undrawn space separates", "A B", letters(), {}},
        {"a .notdef space joins",
         "A B",
         withNotdef(letters()),
         {{"A", ".notdef"}, {".notdef", "B"}}},
        {"a space glyph joins",
         "A B",
         [] {
             auto g = letters();
             g.push_back(boxGlyph("space", " ", 250));
             return g;
         }(),
         {{"A", "space"}, {"space", "B"}}},
        {"a line of one character has none", "A", letters(), {}},
    };
    for (const auto& c : cases) {
        const std::vector<core::KerningPair> pairs;
        const PreviewLayout layout(c.text, c.glyphs, pairs, {}, 48);
        std::vector<std::pair<std::string, std::string>> actual;
        for (const CharacterPairInfo& box : layout.characterPairBoxes()) {
            actual.emplace_back(box.leftGlyph, box.rightGlyph);
        }
        EXPECT_EQ(actual, c.expected) << c.label;
    }
}

TEST(PreviewHitBoxes, PairBoxesOnLaterLinesAndDegenerateWidths) {
    const std::vector<core::Glyph> glyphs = {boxGlyph("Z", "Z", 100), boxGlyph("A", "A", 600)};
    // Z/Z pulls the second Z left of the first: the box would have no width, it gets 1 point.
    const std::vector<core::KerningPair> pairs = {pair("Z", "Z", -200)};
    const PreviewLayout layout("A\nZZ", glyphs, pairs, {}, 48);
    const std::vector<CharacterPairInfo> boxes = layout.characterPairBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The pair lies on the second line, so its box starts one line height below the top margin.
    EXPECT_NEAR(boxes[0].bounds.y, 20 + 57.6, 1e-9);
    EXPECT_NEAR(boxes[0].bounds.x, 20, 1e-9);
    EXPECT_EQ(boxes[0].bounds.width, 1);
    EXPECT_NEAR(boxes[0].bounds.height, 57.6, 1e-9);
}

}  // namespace
}  // namespace quillmark::preview
