/*
 * Tests importing SVG files as glyphs through the project manager: where a new glyph is placed and
 * spaced, how a reimport replaces a glyph in place while keeping its character, bearings, offset
 * and scale, how names match and sort, and what happens to selection, tab and undo. Each test
 * writes files with writeSvg or writeFile and passes them to importFiles, or answers the scripted
 * open dialog that importSVGs asks and lets runQueues carry out the import.
 */
#include <gtest/gtest.h>

#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

// A 100 by 200 box in SVG units; at 1000 units per em it becomes 1000 by 2000 font units.
constexpr const char* tallBox = "M0 0 L100 0 L100 200 L0 200 Z";

TEST_F(ControllerTest, ImportAddsASpacedGlyphSelectsItAndShowsTheGlyphTab) {
    auto& pm = manager();
    // Tab 1 is chosen first so that the switch to tab 0 after a successful import shows.
    pm.setSelectedTab(1);
    importFiles({writeSvg("A", tallBox)});
    ASSERT_EQ(pm.currentProject().glyphs.size(), 1u);
    const Glyph& glyph = pm.currentProject().glyphs[0];
    EXPECT_EQ(glyph.name, "A");
    EXPECT_EQ(glyph.unicode, "A");
    // Worked: the 100-wide box times 10 is 1000 wide; with advance 1100 the right bearing is 1100
    // minus the right edge, left + 1000, which the check writes as 100 - left.
    EXPECT_DOUBLE_EQ(glyph.leftSideBearing(), 50);
    EXPECT_DOUBLE_EQ(glyph.boundingBox.absWidth(), 1000);
    EXPECT_DOUBLE_EQ(glyph.advanceWidth(), 1000 + 100);
    EXPECT_DOUBLE_EQ(glyph.rightSideBearing(), 100 - glyph.boundingBox.left());
    EXPECT_EQ(pm.selectedGlyphIds(), ProjectManager::GlyphIdSet{glyph.id});
    EXPECT_EQ(pm.lastSelectedGlyphId(), glyph.id);
    EXPECT_EQ(pm.selectedTab(), 0);
    // Import registers no undo step, so there is nothing to undo afterwards.
    EXPECT_FALSE(pm.undoManager().canUndo());
}

TEST_F(ControllerTest, ReimportReplacesInPlaceKeepingCharacterAndMetrics) {
    auto& pm = manager();
    importFiles({writeSvg("A", tallBox), writeSvg("B", tallBox)});
    const Uuid oldId = pm.currentProject().glyphs[0].id;
    // Values that differ from a fresh import's, the bearing 50 among them, so that keeping them
    // shows.
    pm.editGlyph(oldId, [](Glyph& glyph) {
        glyph.unicode = "Ä";
        glyph.setVerticalOffset(-30);
        glyph.setLeftSideBearing(80);
        glyph.setRightSideBearing(25);
    });
    // Copied by value so the old scale can still be read after the glyph with oldId is gone.
    const Glyph before = *pm.findGlyph(oldId);

    // A narrower outline under the same name (50 by 200 SVG units: 500 font units wide).
    importFiles({writeSvg("A", "M0 0 L50 0 L50 200 L0 200 Z")});
    ASSERT_EQ(glyphNames(), (std::vector<std::string>{"A", "B"}));
    const Glyph& after = pm.currentProject().glyphs[0];
    // The replacement is a new glyph with a new id at the old one's place, and the old id no
    // longer resolves.
    EXPECT_NE(after.id, oldId);
    EXPECT_EQ(pm.findGlyph(oldId), nullptr);
    EXPECT_EQ(after.unicode, "Ä");
    EXPECT_DOUBLE_EQ(after.scale(), before.scale());
    EXPECT_DOUBLE_EQ(after.verticalOffset(), -30);
    EXPECT_DOUBLE_EQ(after.leftSideBearing(), 80);
    EXPECT_DOUBLE_EQ(after.rightSideBearing(), 25);
    // Moved by (80 - 50, -30); advance follows the new right edge plus the kept bearing.
    EXPECT_DOUBLE_EQ(after.boundingBox.left(), 30);
    // The kept offset -30 puts the bottom at -30, since the outline itself starts on the baseline.
    EXPECT_DOUBLE_EQ(after.boundingBox.bottom(), -30);
    EXPECT_NEAR(after.advanceWidth(), after.boundingBox.right() + 25, 0.001);
    EXPECT_EQ(pm.lastSelectedGlyphId(), after.id);
}

