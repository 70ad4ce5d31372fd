// How an import runs: read off the main thread, landing in one step, queued behind another,
// dropped by a load, its progress and its one message about changed drawings.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/platform/thread_background_executor.hpp"
#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

// A closed rectangle 100 units wide and 200 tall, used as the drawing of most imported files.
constexpr const char* tallBox = "M0 0 L100 0 L100 200 L0 200 Z";

// Adds a counter of announcements for one property; the counter is shared so the observer can keep
// updating it after the call while the test reads it.
class ImportFlowTest : public ControllerTest {
  protected:
    // Counts the announcements of one property from now on.
    std::shared_ptr<int> countAnnouncements(ProjectManager::Property property) {
        auto count = std::make_shared<int>(0);
        manager().addChangedObserver([count, property](const ProjectManager::Change& change) {
            if (change.property == property) {
                ++*count;
            }
        });
        return count;
    }
};

// Four files: a missing one, B, one with no path, and A; each is read by its own background task,
// the two glyphs land in one document change in name order, and the two failures are logged in
// file order.
TEST_F(ImportFlowTest, FilesAreReadOffTheMainThreadAndLandInOneStepWithTheirLinesInOrder) {
    auto& pm = manager();
    const auto documentWrites = countAnnouncements(ProjectManager::Property::currentProject);
    const std::string missing = (folder() / "missing.svg").string();
    pm.importSVGFiles({missing, writeSvg("B", tallBox), writeFile("Broken.svg", "<svg/>"),
                       writeSvg("A", tallBox)});
    EXPECT_TRUE(pm.isImporting());
    // Running the main queue alone lands nothing, since the reads are still pending on the
    // background executor.
    queue.runPending();
    EXPECT_TRUE(glyphNames().empty()) << "nothing lands before the files are read";
    EXPECT_EQ(background.pendingCount(), 4u) << "one reading task per file";

    runQueues();
    EXPECT_FALSE(pm.isImporting());
    EXPECT_EQ(glyphNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(*documentWrites, 1) << "the document changes in one step";
    EXPECT_EQ(pm.lastSelectedGlyphId(), pm.currentProject().glyphs[0].id) << "A came last";
    EXPECT_EQ(logLines,
              (std::vector<std::string>{"Failed to read SVG file: " + SVGParser::fileURL(missing),
                                        "Failed to extract path data from: Broken"}));
}

// Real worker threads: the results still land in file order.
TEST_F(ImportFlowTest, ManyFilesReadOnWorkerThreadsLandInFileOrder) {
    // A manager built on four real worker threads instead of the fixture's executor, so reads
    // overlap and their results may finish out of order.
    platform::ThreadBackgroundExecutor workers(4);
    ProjectManager pm({.mainQueue = queue,
                       .dialogs = dialogs,
                       .recentProjects = recent,
                       .fontGenerator = generator,
                       .background = workers,
                       .log = [this](const std::string& line) { logLines.push_back(line); }});
    std::vector<std::string> files;
    std::vector<std::string> expectedLines;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "g" + std::to_string(1000 + i);
        // Every seventh file from index 3 (3, 10, 17, ...) has no path, 43 in all, leaving 300 -
        // 43 = 257 glyphs.
        if (i % 7 == 3) {
            files.push_back(writeFile(name + ".svg", "<svg></svg>"));
            expectedLines.push_back("Failed to extract path data from: " + name);
        } else {
            // Glyph i is drawn i + 1 wide and checked at 10 × (i + 1), which ties each glyph back
            // to its own file, e.g. g1004 is drawn 5 wide and checked at 50.
            files.push_back(writeSvg(name, "M0 0 L" + std::to_string(i + 1) + " 0 L0 10 Z"));
        }
    }
    pm.importSVGFiles(files);
    // Results reach the main queue, which only this thread runs, so the loop alternates waiting
    // for the workers and running the queue until the import ends.
    while (pm.isImporting()) {
        workers.waitUntilIdle();
        queue.runPending();
    }
    EXPECT_EQ(logLines, expectedLines);
    const auto& glyphs = pm.currentProject().glyphs;
    ASSERT_EQ(glyphs.size(), 300u - expectedLines.size());
    for (const Glyph& glyph : glyphs) {
        const int i = std::stoi(glyph.name.substr(1)) - 1000;
        EXPECT_DOUBLE_EQ(glyph.boundingBox.absWidth(), 10.0 * (i + 1)) << glyph.name;
    }
    EXPECT_EQ(pm.lastSelectedGlyphId(), glyphs.back().id);
}

