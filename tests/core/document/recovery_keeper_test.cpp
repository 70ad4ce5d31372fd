/*
 * Exercises the recovery keeper, which schedules a background copy of modified, unsaved work after
 * a quiet period and removes it when the work is saved or discarded or the keeper ends. On start
 * it also offers copies left by programs that died. The fixture gives the keeper a fixed clock,
 * the manual main queue and background runner, and a log that collects lines. Timing is therefore
 * driven by queue.advance, and writes happen only on background.runAll. leaveDeadCopy fakes a dead
 * program's folder to test recovery and the lock handling between programs.
 */
#include "Quillmark/core/recovery/recovery_keeper.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/platform/file_lock.hpp"
#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t copyTime = 1'800'000'000;  // 2027-01-15 08:00 UTC

class RecoveryKeeperTest : public ControllerTest {
  protected:
    // The time zone is fixed to UTC so the date shown in the recovery alert does not depend on the
    // machine's zone.
    RecoveryKeeperTest() {
        setenv("TZ", "UTC", 1);
        tzset();
    }

    std::unique_ptr<RecoveryKeeper> makeKeeper(ProjectManager& pm,
                                               platform::Dialogs& keeperDialogs) {
        // The clock always returns copyTime, so every about file carries that same second and
        // tests can compare its text exactly.
        return std::make_unique<RecoveryKeeper>(RecoveryKeeper::Services{
            .projectManager = pm,
            .mainQueue = queue,
            .background = background,
            .dialogs = keeperDialogs,
            .folder = recoveryFolder(),
            .log = [this](const std::string& line) { logLines.push_back(line); },
            .clock = [] { return copyTime; },
        });
    }
    RecoveryKeeper& keeper() {
        // The keeper is created on first use so a test can prepare, or block, the recovery folder
        // before the keeper looks at it.
        if (!keeper_) keeper_ = makeKeeper(manager(), dialogs);
        return *keeper_;
    }
    // Destroying the keeper is its normal end, which removes its own folder.
    void endKeeper() { keeper_.reset(); }

    std::string recoveryFolder() const { return (folder() / "state" / "recovery").string(); }
    fs::path copyOf(const RecoveryKeeper& k) const {
        return fs::path(k.ownFolder()) / RecoveryKeeper::copyFileName;
    }
    void edit(const std::string& name) {
        manager().editProject([&](FontProject& p) { p.name = name; });
    }

    // What a program that was killed leaves behind: its folder, unlocked, with a copy.
    fs::path leaveDeadCopy(const std::string& fontName, const std::string& locationPart) {
        const fs::path dead = fs::path(recoveryFolder()) / "4242-deadbeef";
        fs::create_directories(dead);
        FontProject project;
        project.name = fontName;
        writeFile((dead / RecoveryKeeper::copyFileName).lexically_relative(folder()).string(),
                  encodeProject(project));
        // The about file holds a header line, the copy's time in seconds, then the saved location,
        // which is empty for untitled work.
        writeFile((dead / RecoveryKeeper::aboutFileName).lexically_relative(folder()).string(),
                  "quillmark recovery 1\n" + std::to_string(copyTime) + "\n" + locationPart);
        // The lock file exists but nothing holds it, which leaves the folder unowned.
        writeFile((dead / RecoveryKeeper::lockFileName).lexically_relative(folder()).string(), "");
        return dead;
    }

  private:
    std::unique_ptr<RecoveryKeeper> keeper_;
};

TEST_F(RecoveryKeeperTest, ACopyIsWritten30SecondsAfterTheLastChangeOfModifiedWork) {
    RecoveryKeeper& k = keeper();
    ASSERT_FALSE(k.ownFolder().empty());
    queue.advance(60);
    EXPECT_EQ(background.pendingCount(), 0u) << "nothing to keep while unmodified";

    edit("First");
    // Each edit restarts the delay. Second, at 20 s, resets it, so 29 s later nothing is queued.
    // Third resets it again, and 29.5 plus 0.5 reaches exactly 30 s, queuing one write.
    queue.advance(20);
    edit("Second");  // starts the 30 s again
    queue.advance(29);
    EXPECT_EQ(background.pendingCount(), 0u);
    edit("Third");
    queue.advance(29.5);
    EXPECT_EQ(background.pendingCount(), 0u);
    queue.advance(0.5);
    ASSERT_EQ(background.pendingCount(), 1u);
    edit("Later");  // the copy was taken when it was due, whatever happens meanwhile
    background.runAll();
    EXPECT_EQ(decodeProject(readFile(copyOf(k).string())).name, "Third");
    // For untitled work the about file ends after the time line, with no location.
    EXPECT_EQ(readFile((fs::path(k.ownFolder()) / RecoveryKeeper::aboutFileName).string()),
              "quillmark recovery 1\n" + std::to_string(copyTime) + "\n");
}

