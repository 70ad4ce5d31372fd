/*
 * Tests the undo helpers of ProjectManager. registerUndoableChange(name, old, new, setter) records
 * a step only when old and new differ by their type's equality; undo then passes the old value to
 * the setter and redo the new one. The glyph and kerning setters look up their item by id each
 * time they run and write nothing when it is gone. The last test checks that load observers fire
 * once for each successful load, after the undo history has been emptied.
 */
#include <gtest/gtest.h>

#include "Quillmark/core/model/project_file.hpp"
#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

// Only "First" (1.0 to 2.0) records a step. The equal string, the two empty optionals and 5 to 5
// record nothing, so one undo empties the history.
TEST_F(ControllerTest, EqualValuesRegisterNothingAndKeepTheActionName) {
    auto& pm = manager();
    pm.registerUndoableChange("First", 1.0, 2.0, [](double) {});
    pm.registerUndoableChange("Same", std::string("x"), std::string("x"),
                              [](const std::string&) {});
    pm.registerUndoableChange("Same", std::optional<std::string>{}, std::nullopt,
                              [](const std::optional<std::string>&) {});
    pm.registerUndoableChange("Same", std::int64_t{5}, std::int64_t{5}, [](std::int64_t) {});
    EXPECT_EQ(pm.undoManager().undoActionName(), "First");
    pm.undoManager().undo();
    EXPECT_FALSE(pm.undoManager().canUndo());
}

// The observer is added after registration, so it counts only what undo and redo announce: two
// rounds of one undo and one redo give 4 announcements with no property.
TEST_F(ControllerTest, UndoAndRedoAlternateUnderTheSameName) {
    auto& pm = manager();
    std::int64_t value = 2048;
    const auto setter = [&](std::int64_t v) { value = v; };
    pm.registerUndoableChange("Change Units Per Em", std::int64_t{1000}, std::int64_t{2048},
                              setter);
    int explicitAnnouncements = 0;
    pm.addObserver([&](const ProjectManager::Change& c) { explicitAnnouncements += !c.property; });
    for (int round = 0; round < 2; ++round) {
        pm.undoManager().undo();
        EXPECT_EQ(value, 1000);
        EXPECT_EQ(pm.undoManager().redoActionName(), "Change Units Per Em");
        pm.undoManager().redo();
        EXPECT_EQ(value, 2048);
        EXPECT_EQ(pm.undoManager().undoActionName(), "Change Units Per Em");
    }
    EXPECT_EQ(explicitAnnouncements, 4);
}

// An empty optional and "B" differ, so undo sets the value back to empty and redo restores "B".
TEST_F(ControllerTest, OptionalTextAndNaNFollowTheirEquality) {
    auto& pm = manager();
    std::optional<std::string> character = "B";
    pm.registerUndoableChange("Change Character", std::optional<std::string>{}, character,
                              [&](const std::optional<std::string>& c) { character = c; });
    pm.undoManager().undo();
    EXPECT_FALSE(character);
    pm.undoManager().redo();
    EXPECT_EQ(character, "B");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    double value = 0;
    // Both values are NaN, yet a step is still recorded.
    pm.registerUndoableChange("Change Advance Width", nan, nan, [&](double v) { value = v; });
    EXPECT_EQ(pm.undoManager().undoActionName(), "Change Advance Width") << "NaN is never equal";
}

