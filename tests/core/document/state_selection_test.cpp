/*
 * Checks ProjectManager's in-memory state through the ControllerTest fixture: the defaults of a
 * fresh controller, the ordering of its change announcements, and the glyph selection kept as an
 * id set plus an anchor (lastSelectedGlyphId). It also checks what newProject keeps and what it
 * drops, the checked font-wide metric setters with their refusal texts, and the display name taken
 * from the save path. Each test reaches the manager through manager(), and the glyph ids come from
 * addGlyphs in document order.
 */
#include <gtest/gtest.h>

#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

using Property = ProjectManager::Property;

// Later tests lean on these defaults, and the metric test below also expects the default ascender
// 800, descender -200, cap height 700 and x-height 500.
TEST_F(ControllerTest, FreshControllerHoldsAnUntitledDefaultProject) {
    const auto& pm = manager();
    EXPECT_EQ(pm.currentProject().name, "My Font");
    EXPECT_EQ(pm.currentProject().unitsPerEm, 1000);
    EXPECT_TRUE(pm.currentProject().glyphs.empty());
    EXPECT_FALSE(pm.currentProjectURL());
    EXPECT_EQ(pm.projectDisplayName(), "Untitled");
    EXPECT_TRUE(pm.selectedGlyphIds().empty());
    EXPECT_FALSE(pm.lastSelectedGlyphId());
    EXPECT_EQ(pm.selectedTab(), 0);
    EXPECT_FALSE(pm.selectedKerningPairId());
    EXPECT_FALSE(pm.isExporting());
    EXPECT_EQ(pm.exportStatus().kind, ExportStatus::Kind::preparing);
    EXPECT_FALSE(pm.showSavedBadge());
    EXPECT_FALSE(pm.undoManager().canUndo());
}

// Observers from addObserver run before the write and see selectedTab still 0, while those from
// addChangedObserver run after it and see 1; each announcement reaches both lists.
TEST_F(ControllerTest, PublishedWritesAnnounceBeforeAndAfterTheWrite) {
    auto& pm = manager();
    std::vector<std::pair<std::optional<Property>, int>> before, after;
    pm.addObserver([&](const ProjectManager::Change& change) {
        before.emplace_back(change.property, pm.selectedTab());
    });
    pm.addChangedObserver([&](const ProjectManager::Change& change) {
        after.emplace_back(change.property, pm.selectedTab());
    });
    pm.setSelectedTab(1);
    pm.announceChange();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0], std::make_pair(std::optional(Property::selectedTab), 0));
    // announceChange names no property, so observers get nullopt; that is how they can tell an
    // explicit announcement from a field write.
    EXPECT_EQ(before[1].first, std::nullopt);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], std::make_pair(std::optional(Property::selectedTab), 1));

    // newProject writes two published fields: two announcements.
    before.clear();
    pm.newProject();
    // currentProject is announced before currentProjectURL.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0].first, Property::currentProject);
    EXPECT_EQ(before[1].first, Property::currentProjectURL);
}

// Toggling B in and then out leaves only A selected, yet the anchor stays on B: a toggle moves the
// anchor even when it removes the id.
TEST_F(ControllerTest, ToggleTwiceRestoresTheSelectionAndMovesTheAnchor) {
    const auto ids = addGlyphs({makeGlyph("A"), makeGlyph("B")});
    auto& pm = manager();
    pm.selectGlyph(ids[0]);
    pm.toggleGlyphSelection(ids[1]);
    EXPECT_EQ(pm.selectedGlyphIds(), (ProjectManager::GlyphIdSet{ids[0], ids[1]}));
    pm.toggleGlyphSelection(ids[1]);
    EXPECT_EQ(pm.selectedGlyphIds(), ProjectManager::GlyphIdSet{ids[0]});
    EXPECT_EQ(pm.lastSelectedGlyphId(), ids[1]);
}