TEST_F(RecoveryKeeperTest, TheCopyGoesWhenTheWorkIsSavedOrDiscardedAndAtANormalEnd) {
    RecoveryKeeper& k = keeper();
    // Makes the project modified and lets the full delay pass so that one copy is written.
    const auto writeCopy = [&] {
        edit("Kept");
        queue.advance(RecoveryKeeper::copyDelaySeconds);
        background.runAll();
        ASSERT_TRUE(fs::exists(copyOf(k)));
    };
    writeCopy();
    const std::string path = (folder() / "Kept.fontproj").string();
    // Save As goes through the scripted save panel, and once the work is saved its copy is
    // deleted.
    dialogs.queueSaveAnswer(platform::SavePanelResult{path});
    manager().saveProjectAs();
    background.runAll();
    EXPECT_FALSE(fs::exists(copyOf(k)));

    writeCopy();
    // The location goes with the copy.
    EXPECT_EQ(readFile((fs::path(k.ownFolder()) / RecoveryKeeper::aboutFileName).string()),
              "quillmark recovery 1\n" + std::to_string(copyTime) + "\n" + path);
    manager().newProject();
    background.runAll();
    EXPECT_FALSE(fs::exists(copyOf(k)));

    // A write that was due when the work was saved writes nothing afterwards.
    edit("Late");
    queue.advance(RecoveryKeeper::copyDelaySeconds);
    ASSERT_EQ(background.pendingCount(), 1u);
    dialogs.queueSaveAnswer(platform::SavePanelResult{path});
    // The write was queued before saving. Running it afterwards must find the work unmodified and
    // write nothing.
    manager().saveProject();
    ASSERT_FALSE(manager().isModified());
    background.runAll();
    EXPECT_FALSE(fs::exists(copyOf(k)));

    writeCopy();
    const std::string own = k.ownFolder();
    // Ending the keeper normally removes its whole folder, not just the copy.
    endKeeper();
    EXPECT_FALSE(fs::exists(own));
}

TEST_F(RecoveryKeeperTest, AKilledProgramsCopyIsOfferedAndRecoveredWithItsLocation) {
    // The alert names the work by the stem of its saved location, Serif, and shows copyTime as a
    // UTC time.
    const fs::path dead = leaveDeadCopy("Lost Work", "/projects/Serif.fontproj");
    RecoveryKeeper& k = keeper();
    k.offerUnownedCopies();
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    const platform::AlertRequest& alert = dialogs.alertRequests()[0];
    EXPECT_EQ(alert.title, "Recover Unsaved Work?");
    EXPECT_NE(alert.message.find("\u201cSerif\u201d"), std::string::npos) << alert.message;
    EXPECT_NE(alert.message.find("2027-01-15 08:00"), std::string::npos) << alert.message;
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Recover", "Discard"}));

    // Recovering opens the copy as modified work with its old location, an empty undo history and
    // no recent-projects entry. A copy is left in this program's own folder and the dead folder is
    // deleted.
    ASSERT_TRUE(dialogs.answerAlert(0));
    EXPECT_EQ(manager().currentProject().name, "Lost Work");
    EXPECT_EQ(manager().currentProjectURL(), "/projects/Serif.fontproj");
    EXPECT_TRUE(manager().isModified());
    EXPECT_FALSE(manager().undoManager().canUndo());
    EXPECT_TRUE(recent.recentProjects().empty());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(copyOf(k))) << "the copy is this program's own now";
}

