// Saving through ProjectManager where the file system works against it: a folder link swapped
// during the save, targets that are not regular files, write-protected files, another owner, a
// save that fails or is killed, a link into another folder. The save shim
// (tests/support/save_shim.c) is linked in and acts only when a test sets its environment
// variables.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "Quillmark/core/model/project_file.hpp"
#include "tests/core/document/controller_fixture.hpp"
#include "tests/support/save_test_support.hpp"

extern "C" int quillmark_save_shim_loaded();

namespace quillmark::core::testing {
namespace {

namespace fs = std::filesystem;
using quillmark::testing::asOrdinaryUser;
using quillmark::testing::entriesOf;
using quillmark::testing::expectOwnerGroupAndMode;
using quillmark::testing::expectUntouched;
using quillmark::testing::makeNonRegularTargets;
using quillmark::testing::makeProtectedTargets;
using quillmark::testing::NonRegularTargets;
using quillmark::testing::ProtectedTargets;
using quillmark::testing::ScopedEnvironment;

class SaveTest : public ControllerTest {
  protected:
    SaveTest() {
        EXPECT_EQ(quillmark_save_shim_loaded(), 1);
        addGlyphs({makeGlyph("A", "A")});
    }

    // Saves the document to path with Save As; gives the alert's message, or "" when the save
    // succeeded.
    std::string saveTo(const fs::path& path) {
        const std::size_t before = dialogs.alertRequests().size();
        dialogs.queueSaveAnswer(platform::SavePanelResult{path.string(), -1});
        manager().saveProjectAs();
        queue.runPending();
        if (dialogs.alertRequests().size() == before) {
            return "";
        }
        return dialogs.alertRequests().back().message;
    }

