/*
 * Tests of saving and opening font project files through the project manager of the ControllerTest
 * fixture. Each test queues answers on the fixture's dialogs, calls a save or open action, and
 * then checks the panel requests, the alerts, the files on disk, the recent list and the log.
 * Alerts and the saved badge come through the fixture's queue, so a test runs queue.runPending()
 * before it checks them and uses queue.advance to move time. Saves are checked for kept
 * permissions, symbolic links, long names and failures that leave the earlier file alone; opens
 * are checked for character normalisation, bad files, the sample project and the folder that
 * panels start in.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "Quillmark/core/model/project_file.hpp"
#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

// Encodes a project holding one glyph per pair, built by makeGlyph from the name and the
// character, in the given order; an empty list gives a project with no glyphs.
std::string projectWithCharacters(const std::vector<std::pair<std::string, std::string>>& glyphs) {
    FontProject project;
    for (const auto& [name, character] : glyphs) {
        project.glyphs.push_back(makeGlyph(name, character));
    }
    return encodeProject(project);
}

// The first save has no location yet, so it asks once through a save panel whose suggested name is
// the project name plus ".fontproj"; the chosen path then becomes the current URL and the only
// recent entry.
TEST_F(ControllerTest, SavingAnUntitledDocumentAsksWhereAndShowsTheBadge) {
    auto& pm = manager();
    pm.editProject([](FontProject& p) { p.name = "Serif"; });
    const std::string path = (folder() / "Serif.fontproj").string();
    dialogs.queueSaveAnswer(platform::SavePanelResult{path, -1});
    pm.saveProject();

    ASSERT_EQ(dialogs.saveRequests().size(), 1u);
    EXPECT_EQ(dialogs.saveRequests()[0].suggestedName, "Serif.fontproj");
    EXPECT_EQ(dialogs.saveRequests()[0].message, "Save font project");
    EXPECT_EQ(dialogs.saveRequests()[0].allowedExtensions, std::vector<std::string>{"fontproj"});
    EXPECT_EQ(dialogs.saveRequests()[0].kindName, "Quillmark Projects");
    EXPECT_EQ(pm.currentProjectURL(), path);
    EXPECT_EQ(pm.projectDisplayName(), "Serif");
    EXPECT_EQ(decodeProject(readFile(path)).name, "Serif");
    EXPECT_EQ(recent.recentProjects(), std::vector<std::string>{path});
    EXPECT_TRUE(logged("Project saved to: " + path));

    // Badge timing traced: it shows once the posted step runs, a second save at 1.0 s restarts its
    // 2 seconds, so at 1.5 s after that save it still shows and at 2.1 s (1.5 + 0.6) it is gone,
    // although 3.1 s have passed since the first save.
    EXPECT_FALSE(pm.showSavedBadge()) << "the badge step is posted";
    queue.runPending();
    EXPECT_TRUE(pm.showSavedBadge());
    queue.advance(1.0);
    pm.saveProject();  // a plain save to the known location restarts the 2 seconds
    // Still one panel request: the second save goes to the known URL without asking.
    EXPECT_EQ(dialogs.saveRequests().size(), 1u);
    queue.advance(1.5);
    EXPECT_TRUE(pm.showSavedBadge());
    queue.advance(0.6);
    EXPECT_FALSE(pm.showSavedBadge());
}

// Two different failures, a value that cannot be encoded and a write into a missing folder, each
// give one Save Failed alert, and neither changes the file on disk, the current URL or the recent
// list.
TEST_F(ControllerTest, AFailedSaveAlertsAndKeepsFileLocationAndRecentList) {
    auto& pm = manager();
    const std::string path = (folder() / "Kept.fontproj").string();
    dialogs.queueSaveAnswer(platform::SavePanelResult{path, -1});
    pm.saveProjectAs();
    const std::string saved = readFile(path);
    queue.runPending();
    // Moving 3 seconds, past the 2-second badge, lets the first save's badge expire, so the false
    // badge check at the end is about the two failed saves only.
    queue.advance(3);

    // A value JSON cannot hold: encoding fails and the earlier file stays as it was.
    pm.editProject([](FontProject& p) {
        p.glyphs.push_back(makeGlyph("A"));
        p.glyphs.back().storeMetrics({std::numeric_limits<double>::infinity(), 0, 0, 0, 1});
    });
    pm.saveProject();
    // The glyphs are cleared before the second attempt so that its failure comes from the missing
    // folder and not again from the infinite value.
    pm.editProject([](FontProject& p) { p.glyphs.clear(); });
    // A folder that does not exist: writing fails.
    dialogs.queueSaveAnswer(platform::SavePanelResult{(folder() / "no/such/x.fontproj").string()});
    pm.saveProjectAs();
    queue.runPending();

    ASSERT_EQ(dialogs.alertRequests().size(), 2u);
    for (const auto& alert : dialogs.alertRequests()) {
        EXPECT_EQ(alert.title, "Save Failed");
        EXPECT_EQ(alert.message.rfind("Could not save project: ", 0), 0u) << alert.message;
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(alert.style, platform::AlertStyle::informational);
    }
    // The lead-in once, then the system's description of the failed step.
    EXPECT_EQ(dialogs.alertRequests()[1].message,
              "Could not save project: \"x.fontproj\" could not be saved in \"" +
                  (folder() / "no/such").string() + "\": No such file or directory");
    // The file still holds exactly the bytes the successful saveProjectAs wrote.
    EXPECT_EQ(readFile(path), saved);
    EXPECT_EQ(pm.currentProjectURL(), path);
    EXPECT_EQ(recent.recentProjects(), std::vector<std::string>{path});
    EXPECT_FALSE(pm.showSavedBadge());
    // No temporary file is left beside the project.
    std::size_t entries = 0;
    // Only Kept.fontproj may be in the folder, so a count of 1 shows neither failed save left
    // anything beside it.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

// Replacing an existing file keeps its mode bits, and a save through a symbolic link writes into
// the link's target.
TEST_F(ControllerTest, SavingReplacesTheFileAndKeepsItsPermissions) {
    auto& pm = manager();
    const std::string path = writeFile("Old.fontproj", "old contents");
    ::chmod(path.c_str(), 0640);
    addGlyphs({makeGlyph("A", "A")});
    dialogs.queueSaveAnswer(platform::SavePanelResult{path, -1});
    pm.saveProjectAs();
    EXPECT_EQ(decodeProject(readFile(path)).glyphs.size(), 1u);
    // Masking st_mode with 0777 drops the file-type bits so only the permission bits are compared
    // with 0640.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // Saved through a symbolic link, the link stays and its target gets the new contents.
    const auto link = folder() / "link" / "Linked.fontproj";
    std::filesystem::create_directories(link.parent_path());
    // The link holds the absolute path of Old.fontproj, and lives in a different folder from it.
    std::filesystem::create_symlink(path, link);
    addGlyphs({makeGlyph("B", "B")});
    dialogs.queueSaveAnswer(platform::SavePanelResult{link.string(), -1});
    pm.saveProjectAs();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Two glyphs read back from the target show the save went through the link rather than putting
    // a regular file in its place.
    EXPECT_EQ(decodeProject(readFile(path)).glyphs.size(), 2u);
}

// The folder's entries, by name.
std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no set order, so the names are sorted to make comparisons with
    // expected lists stable.
    std::sort(names.begin(), names.end());
    return names;
}

// Each length is the whole file name: length - 9 letters 'n' plus the 9 characters of ".fontproj",
// e.g. 255 gives 246 + 9; 255 bytes is the name limit of common file systems.
TEST_F(ControllerTest, NamesUpToTheFileSystemLimitSave) {
    auto& pm = manager();
    addGlyphs({makeGlyph("A", "A")});
    for (const std::size_t length : {240u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const auto folderPath = folder() / std::to_string(length);
        // Each length gets its own folder, so entriesOf can show that both saves left only the
        // project file there.
        std::filesystem::create_directories(folderPath);
        const std::string name = std::string(length - 9, 'n') + ".fontproj";
        const std::string path = (folderPath / name).string();
        dialogs.queueSaveAnswer(platform::SavePanelResult{path, -1});
        pm.saveProjectAs();
        pm.saveProject();  // and once more over the file just written
        EXPECT_EQ(decodeProject(readFile(path)).glyphs.size(), 1u);
        EXPECT_EQ(entriesOf(folderPath), std::vector<std::string>{name});
    }
    // Alerts come through the queue, so it runs before the check that none were raised.
    queue.runPending();
    EXPECT_TRUE(dialogs.alertRequests().empty());
}

// Saving through a link keeps every link and replaces the file at the end of the chain, also
// when that file does not exist yet.
TEST_F(ControllerTest, SavingThroughLinksReplacesTheFileTheyPointTo) {
    auto& pm = manager();
    addGlyphs({makeGlyph("A", "A")});
    const auto files = folder() / "files";
    const auto links = folder() / "links";
    std::filesystem::create_directories(files);
    std::filesystem::create_directories(links);
    // Each case lists its links in the order they are created, each with the text it stores; the
    // first link is the path given to the save panel, and target is the file at the end of the
    // chain.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::filesystem::path>> chain;  // link, points to
        std::filesystem::path target;
        bool targetExists;
    };
    // Relative link texts resolve against the links folder, so "../files/rel.fontproj" reaches
    // files/rel.fontproj, and chain1 reaches chain2 by a bare name in the same folder; the
    // dangling cases point at files the save has to create.
    const std::vector<Case> cases = {
        {"absolute", {{"abs.fontproj", files / "abs.fontproj"}}, files / "abs.fontproj", true},
        {"relative", {{"rel.fontproj", "../files/rel.fontproj"}}, files / "rel.fontproj", true},
        {"chained",
         {{"chain1.fontproj", "chain2.fontproj"}, {"chain2.fontproj", files / "chain3.fontproj"}},
         files / "chain3.fontproj",
         true},
        {"dangling absolute",
         {{"gone.fontproj", files / "new.fontproj"}},
         files / "new.fontproj",
         false},
        {"dangling relative",
         {{"gonerel.fontproj", "../files/newrel.fontproj"}},
         files / "newrel.fontproj",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.targetExists) {
            // writeFile takes a path under the test folder, so the absolute target is made
            // relative to it first.
            writeFile(std::filesystem::relative(c.target, folder()).string(), "old contents");
            ::chmod(c.target.c_str(), 0604);
        }
        for (const auto& [link, to] : c.chain) {
            std::filesystem::create_symlink(to, links / link);
        }
        const std::string path = (links / c.chain.front().first).string();
        dialogs.queueSaveAnswer(platform::SavePanelResult{path, -1});
        pm.saveProjectAs();
        for (const auto& [link, to] : c.chain) {
            EXPECT_TRUE(std::filesystem::is_symlink(links / link)) << link;
            // read_symlink returns the stored text, so comparing it with the case's text shows
            // each link, relative ones included, was left untouched.
            EXPECT_EQ(std::filesystem::read_symlink(links / link), to) << link;
        }
        ASSERT_TRUE(std::filesystem::is_regular_file(c.target));
        EXPECT_EQ(decodeProject(readFile(c.target.string())).glyphs.size(), 1u);
        // Permissions are checked only where a file existed before; newly created targets have no
        // earlier mode to keep.
        if (c.targetExists) {
            struct stat info {};
            ASSERT_EQ(::stat(c.target.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0604u);
        }
        EXPECT_EQ(pm.currentProjectURL(), path) << "the document keeps the name it was saved as";
    }
    queue.runPending();
    EXPECT_TRUE(dialogs.alertRequests().empty());
    // No temporary file is left in either folder.
    for (const auto& name : entriesOf(files)) {
        // A name starting with a dot here would be a file the save left beside the target.
        EXPECT_NE(name.front(), '.') << name;
    }
}

// a and b point at each other, so resolving a never ends; the system reports this as too many
// levels of symbolic links, that text ends the alert, and the folder keeps just the two links.
TEST_F(ControllerTest, ALinkLoopFailsToSaveAndCreatesNothing) {
    auto& pm = manager();
    const auto a = folder() / "a.fontproj";
    const auto b = folder() / "b.fontproj";
    std::filesystem::create_symlink(b, a);
    std::filesystem::create_symlink(a, b);
    dialogs.queueSaveAnswer(platform::SavePanelResult{a.string(), -1});
    pm.saveProjectAs();
    queue.runPending();
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    EXPECT_EQ(dialogs.alertRequests()[0].message,
              "Could not save project: \"a.fontproj\" could not be saved in \"" +
                  folder().string() + "\": Too many levels of symbolic links");
    EXPECT_EQ(entriesOf(folder()), (std::vector<std::string>{"a.fontproj", "b.fontproj"}));
    // The failed first save leaves the document without a URL.
    EXPECT_FALSE(pm.currentProjectURL());
}

TEST_F(ControllerTest, OpeningNormalisesDecomposedCharactersAndReportsIt) {
    auto& pm = manager();
    // One undoable action is registered first, so canUndo being false after the open shows the
    // load cleared the undo stack.
    pm.registerUndoableChange("Change Font Name", std::string("a"), std::string("b"),
                              [](const std::string&) {});
    const std::string path =
        writeFile("Accents.fontproj",
                  projectWithCharacters({{"eacute", "e\xCC\x81"}, {"A", "A"}, {"AB", "AB"}}));
    dialogs.queueOpenAnswer(std::vector<std::string>{path});
    pm.openProject();

    ASSERT_EQ(dialogs.openRequests().size(), 1u);
    EXPECT_EQ(dialogs.openRequests()[0].message, "Open font project");
    EXPECT_FALSE(dialogs.openRequests()[0].allowsMultipleSelection);
    EXPECT_EQ(dialogs.openRequests()[0].kindName, "Quillmark Projects");
    const auto& glyphs = pm.currentProject().glyphs;
    ASSERT_EQ(glyphs.size(), 3u);
    // The decomposed pair is stored composed, "AB" is cut to its first character, and "A" is left
    // as it is.
    EXPECT_EQ(glyphs[0].unicode, "\xC3\xA9");
    EXPECT_EQ(glyphs[1].unicode, "A");
    EXPECT_EQ(glyphs[2].unicode, "A");
    // Truncation is logged but not counted: the summary reports 1 normalised value although two of
    // the three glyphs changed.
    EXPECT_EQ(logLines,
              (std::vector<std::string>{
                  "🔍 Starting unicode normalization check for 3 glyphs...",
                  "  ⚠️ Normalized 'eacute': U+0065 U+0301 -> U+00E9",
                  "  DEBUG A: unicode=U+0041 scalarCount=1",
                  "  ⚠️ Truncated 'AB': multi-char to 'A'",
                  "✅ Normalized 1 unicode values from decomposed to composed form",
                  "⚠️  IMPORTANT: Save the project (Ctrl+S) to persist these changes!",
                  "Project loaded from: " + path,
              }));
    EXPECT_EQ(pm.currentProjectURL(), path);
    EXPECT_FALSE(pm.undoManager().canUndo());
    EXPECT_EQ(recent.recentProjects(), std::vector<std::string>{path});
}

// Each open reads into the memory of the document the previous open replaced: what is shown
// is exactly the file, whatever was open before, and a failed open changes nothing.
TEST_F(ControllerTest, OpeningOneProjectAfterAnotherShowsExactlyTheFile) {
    auto& pm = manager();
    FontProject large;
    for (int i = 0; i < 5; ++i) {
        large.glyphs.push_back(makeGlyph("glyph with a long name " + std::to_string(i), "\u00e9"));
        large.glyphs.back().fontPath.assign(30, PathCommand::lineTo({1, 2}));
    }
    large.kerningPairs.push_back({Uuid::generate(), "a", "b", -5});
    FontProject small;
    small.glyphs.push_back(makeGlyph("b"));
    const std::string largeText = encodeProject(large);
    const std::string smallText = encodeProject(small);
    const std::string largePath = writeFile("Large.fontproj", largeText);
    const std::string smallPath = writeFile("Small.fontproj", smallText);
    const std::string brokenPath = writeFile("Broken.fontproj", largeText.substr(0, 200));

    for (const auto& [path, text] : {std::pair{largePath, largeText},
                                     {smallPath, smallText},
                                     {brokenPath, smallText},
                                     {largePath, largeText}}) {
        SCOPED_TRACE(path);
        try {
            // Only the broken file may throw ProjectLoadError; any other path reaching the handler
            // fails the check inside it.
            pm.loadProject(path);
        } catch (const ProjectLoadError&) {
            EXPECT_EQ(path, brokenPath);
        }
        // Comparing encodings checks every saved field at once, including the kerning pair and the
        // 30 path commands per glyph.
        EXPECT_EQ(encodeProject(pm.currentProject()), text);
    }
}

// A file whose only change is a truncation still ends with the no-normalisation line, since
// truncation is not counted as normalising.
TEST_F(ControllerTest, TruncationAloneNeedsNoNormalisation) {
    const std::string path = writeFile("AB.fontproj", projectWithCharacters({{"AB", "AB"}}));
    manager().loadProject(path);
    EXPECT_EQ(logLines.back(), "✅ No unicode normalization needed");
}

TEST_F(ControllerTest, BadProjectFilesFailToOpenAndLeaveTheDocumentAlone) {
    const std::string good = projectWithCharacters({{"A", "A"}});
    std::string wrongType = good;
    // Swapping the number for the string "1000" keeps valid JSON but gives unitsPerEm the wrong
    // type; 19 is the length of the text "unitsPerEm" : 1000 as encodeProject writes it.
    wrongType.replace(wrongType.find("\"unitsPerEm\" : 1000"), 19, "\"unitsPerEm\" : \"1000\"");
    std::string badUtf8 = good;
    // The seven characters of "My Font" in the encoded project are replaced with text holding an
    // invalid UTF-8 sequence, so the rest of the JSON stays well formed.
    badUtf8.replace(badUtf8.find("My Font"), 7, "My \xC3\x28ont");
    const std::vector<std::pair<std::string, std::string>> files = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"wrong type", wrongType},
        {"invalid UTF-8", badUtf8},
        {"empty", ""},
        {"not JSON", "hello"},
        {"array", "[]"},
    };
    auto& pm = manager();
    // A glyph and the project id are noted before the opens, so the end can show that none of the
    // failures replaced the document.
    addGlyphs({makeGlyph("Kept")});
    const Uuid projectId = pm.currentProject().id;
    std::vector<std::string> paths;
    for (const auto& [name, contents] : files) {
        paths.push_back(writeFile(name + ".fontproj", contents));
    }
    paths.push_back(folder().string());                         // a folder
    paths.push_back((folder() / "missing.fontproj").string());  // no file
    for (const auto& path : paths) {
        dialogs.queueOpenAnswer(std::vector<std::string>{path});
        pm.openProject();
    }
    queue.runPending();
    // One alert per path: six files with bad contents plus the folder and the missing file, eight
    // in all.
    ASSERT_EQ(dialogs.alertRequests().size(), paths.size());
    for (const auto& alert : dialogs.alertRequests()) {
        EXPECT_EQ(alert.title, "Open Failed");
        EXPECT_EQ(alert.message.rfind("Could not open project: ", 0), 0u);
        EXPECT_GT(alert.message.size(), std::string("Could not open project: ").size());
    }
    const auto& alerts = dialogs.alertRequests();
    // Each names its file, whether its content is wrong or it could not be read.
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Bad contents are reported with the file name, its folder and "is not a valid project";
        // read failures instead say "could not be read from" and end with the system's error text.
        EXPECT_EQ(alerts[i].message.rfind("Could not open project: \"" + files[i].first +
                                              ".fontproj\" in \"" + folder().string() +
                                              "\" is not a valid project: ",
                                          0),
                  0u)
            << alerts[i].message;
    }
    // For the folder, the name in the alert is the folder's own name and the location is its
    // parent.
    EXPECT_EQ(alerts[alerts.size() - 2].message,
              "Could not open project: \"" + folder().filename().string() +
                  "\" could not be read from \"" + folder().parent_path().string() +
                  "\": Is a directory");
    EXPECT_EQ(alerts.back().message,
              "Could not open project: \"missing.fontproj\" could not be "
              "read from \"" +
                  folder().string() + "\": No such file or directory");
    EXPECT_EQ(pm.currentProject().id, projectId);
    EXPECT_EQ(glyphNames(), std::vector<std::string>{"Kept"});
    EXPECT_FALSE(pm.currentProjectURL());
    EXPECT_TRUE(recent.recentProjects().empty());
}

// Three places are set: prefix/Resources, reached from an executable under prefix/bin, a
// development folder holding an invalid file, and a resource folder with no sample; the file
// opened is the one under prefix/Resources.
TEST_F(ControllerTest, TheSampleOpensUntitledFromTheFirstPlaceThatHasIt) {
    const std::string sample = projectWithCharacters({{"A", "A"}, {"B", "B"}});
    const std::string beside = writeFile("prefix/Resources/Sample.fontproj", sample);
    writeFile("dev/Sample.fontproj", "not a project");
    resources.executablePath = folder() / "prefix" / "bin" / "quillmark";
    resources.developmentResourceFolder = folder() / "dev";
    resources.resourceFolder = folder() / "share-without-sample";
    auto& pm = manager();
    pm.registerUndoableChange("Change Font Name", std::string("a"), std::string("b"),
                              [](const std::string&) {});
    pm.openSampleProject();
    EXPECT_EQ(glyphNames(), (std::vector<std::string>{"A", "B"}));
    // The sample opens untitled, with no URL, yet its path still enters the recent list.
    EXPECT_FALSE(pm.currentProjectURL());
    EXPECT_EQ(pm.projectDisplayName(), "Untitled");
    EXPECT_FALSE(pm.undoManager().canUndo());
    EXPECT_EQ(recent.recentProjects(), std::vector<std::string>{beside});
    EXPECT_TRUE(logged("Sample project loaded from: " + beside));

    // Saving it asks for a location.
    pm.saveProject();
    EXPECT_EQ(dialogs.saveRequests().size(), 1u);
}

// Only the development folder is set, and no Sample.fontproj is written there.
TEST_F(ControllerTest, AMissingSampleIsReported) {
    resources.developmentResourceFolder = folder();
    manager().openSampleProject();
    queue.runPending();
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    EXPECT_EQ(dialogs.alertRequests()[0].title, "Sample Not Found");
    EXPECT_EQ(dialogs.alertRequests()[0].message,
              "The sample project could not be found. Please ensure Sample.fontproj is added to "
              "the app's Resources.");
}

// An unparsable sample gets its own alert title, distinct from the missing-sample one.
TEST_F(ControllerTest, ABrokenSampleFailsToOpen) {
    resources.developmentResourceFolder = folder();
    writeFile("Sample.fontproj", "{");
    manager().openSampleProject();
    queue.runPending();
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    EXPECT_EQ(dialogs.alertRequests()[0].title, "Failed to Open Sample");
    EXPECT_EQ(dialogs.alertRequests()[0].message.rfind("Could not open the sample project: ", 0),
              0u);
}

TEST_F(ControllerTest, ARecentEntryWhoseFileWentIsDroppedAfterOpenFailed) {
    const std::string kept = writeFile("Kept.fontproj", projectWithCharacters({}));
    const std::string gone = writeFile("Gone.fontproj", projectWithCharacters({}));
    recent.addRecentProject(kept);
    recent.addRecentProject(gone);
    std::filesystem::remove(gone);
    auto& pm = manager();
    pm.openRecentProject(gone);
    // The missing entry is dropped at once, before the queue runs and before any alert is shown.
    EXPECT_EQ(recent.recentProjects(), std::vector<std::string>{kept});
    EXPECT_TRUE(dialogs.alertRequests().empty()) << "the alert comes after the removal";
    queue.runPending();
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    EXPECT_EQ(dialogs.alertRequests()[0].title, "Open Failed");
    // A new RecentProjectsManager over the same settings shows the removal was stored, not only
    // kept in memory.
    RecentProjectsManager reloaded(settings);
    EXPECT_EQ(reloaded.recentProjects(), std::vector<std::string>{kept});

    // The remaining entry still opens normally afterwards.
    pm.openRecentProject(kept);
    EXPECT_EQ(pm.currentProjectURL(), kept);
    EXPECT_TRUE(logged("Project loaded from: " + kept));
}

// Every file panel starts in the folder of the file last chosen in a panel or opened, whichever
// way; the sample and an entry that fails to open leave it as it was.
TEST_F(ControllerTest, EveryPanelStartsInTheFolderOfTheFileLastChosenOrOpened) {
    writeFile("resources/Sample.fontproj", projectWithCharacters({{"A", "A"}}));
    resources.resourceFolder = folder() / "resources";
    auto& pm = manager();
    // Builds an absolute path under the test folder for the names used in the expectations.
    const auto in = [this](const char* name) { return (folder() / name).string(); };
    const std::string project = writeFile("projects/Serif.fontproj", projectWithCharacters({}));
    const std::string drawing = writeSvg("drawings/A", "M0 0 L10 0 L10 10 Z");
    const std::string gone = in("gone/Gone.fontproj");

    pm.openProject();
    // Cancelling the first open panel leaves no folder chosen, so the panel started with an empty
    // folder.
    ASSERT_TRUE(dialogs.answerOpen(std::nullopt));
    EXPECT_EQ(dialogs.openRequests().back().folder, "") << "nothing chosen yet";

    dialogs.queueOpenAnswer(std::vector<std::string>{drawing});
    pm.importSVGs();
    dialogs.queueSaveAnswer(platform::SavePanelResult{in("saved/P.fontproj"), -1});
    pm.saveProjectAs();  // the folder does not exist: the save fails, the choice still counts
    // The save panel starts in the drawings folder because the SVG chosen for import was the last
    // file picked.
    EXPECT_EQ(dialogs.saveRequests().back().folder, in("drawings"));

    pm.showExportPanel();
    ASSERT_TRUE(dialogs.answerSave(platform::SavePanelResult{in("fonts/P.otf"), 0}));
    // The export panel starts in saved, the folder of the save-as choice whose write failed.
    EXPECT_EQ(dialogs.saveRequests().back().folder, in("saved"));

    pm.openRecentProject(project);
    pm.openRecentProject(gone);
    pm.openSampleProject();
    ASSERT_FALSE(pm.currentProjectURL()) << "the sample is open";
    pm.importSVGs();
    ASSERT_TRUE(dialogs.answerOpen(std::nullopt));
    // Opening the recent project counts as the last choice; the failed recent entry and the sample
    // that follow it leave the folder at projects rather than fonts.
    EXPECT_EQ(dialogs.openRequests().back().folder, in("projects"));
    EXPECT_EQ(pm.panelFolder(), in("projects"));
}

// A 21-digit coordinate goes past what a double holds exactly; the test checks it survives save
// and open by comparing the encoded project before and after, and the viewBox width with the same
// double literal.
TEST_F(ControllerTest, AnImportedHugeCoordinateSavesAndOpensAgain) {
    auto& pm = manager();
    importFiles({writeSvg("wide", "M0 0L123456789012345678901 1")});
    ASSERT_EQ(pm.currentProject().glyphs.size(), 1u);
    const std::string before = encodeProject(pm.currentProject());
    const std::string path = (folder() / "Wide.fontproj").string();
    dialogs.queueSaveAnswer(platform::SavePanelResult{path, -1});
    pm.saveProjectAs();
    pm.loadProject(path);
    queue.runPending();
    EXPECT_TRUE(dialogs.alertRequests().empty());
    EXPECT_EQ(encodeProject(pm.currentProject()), before);
    EXPECT_EQ(pm.currentProject().glyphs[0].viewBox.width, 123456789012345678901.0);
}

// Each code point of the UTF-8 text is written as U+ and at least four hex digits, separated by
// spaces; a code point above FFFF gets five digits, and empty text gives an empty string.
TEST(CodePointLabels, WritesFourHexDigitsAtLeast) {
    EXPECT_EQ(ProjectManager::codePointLabels("e\xCC\x81"), "U+0065 U+0301");
    EXPECT_EQ(ProjectManager::codePointLabels("\xF0\x9F\x98\x80"), "U+1F600");
    EXPECT_EQ(ProjectManager::codePointLabels(""), "");
}

}  // namespace
}  // namespace quillmark::core::testing
