/*
 * Tests of glyph edits on the project manager: deleting the selection or one glyph, applying
 * metrics to the selected glyphs, and adding space and .notdef glyphs. The batch edits are checked
 * to register one undo action named with the count of selected ids and, when undone, to restore
 * the glyphs field by field and leave nothing to redo; deleting one glyph and adding a space glyph
 * are checked to leave the undo stack empty.
 */
#include <gtest/gtest.h>

#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

// Compares id, name and the fields a metrics edit can touch, so a restored glyph has to match on
// each of them.
void expectSameGlyph(const Glyph& a, const Glyph& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.metrics(), b.metrics());
    EXPECT_EQ(a.boundingBox, b.boundingBox);
    EXPECT_EQ(a.fontPath, b.fontPath);
}

TEST_F(ControllerTest, DeletingTheSelectionIsOneUndoGroupThatCannotBeRedone) {
    const auto ids =
        addGlyphs({makeGlyph("D"), makeGlyph("A"), makeGlyph("C"), makeGlyph("E"), makeGlyph("B")});
    auto& pm = manager();
    pm.selectGlyph(ids[1]);
    pm.toggleGlyphSelection(ids[2]);
    pm.toggleGlyphSelection(ids[4]);
    // Counts changes that carry no property, the whole-document announcements: the delete makes
    // one and its undo one more.
    int explicitAnnouncements = 0;
    pm.addObserver(
        [&](const ProjectManager::Change& change) { explicitAnnouncements += !change.property; });

    pm.deleteSelectedGlyphs();
    EXPECT_EQ(glyphNames(), (std::vector<std::string>{"D", "E"}));
    EXPECT_TRUE(pm.selectedGlyphIds().empty());
    // The last selected id still names ids[4], a deleted glyph; it is not cleared along with the
    // selection.
    EXPECT_EQ(pm.lastSelectedGlyphId(), ids[4]);
    EXPECT_EQ(pm.undoManager().undoActionName(), "Delete 3 Glyphs");
    EXPECT_EQ(explicitAnnouncements, 1);

    pm.undoManager().undo();
    // Undo brings the three glyphs back with the list in name order A to E, not the added order D,
    // A, C, E, B, and selects them again.
    EXPECT_EQ(glyphNames(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(pm.selectedGlyphIds(), (ProjectManager::GlyphIdSet{ids[1], ids[2], ids[4]}));
    EXPECT_EQ(pm.currentProject().glyphs[0].id, ids[1]);
    EXPECT_EQ(explicitAnnouncements, 2);
    EXPECT_FALSE(pm.undoManager().canRedo());
}

TEST_F(ControllerTest, BatchNamesCountStaleIdsButSkipThem) {
    const auto ids = addGlyphs({makeGlyph("A"), makeGlyph("B")});
    auto& pm = manager();
    pm.selectAllGlyphs();
    pm.deleteGlyph(ids[0]);
    // ids[0] was deleted but is put back into the selection, so the names count 2 ids while only B
    // is changed, deleted and then restored.
    pm.setSelectedGlyphIds({ids[0], ids[1]});  // ids[0] no longer names a glyph
    pm.applyMetricsToSelectedGlyphs(std::nullopt, 30, std::nullopt, std::nullopt);
    EXPECT_EQ(pm.undoManager().undoActionName(), "Apply Metrics to 2 Glyphs");
    pm.deleteSelectedGlyphs();
    EXPECT_EQ(pm.undoManager().undoActionName(), "Delete 2 Glyphs");
    pm.undoManager().undo();
    EXPECT_EQ(glyphNames(), std::vector<std::string>{"B"});
}

TEST_F(ControllerTest, ApplyMetricsSetsBearingsThroughTheRulesAndUndoRestoresExactly) {
    addGlyphs({makeGlyph("A", "A", 0, 500), makeGlyph("B", "B", 20, 300)});
    auto& pm = manager();
    const std::vector<Glyph> before = pm.currentProject().glyphs;
    pm.selectAllGlyphs();
    pm.applyMetricsToSelectedGlyphs(std::nullopt, 30, std::nullopt, std::nullopt);
    for (const auto& glyph : pm.currentProject().glyphs) {
        EXPECT_DOUBLE_EQ(glyph.rightSideBearing(), 30);
        EXPECT_DOUBLE_EQ(glyph.advanceWidth(), glyph.boundingBox.right() + 30);
    }
    EXPECT_EQ(pm.undoManager().undoActionName(), "Apply Metrics to 2 Glyphs");
    pm.undoManager().undo();
    ASSERT_EQ(pm.currentProject().glyphs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        expectSameGlyph(pm.currentProject().glyphs[i], before[i]);
    }
    EXPECT_FALSE(pm.undoManager().canRedo());
}

TEST_F(ControllerTest, ApplyMetricsRunsTheRulesInTheirOrder) {
    const auto ids = addGlyphs({makeGlyph("A", "A", 0, 100)});
    auto& pm = manager();
    pm.selectGlyph(ids[0]);
    pm.applyMetricsToSelectedGlyphs(60, 40, -10, 2);
    const Glyph& glyph = pm.currentProject().glyphs[0];
    // lsb 50 -> 60 moves right by 10; offset moves down 10; scale 2 about the left edge (10).
    EXPECT_EQ(glyph.boundingBox, (Rect{10, -20, 200, 200}));
    EXPECT_DOUBLE_EQ(glyph.rightSideBearing(), 40);
    EXPECT_DOUBLE_EQ(glyph.advanceWidth(), 250);
    EXPECT_DOUBLE_EQ(glyph.scale(), 2);
}

// Importing A again replaces the glyph under a new id, so undoing the metrics batch finds no glyph
// with the old id and changes nothing.
TEST_F(ControllerTest, UndoingABatchAfterTheGlyphWasReplacedDoesNothing) {
    auto& pm = manager();
    importFiles({writeSvg("A", "M0 0 L10 0 L10 10 Z")});
    pm.selectAllGlyphs();
    pm.applyMetricsToSelectedGlyphs(std::nullopt, 99, std::nullopt, std::nullopt);
    importFiles({writeSvg("A", "M0 0 L20 0 L20 10 Z")});  // new id
    const Glyph replaced = pm.currentProject().glyphs[0];
    pm.undoManager().undo();
    expectSameGlyph(pm.currentProject().glyphs[0], replaced);
}

// The space glyph goes first with an advance of 250, an empty outline and a zero bounding box, and
// adds no undo action.
TEST_F(ControllerTest, SpaceGlyphIsInsertedAtTheFront) {
    addGlyphs({makeGlyph("A")});
    auto& pm = manager();
    pm.addSpaceGlyph();
    const Glyph& space = pm.currentProject().glyphs[0];
    EXPECT_EQ(space.name, "space");
    EXPECT_EQ(space.unicode, " ");
    EXPECT_DOUBLE_EQ(space.advanceWidth(), 250);
    EXPECT_EQ(space.viewBox, (Rect{0, 0, 250, 1000}));
    EXPECT_EQ(space.boundingBox, (Rect{0, 0, 0, 0}));
    EXPECT_TRUE(space.fontPath.empty());
    EXPECT_TRUE(space.svgPath.empty());
    EXPECT_FALSE(pm.undoManager().canUndo());
}

TEST_F(ControllerTest, NotdefGlyphIsARectangleInsideTheEm) {
    auto& pm = manager();
    pm.addNotdefGlyph();
    pm.addNotdefGlyph();  // a second press adds a second, identical glyph
    ASSERT_EQ(pm.currentProject().glyphs.size(), 2u);
    const Glyph& notdef = pm.currentProject().glyphs[0];
    EXPECT_EQ(notdef.name, ".notdef");
    EXPECT_FALSE(notdef.unicode);
    // With the default metrics the rectangle runs from x 50 to 450 and from the descender -200
    // plus 50 to the ascender 800 minus 50, matching the viewBox from -200 with height 1000.
    EXPECT_EQ(notdef.svgPath, "M 50.0 -150.0 L 450.0 -150.0 L 450.0 750.0 L 50.0 750.0 Z");
    EXPECT_DOUBLE_EQ(notdef.advanceWidth(), 500);
    EXPECT_EQ(notdef.boundingBox, (Rect{50, -150, 400, 900}));
    EXPECT_EQ(notdef.viewBox, (Rect{0, -200, 500, 1000}));
    const std::vector<PathCommand> rectangle{
        PathCommand::moveTo({50, -150}), PathCommand::lineTo({450, -150}),
        PathCommand::lineTo({450, 750}), PathCommand::lineTo({50, 750}), PathCommand::closePath()};
    EXPECT_EQ(notdef.fontPath, rectangle);
    EXPECT_EQ(pm.currentProject().glyphs[1].name, ".notdef");
    EXPECT_NE(pm.currentProject().glyphs[1].id, notdef.id);
}

// Whole numbers keep a ".0" and are written out in full, never in exponent form; the same 50-unit
// inset gives 100000.0 and -1000150.5.
TEST_F(ControllerTest, NotdefPathWritesLargeWholeNumbersInFull) {
    auto& pm = manager();
    ASSERT_TRUE(pm.setAscender(100050));
    ASSERT_TRUE(pm.setDescender(-1000200.5));
    pm.addNotdefGlyph();
    EXPECT_EQ(pm.currentProject().glyphs[0].svgPath,
              "M 50.0 -1000150.5 L 450.0 -1000150.5 L 450.0 100000.0 L 50.0 100000.0 Z");
}

TEST_F(ControllerTest, DeleteOneGlyphDropsItFromTheSelectionOnly) {
    const auto ids = addGlyphs({makeGlyph("A"), makeGlyph("B")});
    auto& pm = manager();
    pm.selectAllGlyphs();
    pm.deleteGlyph(ids[1]);
    EXPECT_EQ(glyphNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(pm.selectedGlyphIds(), ProjectManager::GlyphIdSet{ids[0]});
    // The last selected id keeps naming the deleted glyph, while the selection loses it.
    EXPECT_EQ(pm.lastSelectedGlyphId(), ids[1]);
    EXPECT_FALSE(pm.undoManager().canUndo());
}

}  // namespace
}  // namespace quillmark::core::testing