    // The file holds the document saved above.
    static bool holdsTheProject(const fs::path& path) {
        try {
            return decodeProject(readFile(path.string())).glyphs.size() == 1;
        } catch (const std::exception&) {
            return false;
        }
    }
};

// The folder link on the way to the project is pointed elsewhere at the rename, with a file
// planted there under the temporary file's name: the project lands in the folder the save
// started in, or the save fails; it never reports success with the data elsewhere.
TEST_F(SaveTest, AFolderLinkSwappedDuringTheSaveCannotSendTheProjectElsewhere) {
    const fs::path real = folder() / "real", other = folder() / "other", link = folder() / "link";
    for (const bool unnamed : {true, false}) {
        for (const bool throughFileLink : {false, true}) {
            SCOPED_TRACE(std::string(unnamed ? "O_TMPFILE" : "named temporary file") +
                         (throughFileLink ? ", through a file link" : ", folder link in the path"));
            fs::remove_all(real);
            fs::remove_all(other);
            fs::remove(link);
            fs::create_directories(real);
            fs::create_directories(other);
            fs::create_directory_symlink(real, link);
            writeFile("real/Font.fontproj", "old contents");
            fs::path path = link / "Font.fontproj";
            if (throughFileLink) {
                fs::create_symlink("link/Font.fontproj", folder() / "Font.fontproj");
                path = folder() / "Font.fontproj";
            }
            std::optional<ScopedEnvironment> noTmpfile;
            if (!unnamed) {
                noTmpfile.emplace("QUILLMARK_SHIM_NO_TMPFILE", "1");
            }
            std::string message;
            {
                const ScopedEnvironment swapLink("QUILLMARK_SHIM_SWAP_LINK", link.string());
                const ScopedEnvironment swapTo("QUILLMARK_SHIM_SWAP_TO", other.string());
                message = saveTo(path);
            }
            ASSERT_TRUE(fs::is_symlink(link)) << "the shim swapped the link";
            EXPECT_EQ(fs::read_symlink(link), other);
            EXPECT_FALSE(fs::exists(other / "Font.fontproj")) << readFile(other / "Font.fontproj");
            if (message.empty()) {
                EXPECT_TRUE(holdsTheProject(real / "Font.fontproj"))
                    << "a success with the data elsewhere: "
                    << readFile((real / "Font.fontproj").string());
                EXPECT_EQ(entriesOf(real), std::vector<std::string>{"Font.fontproj"});
            } else {
                EXPECT_EQ(readFile((real / "Font.fontproj").string()), "old contents") << message;
            }
            fs::remove(folder() / "Font.fontproj");
        }
    }
}

// A named pipe, a socket and a character device (reached through a link) are refused with a
// clear error; they stay what they were, and nothing is created beside them.
TEST_F(SaveTest, TargetsThatAreNotRegularFilesAreRefusedAndLeftAlone) {
    NonRegularTargets targets;
    ASSERT_NO_FATAL_FAILURE(makeNonRegularTargets(folder(), "pipe.fontproj", "sock.fontproj",
                                                  "device.fontproj", targets));
    const fs::path& pipe = targets.pipe;
    const fs::path& socketPath = targets.socket;
    const fs::path& devices = targets.devices;
    const fs::path& device = targets.device;
    const fs::path& deviceLink = targets.deviceLink;

    const std::string folderText = folder().string();
    const std::string deviceFolder = fs::canonical(device.parent_path()).string();
    EXPECT_EQ(saveTo(pipe), "Could not save project: \"pipe.fontproj\" could not be saved in \"" +
                                folderText + "\": Is a named pipe, not a regular file");
    EXPECT_EQ(saveTo(socketPath),
              "Could not save project: \"sock.fontproj\" could not be saved in \"" + folderText +
                  "\": Is a socket, not a regular file");
    // Through the link, the device itself is named, in its own folder.
    EXPECT_EQ(saveTo(deviceLink), "Could not save project: \"" + device.filename().string() +
                                      "\" could not be saved in \"" + deviceFolder +
                                      "\": Is a character device, not a regular file");

    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_TRUE(fs::is_symlink(deviceLink));
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(entriesOf(folder()), (std::vector<std::string>{"device.fontproj", "devices",
                                                             "pipe.fontproj", "sock.fontproj"}));
    if (::geteuid() == 0) {
        EXPECT_EQ(entriesOf(devices), std::vector<std::string>{"null"});
    }
    EXPECT_FALSE(manager().currentProjectURL());
}

// A write-protected project, the user's own or another user's in a folder anyone may write, is
// refused to an ordinary user with the usual alert naming the file, by Save As and by Save, also
// through a link of another name in another folder; it stays as it was.
TEST_F(SaveTest, AWriteProtectedProjectIsRefusedToAnOrdinaryUser) {
    const fs::path source = folder() / "Source.fontproj";
    ASSERT_EQ(saveTo(source), "");
    const std::string project = readFile(source.string());
    fs::remove(source);
    ProtectedTargets targets;
    ASSERT_NO_FATAL_FAILURE(makeProtectedTargets(folder(), "Font.fontproj", project, targets));
    // The alert a save shows, or "saved".
    const auto outcome = [this](const std::function<void()>& save) {
        const std::size_t before = dialogs.alertRequests().size();
        save();
        queue.runPending();
        if (dialogs.alertRequests().size() == before) return std::string("saved");
        const platform::AlertRequest& shown = dialogs.alertRequests().back();
        return shown.title + ": " + shown.message;
    };
    fs::create_directories(folder() / "ww");
    for (const fs::path& target : {targets.own, targets.others}) {
        if (target.empty()) continue;  // another user's file needs root
        const fs::path link =
            folder() / "ww" / ("far-" + target.parent_path().filename().string() + ".fontproj");
        fs::create_symlink(fs::path("..") / target.parent_path().filename() / target.filename(),
                           link);
        // The alert names the file refused in its own folder: the link's target, not the link.
        const std::string alert =
            "Save Failed: Could not save project: \"Font.fontproj\" could "
            "not be saved in \"";
        for (const auto& [saved, folderShown] :
             {std::pair{target, target.parent_path()},
              std::pair{link, fs::canonical(target.parent_path())}}) {
            SCOPED_TRACE(saved);
            const std::string expected = alert + folderShown.string() + "\": Permission denied";
            EXPECT_EQ(asOrdinaryUser([&] { return outcome([&] { saveTo(saved); }); }), expected);
            EXPECT_EQ(asOrdinaryUser([&] {
                          manager().loadProject(saved.string());
                          return outcome([&] { manager().saveProject(); });
                      }),
                      expected);
        }
        expectUntouched(targets, target);
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// A save by another user who may write the folder (root here) keeps the project's owner,
// group and mode; root replaces a write-protected project too.
TEST_F(SaveTest, TheReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file another owner";
    }
    for (const mode_t mode : {0640, 0444}) {
        SCOPED_TRACE(mode);
        const std::string path = writeFile("Owned.fontproj", "old contents");
        ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(saveTo(path), "");
        EXPECT_TRUE(holdsTheProject(path));
        expectOwnerGroupAndMode(path, 4242, 4343, mode);
        fs::remove(path);
    }
}

// A process killed while it writes the temporary file leaves nothing behind: the temporary file
// has no name until it is complete.
TEST_F(SaveTest, AProcessKilledDuringTheSaveLeavesNoTemporaryFile) {
    const std::string path = writeFile("Killed.fontproj", "old contents");
    // The child must be this process's fork, with this test's folder (not a fresh run of it).
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            ::setenv("QUILLMARK_SHIM_KILL_AT_FSYNC", "1", 1);
            saveTo(path);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(entriesOf(folder()), std::vector<std::string>{"Killed.fontproj"});
    EXPECT_EQ(readFile(path), "old contents");
}

// Through a link into another folder, the error names the folder where writing failed, and a
// failed save leaves no temporary file in either folder.
TEST_F(SaveTest, AFailureNamesTheFolderWhereWritingFailed) {
    const fs::path links = folder() / "links", files = folder() / "files";
    fs::create_directories(links);
    fs::create_directories(files);
    writeFile("files/Font.fontproj", "old contents");
    fs::create_symlink("../files/Font.fontproj", links / "Font.fontproj");
    const std::string filesFolder = fs::canonical(files).string();
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "O_TMPFILE" : "named temporary file");
        std::optional<ScopedEnvironment> noTmpfile;
        if (!unnamed) {
            noTmpfile.emplace("QUILLMARK_SHIM_NO_TMPFILE", "1");
        }
        const ScopedEnvironment failFlush("QUILLMARK_SHIM_FAIL_FSYNC", std::to_string(EIO));
        EXPECT_EQ(saveTo(links / "Font.fontproj"),
                  "Could not save project: \"Font.fontproj\" could not be saved in \"" +
                      filesFolder + "\": Input/output error");
        EXPECT_EQ(readFile((files / "Font.fontproj").string()), "old contents");
        EXPECT_EQ(entriesOf(files), std::vector<std::string>{"Font.fontproj"});
        EXPECT_EQ(entriesOf(links), std::vector<std::string>{"Font.fontproj"});
    }