TEST_F(ControllerTest, ReimportAppliesTheKeptScaleOnlyBeyondTheTolerance) {
    struct Case {
        double oldScale;
        double expectedWidth;
    };
    // Worked: 1.0005 is within the tolerance, so the outline stays 1000 wide though the value
    // 1.0005 is kept; 2 makes it 2000 wide and 4000 tall.
    for (const Case c : {Case{1.0005, 1000}, Case{2, 2000}}) {
        auto& pm = manager();
        // A new project each round, so the imported glyph is the only one and index 0 finds it.
        pm.newProject();
        importFiles({writeSvg("A", tallBox)});
        const Uuid id = pm.currentProject().glyphs[0].id;
        pm.editGlyph(id, [&](Glyph& glyph) { glyph.setScale(c.oldScale); });
        importFiles({writeSvg("A", tallBox)});
        const Glyph& glyph = pm.currentProject().glyphs[0];
        EXPECT_DOUBLE_EQ(glyph.scale(), c.oldScale);
        EXPECT_DOUBLE_EQ(glyph.boundingBox.absWidth(), c.expectedWidth) << c.oldScale;
        EXPECT_DOUBLE_EQ(glyph.boundingBox.absHeight(), 2 * c.expectedWidth) << c.oldScale;
        EXPECT_DOUBLE_EQ(glyph.boundingBox.bottom(), 0) << "scaled about the baseline";
    }
}

TEST_F(ControllerTest, TheSecondFileOfANameReplacesTheFirstInOneImport) {
    auto& pm = manager();
    const std::string first = writeSvg("A", tallBox);
    // A second file also named A, in another folder: a 30-wide triangle, so 300 font units.
    const std::string second =
        writeFile("other/A.svg", "<svg><path d=\"M0 0 L30 0 L30 200 Z\"/></svg>");
    importFiles({first, second});
    // One glyph with the second file's outline: within one import the later file of a name wins.
    ASSERT_EQ(pm.currentProject().glyphs.size(), 1u);
    EXPECT_DOUBLE_EQ(pm.currentProject().glyphs[0].boundingBox.absWidth(), 300);
    EXPECT_EQ(pm.currentProject().glyphs[0].svgPath, "M0 0 L30 0 L30 200 Z");
}

// Names match under canonical equivalence (the Kelvin sign is K), the first match from the
// front; the sort compares code points of the composed forms and keeps equal names in order.
TEST_F(ControllerTest, CanonicallyEqualNamesMatchTheFirstAndSortComposed) {
    const std::string kelvinSign = "\xE2\x84\xAA";
    const std::string decomposedEx = "e\xCC\x81x", composedEa =
                                                       "\xC3\xA9"
                                                       "a";
    // The Kelvin-sign glyph stands before K, so it is the first match for K; neither composedEa
    // nor decomposedEx equals e, so e is added as a new glyph.
    addGlyphs({makeGlyph("Z"), makeGlyph(kelvinSign, "1"), makeGlyph("K", "2"),
               makeGlyph(decomposedEx), makeGlyph(composedEa), makeGlyph("E")});
    auto& pm = manager();
    importFiles({writeSvg("K", tallBox), writeSvg("e", tallBox)});
    // By code point capitals come before small letters; the two K entries are the replaced
    // Kelvin-sign glyph, now named K, then the original K, kept in order by the stable sort;
    // composedEa precedes decomposedEx when both are compared composed.
    EXPECT_EQ(glyphNames(),
              (std::vector<std::string>{"E", "K", "K", "Z", "e", composedEa, decomposedEx}));
    const auto& glyphs = pm.currentProject().glyphs;
    EXPECT_EQ(glyphs[1].unicode, "1") << "the first of the two equal names was replaced";
    EXPECT_EQ(glyphs[1].svgPath, tallBox);
    EXPECT_EQ(glyphs[2].unicode, "2");
    // The original K was not matched, so its outline stays empty.
    EXPECT_EQ(glyphs[2].svgPath, "");
}