// The range follows the given display order E D C B A, not document order, so D..B and B..D both
// cover D C B; the earlier pick of A survives, giving A B C D, and the anchor becomes `to` in both
// runs.
TEST_F(ControllerTest, RangeSelectionIsSymmetricAndKeepsEarlierSelection) {
    const auto ids =
        addGlyphs({makeGlyph("A"), makeGlyph("B"), makeGlyph("C"), makeGlyph("D"), makeGlyph("E")});
    auto& pm = manager();
    // Display order differs from document order: E D C B A.
    const std::vector<Uuid> display{ids[4], ids[3], ids[2], ids[1], ids[0]};
    for (const bool anchorFirst : {true, false}) {
        pm.selectGlyph(ids[0]);
        const Uuid from = anchorFirst ? ids[3] : ids[1];
        const Uuid to = anchorFirst ? ids[1] : ids[3];
        pm.selectGlyphRange(from, to, display);
        EXPECT_EQ(pm.selectedGlyphIds(),
                  (ProjectManager::GlyphIdSet{ids[0], ids[1], ids[2], ids[3]}));
        EXPECT_EQ(pm.lastSelectedGlyphId(), to);
    }
}

// The anchor A is no longer among the glyphs passed as the order, so the range call changes
// neither the selection (emptied by the delete) nor the anchor.
TEST_F(ControllerTest, RangeSelectionWithAGoneAnchorChangesNothing) {
    const auto ids = addGlyphs({makeGlyph("A"), makeGlyph("B"), makeGlyph("C")});
    auto& pm = manager();
    pm.selectGlyph(ids[0]);
    pm.deleteGlyph(ids[0]);  // keeps the anchor, drops the id from the selection
    EXPECT_EQ(pm.lastSelectedGlyphId(), ids[0]);
    pm.selectGlyphRange(ids[0], ids[2], pm.currentProject().glyphs);
    EXPECT_TRUE(pm.selectedGlyphIds().empty());
    EXPECT_EQ(pm.lastSelectedGlyphId(), ids[0]);
}

// On an empty project, select-all leaves no anchor. With B then A added, the anchor is ids[1],
// which is A: last in the list, not by name.
TEST_F(ControllerTest, SelectAllAndClear) {
    auto& pm = manager();
    pm.selectAllGlyphs();
    EXPECT_TRUE(pm.selectedGlyphIds().empty());
    EXPECT_FALSE(pm.lastSelectedGlyphId());

    const auto ids = addGlyphs({makeGlyph("B"), makeGlyph("A")});
    pm.selectAllGlyphs();
    EXPECT_EQ(pm.selectedGlyphIds().size(), 2u);
    EXPECT_EQ(pm.lastSelectedGlyphId(), ids[1]);  // last in document order
    pm.clearSelection();
    EXPECT_TRUE(pm.selectedGlyphIds().empty());
    EXPECT_FALSE(pm.lastSelectedGlyphId());
}

// The delete makes the undo step that the assertion at 433 needs. newProject replaces the document
// and drops that history, yet it carries over the selection and the tab, even though ids[0] has no
// glyph in the new project.
TEST_F(ControllerTest, NewProjectKeepsSelectionAndTabAndEmptiesUndo) {
    const auto ids = addGlyphs({makeGlyph("A"), makeGlyph("B")});
    auto& pm = manager();
    const Uuid oldProject = pm.currentProject().id;
    pm.selectAllGlyphs();
    pm.setSelectedTab(1);
    pm.deleteSelectedGlyphs();
    pm.selectGlyph(ids[0]);
    ASSERT_TRUE(pm.undoManager().canUndo());
    pm.newProject();
    EXPECT_NE(pm.currentProject().id, oldProject);
    EXPECT_TRUE(pm.currentProject().glyphs.empty());
    EXPECT_EQ(pm.selectedGlyphIds(), ProjectManager::GlyphIdSet{ids[0]});
    EXPECT_EQ(pm.selectedTab(), 1);
    EXPECT_FALSE(pm.undoManager().canUndo());
}

