/*
 * Tests ProjectManager's export flow. requestExport checks for findings, may ask first through an
 * alert, then opens a save panel with a format popup. exportFont checks the generator and moves
 * the status through preparing, exporting and a result. It hands the generator a snapshot of the
 * project after a delay. Each step is driven by the fixture's manual main queue and scripted
 * dialogs, so tests advance the clock, run posted work and answer panels to move the flow on.
 */
#include <gtest/gtest.h>

#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

class ExportFlowTest : public ControllerTest {
  protected:
    // A document without findings: space, .notdef, A-Z and a full stop.
    void fillCompleteFont() {
        std::vector<Glyph> glyphs{makeGlyph("space", " "), makeGlyph(".notdef"),
                                  makeGlyph("period", ".")};
        for (char c = 'A'; c <= 'Z'; ++c) {
            glyphs.push_back(makeGlyph(std::string(1, c), std::string(1, c)));
        }
        addGlyphs(std::move(glyphs));
        // Asserted here so that later steps in each test are never interrupted by a warnings
        // alert.
        ASSERT_TRUE(manager().checkExportWarnings().empty());
    }

    std::string output() const { return (folder() / "Out.woff2").string(); }
};

// The panel opens on the first format, with only otf allowed; choosing index 3 switches the
// allowed extension to woff2. Cancelling the panel clears currentExportPanel, after which
// formatChanged is ignored. Nothing reaches the generator's check.
TEST_F(ExportFlowTest, WithoutFindingsThePanelOpensAtOnce) {
    fillCompleteFont();
    auto& pm = manager();
    pm.editProject([](FontProject& p) { p.name = "Serif"; });
    pm.requestExport();
    EXPECT_TRUE(dialogs.alertRequests().empty());
    ASSERT_EQ(dialogs.saveRequests().size(), 1u);
    const auto& request = dialogs.saveRequests()[0];
    EXPECT_EQ(request.message, "Export font");
    EXPECT_EQ(request.suggestedName, "Serif");
    ASSERT_TRUE(request.formatPopup);
    EXPECT_EQ(request.formatPopup->label, "Format:");
    EXPECT_EQ(request.formatPopup->selectedIndex, 0);
    ASSERT_EQ(request.formatPopup->options.size(), 4u);
    EXPECT_EQ(request.formatPopup->options[0].title, "OpenType (.otf)");
    EXPECT_EQ(request.formatPopup->options[3].title, "Web Open Font Format 2 (.woff2)");
    EXPECT_EQ(request.formatPopup->options[3].extension, "woff2");
    EXPECT_EQ(request.allowedExtensions, std::vector<std::string>{"otf"});

    ASSERT_TRUE(pm.currentExportPanel());
    pm.formatChanged(3);
    EXPECT_EQ(pm.currentExportPanel()->allowedExtensions, std::vector<std::string>{"woff2"});
    EXPECT_EQ(pm.currentExportPanel()->formatPopup->selectedIndex, 3);
    dialogs.answerSave(std::nullopt);
    EXPECT_FALSE(pm.currentExportPanel());
    pm.formatChanged(1);  // no panel: nothing happens
    EXPECT_EQ(generator.availabilityChecks, 0);
}

// The warnings alert is posted, hence runPending before answering. Answer 1 ends the flow with no
// save panel; a second request answered with 0 continues to the panel.
TEST_F(ExportFlowTest, FindingsAskFirstAndCancelEndsTheFlow) {
    auto& pm = manager();
    pm.requestExport();
    queue.runPending();
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    dialogs.answerAlert(1);
    EXPECT_TRUE(dialogs.saveRequests().empty());

    pm.requestExport();
    queue.runPending();
    dialogs.answerAlert(0);
    EXPECT_EQ(dialogs.saveRequests().size(), 1u);
}

// The queued save answer chooses index 3, and advancing a full second runs every delayed step. An
// unavailable generator produces only an alert with its message. It ends exporting, leaves the
// status at preparing and sends no request.
TEST_F(ExportFlowTest, WithoutAGeneratorOnlyTheAlertAppears) {
    fillCompleteFont();
    generator.availability = {false, "Python 3 was not found."};
    dialogs.queueSaveAnswer(platform::SavePanelResult{output(), 3});
    manager().requestExport();
    queue.advance(1);
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    EXPECT_EQ(dialogs.alertRequests()[0].title, "Cannot Generate Font");
    EXPECT_EQ(dialogs.alertRequests()[0].message, "Python 3 was not found.");
    EXPECT_FALSE(manager().isExporting());
    EXPECT_EQ(manager().exportStatus().kind, ExportStatus::Kind::preparing);
    EXPECT_TRUE(generator.requests.empty());
}