TEST_F(RecoveryKeeperTest, AnUntitledCopyStaysUntitledAndDiscardDeletesACopy) {
    leaveDeadCopy("Untitled Work", "");
    keeper().offerUnownedCopies();
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    EXPECT_NE(dialogs.alertRequests()[0].message.find("\u201cSVG Letter Loom\u201d"),
              std::string::npos);
    dialogs.answerAlert(0);
    EXPECT_EQ(manager().currentProject().name, "Untitled Work");
    EXPECT_FALSE(manager().currentProjectURL());

    const fs::path dead = leaveDeadCopy("Unwanted", "");
    // Ending and re-creating the keeper acts as a restart that finds the new dead folder.
    // newProject first replaces the recovered work, so the effect of discarding is visible as an
    // unmodified new project.
    endKeeper();
    manager().newProject();
    keeper().offerUnownedCopies();
    ASSERT_EQ(dialogs.alertRequests().size(), 2u);
    // This alert is answered with Discard: the dead folder is deleted and the current project is
    // untouched.
    dialogs.answerAlert(1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_EQ(manager().currentProject().name, "My Font");
    EXPECT_FALSE(manager().isModified());
}

TEST_F(RecoveryKeeperTest, RunningProgramsNeverTakeEachOthersCopies) {
    RecoveryKeeper& mine = keeper();
    edit("Mine");
    queue.advance(RecoveryKeeper::copyDelaySeconds);
    background.runAll();
    ASSERT_TRUE(fs::exists(copyOf(mine)));

    // A second program: this one's copy is locked; a dead one's is offered to it alone.
    const fs::path dead = leaveDeadCopy("Lost", "");
    platform::ScriptedDialogs secondDialogs;
    // The second and third managers share the fixture's queue, background runner and recent list
    // but have their own dialogs, standing for separate running programs.
    ProjectManager second({.mainQueue = queue,
                           .dialogs = secondDialogs,
                           .recentProjects = recent,
                           .fontGenerator = generator,
                           .background = background,
                           .log = [](const std::string&) {}});
    auto secondKeeper = makeKeeper(second, secondDialogs);
    secondKeeper->offerUnownedCopies();
    ASSERT_EQ(secondDialogs.alertRequests().size(), 1u) << "the dead copy only";

    // While the second asks about it, a third program starting finds nothing to take.
    platform::ScriptedDialogs thirdDialogs;
    ProjectManager third({.mainQueue = queue,
                          .dialogs = thirdDialogs,
                          .recentProjects = recent,
                          .fontGenerator = generator,
                          .background = background,
                          .log = [](const std::string&) {}});
    auto thirdKeeper = makeKeeper(third, thirdDialogs);
    // The dead folder is already taken by the second keeper while its alert is open, so the third
    // keeper offers nothing and deletes nothing.
    thirdKeeper->offerUnownedCopies();
    EXPECT_TRUE(thirdDialogs.alertRequests().empty());
    EXPECT_TRUE(fs::exists(copyOf(mine)));
    EXPECT_TRUE(fs::exists(dead));

    // Recovering in the second program leaves the first program's work and copy as they were.
    secondDialogs.answerAlert(0);
    EXPECT_EQ(second.currentProject().name, "Lost");
    EXPECT_EQ(manager().currentProject().name, "Mine");
    EXPECT_TRUE(fs::exists(copyOf(mine)));
}

TEST_F(RecoveryKeeperTest, ACopyThatCannotBeWrittenIsOneLineAndNoAlert) {
    RecoveryKeeper& k = keeper();
    // The folder is gone and a file stands in its place: every write there fails.
    fs::remove_all(k.ownFolder());
    writeFile(fs::path(k.ownFolder()).lexically_relative(folder()).string(), "");
    edit("Doomed");
    queue.advance(RecoveryKeeper::copyDelaySeconds);
    background.runAll();
    // The failure is reported back on the main queue. Earlier lines are cleared so that only that
    // report is counted.
    logLines.clear();
    queue.runPending();
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(logLines[0].starts_with("Could not keep a recovery copy: ")) << logLines[0];
    EXPECT_TRUE(dialogs.alertRequests().empty());
    EXPECT_TRUE(manager().isModified());
}

TEST_F(RecoveryKeeperTest, AtTheEndOfTheSessionTheCopyIsWrittenAtOnce) {
    RecoveryKeeper& k = keeper();
    k.writeNow();
    EXPECT_FALSE(fs::exists(copyOf(k)));
    edit("Now");
    // Once the work is modified, writeNow writes on the calling thread, bypassing both the delay
    // and the background runner.
    k.writeNow();
    EXPECT_EQ(decodeProject(readFile(copyOf(k).string())).name, "Now");
    EXPECT_EQ(background.pendingCount(), 0u);
}

TEST_F(RecoveryKeeperTest, AFolderThatCannotBeMadeKeepsNothingAndSaysSo) {
    // A file named state stands where the recovery folder's parent must go, so the folder cannot
    // be created.
    writeFile("state", "a file where the folder would go");
    RecoveryKeeper& k = keeper();
    EXPECT_TRUE(k.ownFolder().empty());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(logLines[0].starts_with("Unsaved work cannot be kept for recovery in "));
    edit("Nowhere");
    // Without a folder no write is ever scheduled, even after the full delay.
    queue.advance(RecoveryKeeper::copyDelaySeconds);
    EXPECT_EQ(background.pendingCount(), 0u);
}

}  // namespace
}  // namespace quillmark::core::testing