// Each setter returns whether it took the value. A refused value must announce nothing and leave
// the defaults in place; the ascender must stay strictly above the descender, so -200, which
// equals the descender, is refused.
TEST_F(ControllerTest, CheckedFontWideSettersRefuseValuesThatBreakOtherCode) {
    auto& pm = manager();
    struct Case {
        const char* what;
        std::function<bool()> set;
        bool accepted;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"upem 15", [&] { return pm.setUnitsPerEm(15); }, false},
        {"upem 0", [&] { return pm.setUnitsPerEm(0); }, false},
        {"upem -1000", [&] { return pm.setUnitsPerEm(-1000); }, false},
        {"upem 16385", [&] { return pm.setUnitsPerEm(16385); }, false},
        {"ascender = descender", [&] { return pm.setAscender(-200); }, false},
        {"ascender below descender", [&] { return pm.setAscender(-300); }, false},
        {"descender = ascender", [&] { return pm.setDescender(800); }, false},
        {"ascender NaN", [&] { return pm.setAscender(nan); }, false},
        {"ascender inf", [&] { return pm.setAscender(inf); }, false},
        {"cap height inf", [&] { return pm.setCapHeight(inf); }, false},
        {"x-height NaN", [&] { return pm.setXHeight(nan); }, false},
    };
    for (const auto& c : cases) {
        int announcements = 0;
        // The observer is added and removed around each case, so the count covers that one call
        // only.
        const auto id = pm.addObserver([&](const auto&) { ++announcements; });
        EXPECT_EQ(c.set(), c.accepted) << c.what;
        EXPECT_EQ(announcements, 0) << c.what;
        pm.removeObserver(id);
    }
    const auto& project = pm.currentProject();
    EXPECT_EQ(project.unitsPerEm, 1000);
    EXPECT_EQ(project.ascender, 800);
    EXPECT_EQ(project.descender, -200);
    EXPECT_EQ(project.capHeight, 700);
    EXPECT_EQ(project.xHeight, 500);

    // Units per em accepts both bounds, 16 and 16384. Setting the descender to -250.5 and then the
    // ascender to -250 passes because -250 > -250.5, so a negative ascender is fine as long as the
    // order holds, and the fraction is stored unrounded.
    EXPECT_TRUE(pm.setUnitsPerEm(16));
    EXPECT_TRUE(pm.setUnitsPerEm(16384));
    EXPECT_TRUE(pm.setUnitsPerEm(2048));
    EXPECT_TRUE(pm.setDescender(-250.5));
    EXPECT_TRUE(pm.setAscender(-250));
    EXPECT_EQ(pm.currentProject().unitsPerEm, 2048);
    EXPECT_EQ(pm.currentProject().ascender, -250);
    EXPECT_EQ(pm.currentProject().descender, -250.5);
}

// Each refusal function gives the text shown for a refused value, or nullopt for one its setter
// would take.
TEST_F(ControllerTest, RefusalsSayWhyAndAgreeWithTheSetters) {
    auto& pm = manager();
    EXPECT_EQ(pm.unitsPerEmRefusal(15), "must be from 16 to 16384");
    EXPECT_EQ(pm.unitsPerEmRefusal(16385), "must be from 16 to 16384");
    EXPECT_EQ(pm.unitsPerEmRefusal(16), std::nullopt);
    EXPECT_EQ(pm.ascenderRefusal(-200), "must be above the descender");
    EXPECT_EQ(pm.ascenderRefusal(-199), std::nullopt);
    EXPECT_EQ(pm.descenderRefusal(800), "must be below the ascender");
    EXPECT_EQ(pm.descenderRefusal(std::numeric_limits<double>::infinity()),
              "must be a finite number");
    // The checks read the other metric as it is now.
    ASSERT_TRUE(pm.setDescender(-500));
    // Ascender -350 is refused against the default descender -200, but it is accepted once the
    // descender is -500.
    EXPECT_EQ(pm.ascenderRefusal(-350), std::nullopt);
    EXPECT_TRUE(pm.setAscender(-350));
}

// A Save As to ".../My Font.fontproj" makes the display name the file name without its extension.
TEST_F(ControllerTest, DisplayNameIsTheFileNameWithoutExtension) {
    auto& pm = manager();
    const std::string path = folder() / "My Font.fontproj";
    pm.setCurrentProject(FontProject{});
    dialogs.queueSaveAnswer(platform::SavePanelResult{path, -1});
    pm.saveProjectAs();
    EXPECT_EQ(pm.projectDisplayName(), "My Font");
}

}  // namespace
}  // namespace quillmark::core::testing
