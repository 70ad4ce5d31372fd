/*
 * Tests when the project manager reports unsaved changes: an undoable edit, undone, returns to the
 * saved state; an edit without an undo step keeps the document modified until the next save;
 * saving, opening and new projects set the point of comparison; and the alert asked before changes
 * are dropped decides by its answer. ModifiedStateTest builds a saved project with startSaved,
 * then each case changes it the way a control does, applying a value and then registering its undo
 * step, and checks isModified through undo, redo and save. Looping tests call destroyManager first
 * so each case starts with a fresh manager and no undo history.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Quillmark/core/model/project_file.hpp"
#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

// Makes base helpers public so the Edit lambdas, which get the fixture by reference, can call
// them.
class ModifiedStateTest : public ControllerTest {
  public:
    using ControllerTest::importFiles;
    using ControllerTest::manager;
    using ControllerTest::writeSvg;

    // A saved project of two glyphs and a kerning pair, unmodified.
    void startSaved() {
        // ids holds the glyphs in the order given: A, then B.
        ids = addGlyphs({makeGlyph("A", "A"), makeGlyph("B", "B", 20, 300)});
        manager().editProject([](FontProject& project) {
            // One pair A and B at -20, the value the kerning pane edit records as its old value.
            project.kerningPairs.push_back({.leftGlyph = "A", .rightGlyph = "B", .value = -20});
        });
        pairId = manager().currentProject().kerningPairs[0].id;
        path = (folder() / "Saved.fontproj").string();
        // Queued before saveProjectAs asks; the save gives the project its location at path, which
        // later saveProject calls write to.
        dialogs.queueSaveAnswer(platform::SavePanelResult{path});
        manager().saveProjectAs();
        // Every later check compares against this saved state.
        ASSERT_FALSE(manager().isModified());
    }

    // A field's session: the value goes in as typed, the step is filed when the field is left.
    void fieldEdit(double ascender) {
        auto& pm = manager();
        // Read before the set so the undo step can restore it.
        const double old = pm.currentProject().ascender;
        pm.setAscender(ascender);
        pm.registerUndoableChange("Change Ascender", old, ascender,
                                  [&pm](double v) { pm.setAscender(v); });
    }

    // Set by startSaved: the glyph ids in order A, B, the kerning pair's id and the saved file's
    // path.
    std::vector<Uuid> ids;
    Uuid pairId;
    std::string path;
};

// One way of changing the saved project, run with the fixture and its manager.
struct Edit {
    const char* name;
    std::function<void(ModifiedStateTest&, ProjectManager&)> run;
    bool redoable = true;  // the batch groups file no inverse
};

// Each edit applies its change first and files the step after, with old values that match the
// saved project: its name, the ascender, character A, bearing 50, scale 1 and kerning -20.
std::vector<Edit> undoableEdits() {
    return {
        {"font name field",
         [](ModifiedStateTest&, ProjectManager& pm) {
             const std::string old = pm.currentProject().name;
             const auto set = [&pm](const std::string& v) {
                 pm.editProject([&](FontProject& p) { p.name = v; });
             };
             set("Serif");
             pm.registerUndoableChange("Change Font Name", old, std::string("Serif"), set);
         }},
        {"ascender field", [](ModifiedStateTest& t, ProjectManager&) { t.fieldEdit(900); }},
        {"character field",
         [](ModifiedStateTest& t, ProjectManager& pm) {
             // The character setter takes an optional string, so both registered values are
             // wrapped to match it.
             const auto set = pm.glyphCharacterSetter(t.ids[0]);
             set(std::string("Z"));
             pm.registerUndoableChange("Change Character", std::optional<std::string>("A"),
                                       std::optional<std::string>("Z"), set);
         }},
        // The outline moves by the change and back: the numbers come back rounded.
        {"left side bearing slider",
         [](ModifiedStateTest& t, ProjectManager& pm) {
             const auto set =
                 pm.glyphValueSetter(t.ids[0], [](Glyph& g, double v) { g.setLeftSideBearing(v); });
             set(37.3);
             pm.registerUndoableChange("Change Left Side Bearing", 50.0, 37.3, set);
         }},
        {"scale slider",
         [](ModifiedStateTest& t, ProjectManager& pm) {
             const auto set =
                 pm.glyphValueSetter(t.ids[1], [](Glyph& g, double v) { g.setScale(v); });
             set(1.37);
             pm.registerUndoableChange("Change Scale", 1.0, 1.37, set);
         }},
        {"canvas drag",
         [](ModifiedStateTest& t, ProjectManager& pm) {
             const auto left =
                 pm.glyphValueSetter(t.ids[0], [](Glyph& g, double v) { g.setLeftSideBearing(v); });
             const auto vertical =
                 pm.glyphValueSetter(t.ids[0], [](Glyph& g, double v) { g.setVerticalOffset(v); });
             left(61.7);
             vertical(-13.1);
             // Both writes go into one group, so a single undo takes back the move and the offset
             // together, as one drag.
             pm.undoManager().beginUndoGrouping();
             pm.registerUndoableChange("Drag Glyph Position", 50.0, 61.7, left);
             pm.registerUndoableChange("Drag Glyph Position", 0.0, -13.1, vertical);
             pm.undoManager().endUndoGrouping();
         }},
        {"kerning pane",
         [](ModifiedStateTest& t, ProjectManager& pm) {
             const auto set = pm.kerningValueSetter(t.pairId);
             set(-75);
             pm.registerUndoableChange("Adjust Kerning", -20.0, -75.0, set);
         }},
        {"delete selected glyphs",
         [](ModifiedStateTest&, ProjectManager& pm) {
             // Batch edits: after their undo nothing is left to redo, which redoable false
             // records.
             pm.selectAllGlyphs();
             pm.deleteSelectedGlyphs();
         },
         false},
        {"apply metrics to selected glyphs",
         [](ModifiedStateTest&, ProjectManager& pm) {
             pm.selectAllGlyphs();
             pm.applyMetricsToSelectedGlyphs(12.5, std::nullopt, 3.25, 1.5);
         },
         false},
    };
}

TEST_F(ModifiedStateTest, EveryUndoableEditModifiesAndUndoingItReturnsToTheSavedState) {
    for (const Edit& edit : undoableEdits()) {
        SCOPED_TRACE(edit.name);
        // A new manager and a freshly saved project, so no history from the last edit carries
        // over.
        destroyManager();
        startSaved();
        auto& pm = manager();
        edit.run(*this, pm);
        EXPECT_TRUE(pm.isModified());
        // Undo alone must bring back the saved state, even for the bearing whose values come back
        // rounded.
        pm.undoManager().undo();
        EXPECT_FALSE(pm.isModified());
        EXPECT_EQ(pm.undoManager().canRedo(), edit.redoable);
        if (edit.redoable) {
            pm.undoManager().redo();
            EXPECT_TRUE(pm.isModified()) << "redo moves away from the saved state";
            pm.undoManager().undo();
            EXPECT_FALSE(pm.isModified());
        }
        // Saved with the edit in place, Undo moves away and Redo comes back.
        edit.run(*this, pm);
        // Running the edit again filed a new step; saving now makes the edited document the saved
        // one, so undo leaves it and redo returns to it.
        pm.saveProject();
        EXPECT_FALSE(pm.isModified());
        pm.undoManager().undo();
        EXPECT_TRUE(pm.isModified());
        if (edit.redoable) {
            pm.undoManager().redo();
            EXPECT_FALSE(pm.isModified());
        }
    }
}

TEST_F(ModifiedStateTest, AnEditWithoutUndoStepStaysModifiedUntilTheNextSave) {
    const std::vector<Edit> edits = {
        {"import",
         [](ModifiedStateTest& t, ProjectManager&) {
             t.importFiles({t.writeSvg("C", "M0 0 L10 0 L10 10 Z")});
         }},
        {"context menu delete",
         [](ModifiedStateTest& t, ProjectManager& pm) { pm.deleteGlyph(t.ids[1]); }},
        {"space fix", [](ModifiedStateTest&, ProjectManager& pm) { pm.addSpaceGlyph(); }},
        {".notdef fix", [](ModifiedStateTest&, ProjectManager& pm) { pm.addNotdefGlyph(); }},
        {"kerning list delete",
         [](ModifiedStateTest& t, ProjectManager& pm) {
             pm.editProjectWithoutUndo([&](FontProject& p) {
                 std::erase_if(p.kerningPairs,
                               [&](const KerningPair& k) { return k.id == t.pairId; });
             });
         }},
        {"pair from the preview",
         [](ModifiedStateTest&, ProjectManager& pm) {
             pm.editProjectWithoutUndo([](FontProject& p) {
                 p.kerningPairs.push_back({.leftGlyph = "B", .rightGlyph = "A"});
             });
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        destroyManager();
        startSaved();
        auto& pm = manager();
        // A field edit first, so there is an undo step from before the untracked edit to take
        // back.
        fieldEdit(900);
        edit.run(*this, pm);
        EXPECT_TRUE(pm.isModified());
        pm.undoManager().undo();
        EXPECT_TRUE(pm.isModified()) << "the edit without undo step is still there";
        pm.undoManager().redo();
        EXPECT_TRUE(pm.isModified());
        // The save takes in both changes; after it, the field step's undo and redo move away from
        // and back to the saved state as usual.
        pm.saveProject();
        EXPECT_FALSE(pm.isModified());
        pm.undoManager().undo();
        EXPECT_TRUE(pm.isModified());
        pm.undoManager().redo();
        EXPECT_FALSE(pm.isModified()) << "back where it was saved";
    }
}

TEST_F(ModifiedStateTest, AnEditWithoutUndoStepThatPutsTheFileBackStillCounts) {
    startSaved();
    auto& pm = manager();
    fieldEdit(900);
    pm.editProjectWithoutUndo([](FontProject& p) { p.kerningPairs[0].value = -30; });
    // This write puts back the saved -20, yet the document must stay modified after the field edit
    // is undone: untracked writes count even when they cancel out.
    pm.editProjectWithoutUndo([](FontProject& p) { p.kerningPairs[0].value = -20; });
    pm.undoManager().undo();
    EXPECT_TRUE(pm.isModified());
}

TEST_F(ModifiedStateTest, SavingLoadingAndNewProjectsSetTheStartingPoint) {
    // Lets openSampleProject find the Sample.fontproj copied into the test folder below.
    resources.developmentResourceFolder = folder();
    startSaved();
    auto& pm = manager();
    fieldEdit(900);
    // A save that fails keeps the work modified.
    dialogs.queueSaveAnswer(platform::SavePanelResult{(folder() / "no/such/x.fontproj").string()});
    pm.saveProjectAs();
    EXPECT_TRUE(pm.isModified());
    // The failed Save As left path as the location, so this save writes there.
    pm.saveProject();
    EXPECT_FALSE(pm.isModified());

    fieldEdit(950);
    // Opening the saved file drops the unsaved 950 and shows the saved 900.
    pm.openProjectFile(path);
    EXPECT_FALSE(pm.isModified());
    EXPECT_EQ(pm.currentProject().ascender, 900);

    fieldEdit(950);
    pm.openRecentProject(path);
    EXPECT_FALSE(pm.isModified());

    fieldEdit(950);
    pm.newProject();
    EXPECT_FALSE(pm.isModified());

    // The sample is a copy of the saved project.
    std::filesystem::copy_file(path, folder() / "Sample.fontproj");
    fieldEdit(950);
    pm.openSampleProject();
    EXPECT_FALSE(pm.isModified());
    EXPECT_FALSE(pm.currentProjectURL());
}

TEST_F(ModifiedStateTest, UndoPastTheSavedStateAndANewEditLeaveItBehind) {
    startSaved();
    auto& pm = manager();
    fieldEdit(900);
    // The saved state is now the ascender at 900.
    pm.saveProject();
    pm.undoManager().undo();
    EXPECT_TRUE(pm.isModified());
    pm.undoManager().redo();
    EXPECT_FALSE(pm.isModified());

    // Back before the saved step; the new edit below then drops the redo side.
    pm.undoManager().undo();
    fieldEdit(700);  // the saved state was on the redo side: it is gone
    pm.undoManager().undo();
    EXPECT_TRUE(pm.isModified());
    // No undo position matches the save any more, so further undo does not reach it either.
    pm.undoManager().undo();
    EXPECT_TRUE(pm.isModified());
}

TEST_F(ModifiedStateTest, ARedoLeftBehindByABatchUndoNeverPassesForTheSavedState) {
    startSaved();
    auto& pm = manager();
    pm.selectAllGlyphs();
    // The batch puts glyph A's right side bearing at 30, the old value the slider step records.
    pm.applyMetricsToSelectedGlyphs(std::nullopt, 30, std::nullopt, std::nullopt);
    const auto set =
        pm.glyphValueSetter(ids[0], [](Glyph& g, double v) { g.setRightSideBearing(v); });
    set(60);
    pm.registerUndoableChange("Change Right Side Bearing", 30.0, 60.0, set);
    pm.undoManager().undo();  // 30
    pm.undoManager().undo();  // the batch: 50 again, saved
    EXPECT_FALSE(pm.isModified());
    // The batch left no redo, so redo reaches the slider's step instead.
    pm.undoManager().redo();  // the slider's redo: 60
    EXPECT_TRUE(pm.isModified());
    pm.undoManager().undo();  // its inverse writes 30, not what was saved
    EXPECT_EQ(pm.findGlyph(ids[0])->rightSideBearing(), 30);
    // The undo position is the one that counted as saved, but the value 30 is not the saved 50, so
    // the document must count as modified.
    EXPECT_TRUE(pm.isModified());
}

TEST_F(ModifiedStateTest, AWriteThatLeavesTheGlyphAsItWasChangesNothing) {
    startSaved();
    auto& pm = manager();
    // Setting a value to what it already is leaves the document unmodified; 51 differs from the
    // saved 50.
    pm.editGlyph(ids[0], [](Glyph& g) { g.setLeftSideBearing(g.leftSideBearing()); });
    EXPECT_FALSE(pm.isModified());
    pm.editGlyph(ids[0], [](Glyph& g) { g.setLeftSideBearing(51); });
    EXPECT_TRUE(pm.isModified());
}

TEST_F(ModifiedStateTest, TheStateIsPublishedAndAnnouncedOncePerChange) {
    startSaved();
    auto& pm = manager();
    std::vector<bool> before;
    std::vector<bool> after;
    // addObserver runs before the change is applied and addChangedObserver after, so the two lists
    // show each change's value before and after.
    pm.addObserver([&](const ProjectManager::Change& change) {
        if (change.property == ProjectManager::Property::isModified) {
            before.push_back(pm.isModified());
        }
    });
    pm.addChangedObserver([&](const ProjectManager::Change& change) {
        if (change.property == ProjectManager::Property::isModified) {
            after.push_back(pm.isModified());
        }
    });
    fieldEdit(900);
    // Already modified: this edit announces nothing.
    fieldEdit(910);
    pm.saveProject();
    // Worked: the edit to 900 turns false to true and the save turns true to false, one
    // announcement each.
    EXPECT_EQ(before, (std::vector<bool>{false, true}));
    EXPECT_EQ(after, (std::vector<bool>{true, false}));
}

TEST_F(ModifiedStateTest, NothingIsAskedWhenNothingChanged) {
    startSaved();
    std::optional<bool> proceed;
    // With nothing changed, the callback is called at once with true and no alert is shown.
    manager().confirmDroppingChanges(ProjectManager::Dropping::closing,
                                     [&](bool go) { proceed = go; });
    EXPECT_EQ(proceed, true);
    EXPECT_TRUE(dialogs.alertRequests().empty());
}

TEST_F(ModifiedStateTest, TheQuestionNamesTheProjectAndItsAnswersDecide) {
    struct Case {
        const char* name;
        bool untitled;
        ProjectManager::Dropping dropping;
        int button;                         // 0 Save, 1 Don't Save, 2 Cancel
        std::optional<std::string> saveTo;  // the Save As panel's answer (untitled only)
        bool proceeds;
        bool modifiedAfter;
    };
    const std::string noFolder = "/no/such/folder/x.fontproj";
    // Don't Save proceeds without saving, so the document is still modified when the callback has
    // run.
    const std::vector<Case> cases = {
        {"Save writes to the location",
         false,
         ProjectManager::Dropping::closing,
         0,
         {},
         true,
         false},
        {"Don't Save drops the work",
         false,
         ProjectManager::Dropping::openingAnother,
         1,
         {},
         true,
         true},
        {"Cancel keeps it", false, ProjectManager::Dropping::closing, 2, {}, false, true},
        {"Save of an untitled project asks where", true, ProjectManager::Dropping::closing, 0,
         "Chosen.fontproj", true, false},
        {"a cancelled Save As cancels", true, ProjectManager::Dropping::closing, 0, std::nullopt,
         false, true},
        {"a failed save cancels", true, ProjectManager::Dropping::openingAnother, 0, noFolder,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        destroyManager();
        // Fresh scripted dialogs, so the requests counted are this case's only; startSaved's Save
        // As is the first save request.
        dialogs = platform::ScriptedDialogs{};
        startSaved();
        auto& pm = manager();
        if (c.untitled) {
            // An untitled project: Save has to ask where, through the save panel.
            pm.newProject();
        }
        fieldEdit(900);
        if (c.untitled) {
            // A chosen name is placed in the test folder; the path into the missing folder is used
            // as it is.
            const std::string where = c.saveTo && *c.saveTo != noFolder
                                          ? (folder() / *c.saveTo).string()
                                          : c.saveTo.value_or("");
            // The panel's answer, or a cancel, is queued before the alert is answered, since Save
            // opens the panel then.
            dialogs.queueSaveAnswer(c.saveTo ? std::optional(platform::SavePanelResult{where})
                                             : std::nullopt);
        }
        std::optional<bool> proceed;
        pm.confirmDroppingChanges(c.dropping, [&](bool go) { proceed = go; });
        ASSERT_EQ(dialogs.alertRequests().size(), 1u);
        const platform::AlertRequest& alert = dialogs.alertRequests()[0];
        // An untitled project shows the name a new project gets; a titled one is named after its
        // file, Saved.fontproj.
        const std::string name = c.untitled ? "SVG Letter Loom" : "Saved";
        EXPECT_EQ(alert.title, "Save changes to \u201c" + name + "\u201d before " +
                                   (c.dropping == ProjectManager::Dropping::closing
                                        ? "closing?"
                                        : "opening another project?"));
        EXPECT_EQ(alert.message, "If you don't save, your changes will be lost.");
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
        // Nothing is decided until the alert is answered.
        EXPECT_FALSE(proceed);
        dialogs.answerAlert(c.button);
        EXPECT_EQ(proceed, std::optional<bool>(c.proceeds));
        EXPECT_EQ(pm.isModified(), c.modifiedAfter);
        // Worked: startSaved's Save As is request 1; an untitled project answered Save adds the
        // panel as request 2, whether it is then cancelled, fails or succeeds.
        EXPECT_EQ(dialogs.saveRequests().size(), c.untitled && c.button == 0 ? 2u : 1u);
        // A successful save wrote the field edit, so the file read back has ascender 900.
        if (c.button == 0 && c.proceeds) {
            const std::string written = c.untitled ? (folder() / *c.saveTo).string() : path;
            EXPECT_EQ(decodeProject(readFile(written)).ascender, 900);
        }
    }
}

}  // namespace
}  // namespace quillmark::core::testing