// The second call waits behind the first with no read of its own; after the first lands it starts
// reading, its A (drawn 30 wide, checked at 300) replaces the first's, and its B lands after it.
TEST_F(ImportFlowTest, ASecondImportWaitsForTheFirstAndLandsAfterIt) {
    auto& pm = manager();
    std::vector<std::string> finished;
    pm.importSVGFiles({writeFile("one/A.svg", "<svg><path d=\"M0 0 L10 0 L10 10 Z\"/></svg>")},
                      [&] { finished.push_back("first"); });
    pm.importSVGFiles({writeFile("two/A.svg", "<svg><path d=\"M0 0 L30 0 L30 10 Z\"/></svg>"),
                       writeSvg("B", tallBox)},
                      [&] { finished.push_back("second"); });
    EXPECT_EQ(background.pendingCount(), 1u) << "only the first import reads";
    background.runAll();
    queue.runPending();  // the first lands; the second starts reading
    EXPECT_EQ(glyphNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(finished, std::vector<std::string>{"first"});
    EXPECT_TRUE(pm.isImporting());
    runQueues();
    EXPECT_EQ(finished, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(glyphNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_DOUBLE_EQ(pm.currentProject().glyphs[0].boundingBox.absWidth(), 300)
        << "the second import's A replaced the first's";
    EXPECT_EQ(pm.lastSelectedGlyphId(), pm.currentProject().glyphs[1].id);
}

// New and Open replace the document the running and the waiting imports were meant for: their
// glyphs never reach the new one, and each import still finishes (its clean-up runs).
TEST_F(ImportFlowTest, ALoadDropsTheImportsUnderWay) {
    const std::string project = writeFile("Other.fontproj", encodeProject([] {
                                              FontProject other;
                                              other.name = "Other";
                                              other.glyphs.push_back(makeGlyph("Z"));
                                              return other;
                                          }()));
    struct Case {
        const char* load;
        std::vector<std::string> names;
    };
    // Each case starts two imports, lets the first file be read, then loads; both completion
    // callbacks still run, no imported glyph arrives, and the selection taken right after the load
    // is unchanged.
    for (const Case& c : {Case{"new", {}}, Case{"open", {"Z"}}}) {
        SCOPED_TRACE(c.load);
        auto& pm = manager();
        pm.newProject();
        int finished = 0;
        pm.importSVGFiles({writeSvg("A", tallBox), writeSvg("B", tallBox)}, [&] { ++finished; });
        pm.importSVGFiles({writeSvg("C", tallBox)}, [&] { ++finished; });
        background.runNext();  // A is read, B not yet
        if (std::string(c.load) == "new") {
            pm.newProject();
        } else {
            pm.loadProject(project);
        }
        const ProjectManager::GlyphIdSet selection = pm.selectedGlyphIds();
        runQueues();
        EXPECT_FALSE(pm.isImporting());
        EXPECT_EQ(finished, 2);
        EXPECT_EQ(glyphNames(), c.names);
        EXPECT_EQ(pm.selectedGlyphIds(), selection);

        importFiles({writeSvg("D", tallBox)});
        std::vector<std::string> after = c.names;
        after.insert(after.begin(), "D");
        EXPECT_EQ(glyphNames(), after) << "an import after the load works as ever";
    }
}

// Other edits while the files are read stay, and a changed units per em is honoured.
TEST_F(ImportFlowTest, EditsMadeWhileReadingAreKept) {
    auto& pm = manager();
    pm.importSVGFiles({writeSvg("A", tallBox)});
    background.runAll();
    addGlyphs({makeGlyph("B")});
    ASSERT_TRUE(pm.setUnitsPerEm(2000));
    queue.runPending();
    EXPECT_EQ(glyphNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_DOUBLE_EQ(pm.currentProject().glyphs[0].boundingBox.absWidth(), 2000);
    EXPECT_DOUBLE_EQ(pm.currentProject().glyphs[0].boundingBox.absHeight(), 4000);
}

// Progress appears only once importProgressDelaySeconds has passed: half the delay shows nothing,
// the full delay shows 0 of 3, one read plus one interval shows 1 of 3, and the end clears it.
TEST_F(ImportFlowTest, AnImportOverASecondShowsItsProgressUntilItEnds) {
    auto& pm = manager();
    const auto progressWrites = countAnnouncements(ProjectManager::Property::importProgress);
    pm.importSVGFiles({writeSvg("A", tallBox), writeSvg("B", tallBox), writeSvg("C", tallBox)});
    queue.advance(ProjectManager::importProgressDelaySeconds / 2);
    EXPECT_FALSE(pm.importProgress()) << "a short import shows nothing";
    queue.advance(ProjectManager::importProgressDelaySeconds / 2);
    EXPECT_EQ(pm.importProgress(), (ProjectManager::ImportProgress{0, 3}));
    background.runNext();
    queue.advance(ProjectManager::importProgressIntervalSeconds);
    EXPECT_EQ(pm.importProgress(), (ProjectManager::ImportProgress{1, 3}));
    background.runAll();
    queue.runPending();
    EXPECT_FALSE(pm.importProgress());
    EXPECT_EQ(glyphNames().size(), 3u);
    const int writes = *progressWrites;
    queue.advance(5);
    EXPECT_EQ(*progressWrites, writes) << "no progress after the end";
    // No timer stays on the queue once the import has ended.
    EXPECT_EQ(queue.pendingCount(), 0u);

    importFiles({writeSvg("D", tallBox)});
    queue.advance(5);
    EXPECT_EQ(*progressWrites, writes) << "a quick import publishes none";
}

// Whatever files held that a font cannot is said once per import, in one message.
TEST_F(ImportFlowTest, OneMessageNamesTheChangedDrawingsOfAnImport) {
    // Wraps the real reader and adds omissions by file stem: stems starting with "star" report
    // clip paths and text, and "label" reports text.
    readSVG = [](const std::filesystem::path& file) {
        SVGParser::ReadResult result = SVGParser::read(file);
        const std::string stem = file.stem().string();
        if (stem.rfind("star", 0) == 0) {
            result.omissions = {"clip paths", "text"};
        } else if (stem == "label") {
            result.omissions = {"text"};
        }
        return result;
    };
    auto& pm = manager();
    std::vector<std::string> files{writeSvg("A", tallBox), writeFile("label.svg", "<svg/>")};
    for (int i = 1; i <= 11; ++i) {
        files.push_back(writeSvg("star" + std::to_string(i), tallBox));
    }
    importFiles(files);
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    const platform::AlertRequest& alert = dialogs.alertRequests()[0];
    EXPECT_EQ(alert.style, platform::AlertStyle::informational);
    EXPECT_EQ(alert.title, "Some Drawings Were Changed");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    // The message is the fixed lead-in followed by one line per changed file in file order, ten
    // lines at most, then a count of the rest: label and star1 to star9 are listed, star10 and
    // star11 become "and 2 more".
    std::string expected = ProjectManager::changedDrawingsText({});
    expected += "\nlabel.svg: text";
    for (int i = 1; i <= 9; ++i) {
        expected += "\nstar" + std::to_string(i) + ".svg: clip paths, text";
    }
    expected += "\nand 2 more";
    EXPECT_EQ(alert.message, expected);
    EXPECT_EQ(glyphNames().size(), 12u) << "changed drawings are still imported";

    importFiles({writeSvg("B", tallBox)});
    EXPECT_EQ(dialogs.alertRequests().size(), 1u) << "an import of plain drawings says nothing";

    pm.importSVGFiles({writeSvg("star", tallBox)});
    pm.newProject();
    runQueues();
    // The import started just before newProject is dropped, and its omissions raise no alert.
    EXPECT_EQ(dialogs.alertRequests().size(), 1u) << "a dropped import says nothing";
}

// The reader's own findings reach the message.
TEST_F(ImportFlowTest, TheMessageNamesWhatTheReaderLeftOut) {
    // Without the readSVG override the real reader itself reports the clip path and the text, so
    // only star.svg is named, while both files still become glyphs.
    importFiles({writeFile("star.svg",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                           "<clipPath id=\"c\"><rect width=\"12\" height=\"24\"/></clipPath>"
                           "<path clip-path=\"url(#c)\" d=\"M2 2h20v20H2z\"/>"
                           "<text x=\"4\" y=\"20\">A</text></svg>"),
                 writeSvg("plain", tallBox)});
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    EXPECT_EQ(dialogs.alertRequests()[0].message,
              ProjectManager::changedDrawingsText({}) + "\nstar.svg: clip paths, text");
    EXPECT_EQ(glyphNames(), (std::vector<std::string>{"plain", "star"}));
}

}  // namespace
}  // namespace quillmark::core::testing