TEST_F(ExportFlowTest, StatusMovesThroughPreparingExportingAndTheResult) {
    fillCompleteFont();
    auto& pm = manager();
    std::vector<ExportStatus::Kind> statuses;
    pm.addChangedObserver([&](const ProjectManager::Change& change) {
        if (change.property == ProjectManager::Property::exportStatus) {
            statuses.push_back(pm.exportStatus().kind);
        }
    });
    dialogs.queueSaveAnswer(platform::SavePanelResult{output(), 3});
    pm.requestExport();
    EXPECT_TRUE(logged("Generating font at: " + output()));
    EXPECT_TRUE(pm.isExporting());
    EXPECT_EQ(pm.exportStatus().kind, ExportStatus::Kind::preparing);
    EXPECT_FALSE(pm.currentExportPanel());

    // Edits before the step reach the generator; the snapshot is taken 0.3 s after the start.
    pm.editProject([](FontProject& p) { p.name = "Edited"; });
    // 0.29 s is just short of the 0.3 s delay; the next 0.02 s passes it.
    queue.advance(0.29);
    EXPECT_TRUE(generator.requests.empty());
    queue.advance(0.02);
    ASSERT_EQ(generator.requests.size(), 1u);
    EXPECT_EQ(pm.exportStatus().kind, ExportStatus::Kind::exporting);
    EXPECT_EQ(generator.requests[0].project.name, "Edited");
    EXPECT_EQ(generator.requests[0].outputPath, output());

    // A second export while this one runs is refused.
    pm.exportFont((folder() / "Second.otf").string());
    // The refused export never reaches the generator, so availability has still been checked only
    // once, by the first export.
    EXPECT_EQ(generator.availabilityChecks, 1);

    // The completion does not set the result directly: it posts it to the main queue, so the
    // status changes only after runPending.
    generator.requests[0].completion({true, "", ""});
    EXPECT_EQ(pm.exportStatus().kind, ExportStatus::Kind::exporting) << "posted once more";
    queue.runPending();
    EXPECT_EQ(pm.exportStatus().kind, ExportStatus::Kind::success);
    EXPECT_EQ(pm.exportStatus().text, output());
    EXPECT_TRUE(logged("Font generated successfully!"));
    EXPECT_TRUE(pm.isExporting()) << "the sheet's Done button ends it";
    EXPECT_EQ(statuses, (std::vector<ExportStatus::Kind>{ExportStatus::Kind::preparing,
                                                         ExportStatus::Kind::exporting,
                                                         ExportStatus::Kind::success}));
    pm.setIsExporting(false);
}

// The generator's first string becomes the status text, and its third is logged after the failure
// prefix.
TEST_F(ExportFlowTest, AFailureShowsTheGeneratorsDescription) {
    fillCompleteFont();
    auto& pm = manager();
    pm.exportFont(output());
    queue.advance(0.3);
    ASSERT_EQ(generator.requests.size(), 1u);
    generator.requests[0].completion(
        {false, "Font generation failed: boom", "generationFailed(\"boom\")"});
    queue.runPending();
    EXPECT_EQ(pm.exportStatus().kind, ExportStatus::Kind::failed);
    EXPECT_EQ(pm.exportStatus().text, "Font generation failed: boom");
    EXPECT_TRUE(logged("Font generation failed: generationFailed(\"boom\")"));

    // With the result shown, a new export may start; it begins again at preparing.
    pm.exportFont(output());
    EXPECT_EQ(pm.exportStatus().kind, ExportStatus::Kind::preparing);
}

// The delayed generation step and the posted alert are both still pending when the manager is
// destroyed. When they later run, they must neither reach the generator nor show an alert.
TEST_F(ExportFlowTest, StepsOfADestroyedControllerDoNothing) {
    fillCompleteFont();
    manager().exportFont(output());
    manager().showAlert("Title", "Message");
    destroyManager();
    queue.advance(1);
    EXPECT_TRUE(generator.requests.empty());
    EXPECT_TRUE(dialogs.alertRequests().empty());
}

}  // namespace
}  // namespace quillmark::core::testing