    // A link into a folder that does not exist: that folder is named, as the link leads to it.
    fs::create_symlink("../missing/New.fontproj", links / "New.fontproj");
    EXPECT_EQ(saveTo(links / "New.fontproj"),
              "Could not save project: \"New.fontproj\" could not be saved in \"" +
                  (links / "../missing").string() + "\": No such file or directory");
    EXPECT_FALSE(manager().currentProjectURL());
}

// A project of several megabytes whose last glyph holds a value JSON cannot hold: the encoding
// fails after its first pieces went into the temporary file. The alert names the value, the
// saved file keeps its contents and no temporary file is left.
TEST_F(SaveTest, AnEncodingThatFailsMidwayLeavesTheSavedFileAlone) {
    const fs::path path = folder() / "Big.fontproj";
    ASSERT_EQ(saveTo(path), "");
    const std::string saved = readFile(path.string());
    manager().editProject([](FontProject& p) {
        for (int i = 0; i < 3000; ++i) p.glyphs.push_back(makeGlyph("g" + std::to_string(i)));
        p.glyphs.back().storeMetrics({std::numeric_limits<double>::infinity(), 0, 0, 0, 1});
    });
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "O_TMPFILE" : "named temporary file");
        std::optional<ScopedEnvironment> noTmpfile;
        if (!unnamed) {
            noTmpfile.emplace("QUILLMARK_SHIM_NO_TMPFILE", "1");
        }
        EXPECT_EQ(saveTo(path),
                  "Could not save project: glyphs[3000].advanceWidth: Unable to encode the "
                  "number infinity in JSON.");
        EXPECT_EQ(readFile(path.string()), saved);
        EXPECT_EQ(entriesOf(folder()), std::vector<std::string>{"Big.fontproj"});
    }
    manager().editProject([](FontProject& p) { p.glyphs.back().storeMetrics({600, 0, 0, 0, 1}); });
    EXPECT_EQ(saveTo(path), "");
    EXPECT_GT(fs::file_size(path), 2u << 20)
        << "large enough that the encoding failed after pieces were written";
}

// A dangling link still works as before: it stays a link, and the file it names is created with
// the usual mode (0666 less the umask).
TEST_F(SaveTest, ADanglingLinkCreatesItsFileWithTheUsualMode) {
    const fs::path links = folder() / "links", files = folder() / "files";
    fs::create_directories(links);
    fs::create_directories(files);
    fs::create_symlink("../files/New.fontproj", links / "New.fontproj");
    const mode_t mask = ::umask(027);
    const std::string message = saveTo(links / "New.fontproj");
    ::umask(mask);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(fs::is_symlink(links / "New.fontproj"));
    EXPECT_TRUE(holdsTheProject(files / "New.fontproj"));
    struct stat info {};
    ASSERT_EQ(::stat((files / "New.fontproj").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(files), std::vector<std::string>{"New.fontproj"});
    EXPECT_EQ(manager().currentProjectURL(), (links / "New.fontproj").string());
}

}  // namespace
}  // namespace quillmark::core::testing