TEST_F(ControllerTest, GlyphSettersFollowTheIdAndSkipAGoneGlyph) {
    const auto ids = addGlyphs({makeGlyph("A"), makeGlyph("B")});
    auto& pm = manager();
    const auto setAdvance =
        pm.glyphValueSetter(ids[1], [](Glyph& glyph, double v) { glyph.setAdvanceWidth(v); });
    // The setter targets B by id, so after the swap undo still writes 700 to B, and A keeps its
    // 550.
    pm.registerUndoableChange("Change Advance Width", 700.0, 900.0, setAdvance);
    // The list order changes under the step: it still writes to B.
    pm.editProject([](FontProject& p) { std::swap(p.glyphs[0], p.glyphs[1]); });
    pm.undoManager().undo();
    EXPECT_DOUBLE_EQ(pm.findGlyph(ids[1])->advanceWidth(), 700);
    EXPECT_DOUBLE_EQ(pm.findGlyph(ids[0])->advanceWidth(), 550);

    pm.deleteGlyph(ids[1]);
    const std::vector<Glyph> before = pm.currentProject().glyphs;
    // B was deleted, so redo finds no glyph and the remaining glyph's metrics stay as they were.
    pm.undoManager().redo();  // its glyph is gone: nothing is written
    ASSERT_EQ(pm.currentProject().glyphs.size(), 1u);
    EXPECT_EQ(pm.currentProject().glyphs[0].metrics(), before[0].metrics());

    const Uuid pairId = Uuid::generate();
    pm.editProject([&](FontProject& p) { p.kerningPairs.push_back({pairId, "A", "B", -40}); });
    pm.registerUndoableChange("Adjust Kerning", -40.0, -60.0, pm.kerningValueSetter(pairId));
    pm.undoManager().undo();
    EXPECT_EQ(pm.currentProject().kerningPairs[0].value, -40);
    // Once the pair is cleared, redo has nothing to write, and it adds no pair back.
    pm.editProject([](FontProject& p) { p.kerningPairs.clear(); });
    pm.undoManager().redo();
    EXPECT_TRUE(pm.currentProject().kerningPairs.empty());

    // Calling the character setter directly writes the glyph's unicode.
    const auto setCharacter = pm.glyphCharacterSetter(ids[0]);
    setCharacter(std::string("Z"));
    EXPECT_EQ(pm.findGlyph(ids[0])->unicode, "Z");
}

// What the load observers see: each successful load once, with its document in place and the
// undo history empty; a failed open nothing.
TEST_F(ControllerTest, EverySuccessfulLoadIsAnnouncedOnceWithTheHistoryEmpty) {
    const auto projectOf = [](const std::string& glyphName) {
        FontProject project;
        project.glyphs.push_back(makeGlyph(glyphName));
        return encodeProject(project);
    };
    const std::string path = writeFile("Loaded.fontproj", projectOf("A"));
    writeFile("Sample.fontproj", projectOf("S"));
    // The sample project opened below is the file written above, whose glyph is "S".
    resources.developmentResourceFolder = folder();
    auto& pm = manager();
    std::vector<std::string> seen;
    // The history is checked inside the observer, so it must already be empty when the load is
    // announced; newProject's document has no glyphs and shows as "(empty)".
    const std::size_t id = pm.addLoadObserver([&] {
        EXPECT_FALSE(pm.undoManager().canUndo());
        seen.push_back(glyphNames().empty() ? "(empty)" : glyphNames().front());
    });
    // An undo step before each load means an empty history in the observer proves the load cleared
    // it.
    const auto step = [&] {
        pm.registerUndoableChange("Change Font Name", std::string("a"), std::string("b"),
                                  [](const std::string&) {});
    };
    step();
    dialogs.queueOpenAnswer(std::vector<std::string>{path});
    pm.openProject();
    step();
    pm.newProject();
    step();
    pm.openSampleProject();
    step();
    // Reopening the same path is announced again.
    pm.openRecentProject(path);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "(empty)", "S", "A"}));

    step();
    // A missing file: after the queued work runs, nothing is announced and the step from 636 is
    // still there to undo.
    pm.openRecentProject(folder().string() + "/Missing.fontproj");
    queue.runPending();
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(pm.undoManager().canUndo());
    // removeObserver takes the id from addLoadObserver; afterwards newProject is not seen.
    pm.removeObserver(id);
    pm.newProject();
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace quillmark::core::testing