TEST_F(ControllerTest, AnImportOfOnlyBadFilesSortsButKeepsSelectionAndTab) {
    const auto ids = addGlyphs({makeGlyph("b"), makeGlyph("B"), makeGlyph("a")});
    auto& pm = manager();
    pm.selectGlyph(ids[0]);
    pm.setSelectedTab(1);
    // Three files that each fail to import, so the glyph list keeps its three glyphs.
    importFiles({writeFile("Broken.svg", "<svg><rect/></svg>"), (folder() / "missing.svg").string(),
                 writeFile("Bad.svg", "\xff\xfe")});
    // The sort runs even when nothing was added: b, B, a become B, a, b by code point.
    EXPECT_EQ(glyphNames(), (std::vector<std::string>{"B", "a", "b"}));
    // With no glyph imported, the earlier selection and tab stay, unlike after a successful
    // import.
    EXPECT_EQ(pm.selectedGlyphIds(), ProjectManager::GlyphIdSet{ids[0]});
    EXPECT_EQ(pm.selectedTab(), 1);
}

TEST_F(ControllerTest, UndoAfterAnImportUndoesWhatCameBefore) {
    auto& pm = manager();
    // Registered with old name My Font and new name Serif; the setter writes whichever name undo
    // or redo passes.
    pm.registerUndoableChange(
        "Change Font Name", std::string("My Font"), std::string("Serif"),
        [&](const std::string& name) { pm.editProject([&](FontProject& p) { p.name = name; }); });
    pm.editProject([](FontProject& p) { p.name = "Serif"; });
    importFiles({writeSvg("A", tallBox)});
    // The import added no step, so the name change is still on top and undoing it leaves the
    // imported glyph in place.
    EXPECT_EQ(pm.undoManager().undoActionName(), "Change Font Name");
    pm.undoManager().undo();
    EXPECT_EQ(pm.currentProject().name, "My Font");
    EXPECT_EQ(pm.currentProject().glyphs.size(), 1u);
}

TEST_F(ControllerTest, ImportSvgsAsksForSeveralSvgFiles) {
    auto& pm = manager();
    const std::string a = writeSvg("A", tallBox);
    const std::string b = writeSvg("b", tallBox);
    // Queued before importSVGs asks; the answer lists b before A.
    dialogs.queueOpenAnswer(std::vector<std::string>{b, a});
    pm.importSVGs();
    // Lets the queued dialog answer and the import it starts run.
    runQueues();
    ASSERT_EQ(dialogs.openRequests().size(), 1u);
    const auto& request = dialogs.openRequests()[0];
    EXPECT_EQ(request.message, "Select SVG files to import as glyphs");
    EXPECT_EQ(request.allowedExtensions, std::vector<std::string>{"svg"});
    EXPECT_TRUE(request.allowsMultipleSelection);
    EXPECT_EQ(request.kindName, "SVG Images");
    EXPECT_EQ(glyphNames(), (std::vector<std::string>{"A", "b"}));
    // A is the last file of the answer, so it is last selected, though it comes first in the
    // sorted list.
    EXPECT_EQ(pm.lastSelectedGlyphId(), pm.currentProject().glyphs[0].id) << "last in file order";

    // A cancelled dialog imports nothing.
    dialogs.queueOpenAnswer(std::nullopt);
    pm.importSVGs();
    runQueues();
    EXPECT_EQ(pm.currentProject().glyphs.size(), 2u);
}

}  // namespace
}  // namespace quillmark::core::testing
