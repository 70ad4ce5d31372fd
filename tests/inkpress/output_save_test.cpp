// End-to-end tests of inkpress's save where the file system works against it: a folder link
// swapped during the save, targets that are not regular files, write-protected fonts, another
// owner, a save that fails or is killed, a link into another folder. The save shim
// (tests/support/save_shim.c) is preloaded into the inkpress child and acts as the environment
// tells it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "tests/inkpress/inkpress_run.hpp"
#include "tests/support/save_test_support.hpp"

namespace inkpress::testing {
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

// Runs inkpress on the basic fixture with the save shim preloaded and the given shim settings.
RunResult runWithShim(const fs::path& output,
                      const std::vector<std::pair<const char*, std::string>>& settings = {}) {
    std::vector<std::unique_ptr<ScopedEnvironment>> set;
    set.push_back(std::make_unique<ScopedEnvironment>("LD_PRELOAD", SAVE_SHIM_LIBRARY));
    for (const auto& [name, value] : settings) {
        set.push_back(std::make_unique<ScopedEnvironment>(name, value));
    }
    return runInkpress({fixture("basic.json").string(), output.string()});
}

// The folder link on the way to the output is pointed elsewhere at the rename, with a file
// planted there under the temporary file's name: the font lands in the folder the save started
// in, or the run fails; it never reports success with the font elsewhere.
TEST(OutputSave, AFolderLinkSwappedDuringTheSaveCannotSendTheFontElsewhere) {
    const fs::path dir = scratchDir();
    const fs::path real = dir / "real", other = dir / "other", link = dir / "link";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "O_TMPFILE" : "named temporary file");
        fs::remove_all(real);
        fs::remove_all(other);
        fs::remove(link);
        fs::create_directories(real);
        fs::create_directories(other);
        fs::create_directory_symlink(real, link);
        writeFile(real / "font.ttf", "previous font");
        std::vector<std::pair<const char*, std::string>> settings = {
            {"QUILLMARK_SHIM_SWAP_LINK", link.string()},
            {"QUILLMARK_SHIM_SWAP_TO", other.string()}};
        if (!unnamed) settings.emplace_back("QUILLMARK_SHIM_NO_TMPFILE", "1");
        const RunResult run = runWithShim(link / "font.ttf", settings);
        ASSERT_EQ(fs::read_symlink(link), other) << "the shim swapped the link\n" << run.err;
        EXPECT_FALSE(fs::exists(other / "font.ttf")) << readFile(other / "font.ttf");
        if (run.status == 0) {
            std::string messages;
            EXPECT_TRUE(otsAccepts(real / "font.ttf", &messages))
                << "a success with the font elsewhere: " << readFile(real / "font.ttf") << messages;
            EXPECT_EQ(entriesOf(real), std::vector<std::string>{"font.ttf"});
        } else {
            EXPECT_EQ(readFile(real / "font.ttf"), "previous font") << run.err;
        }
    }
    fs::remove_all(dir);
}

// A named pipe, a socket and a character device (reached through a link) are refused with a
// clear error, exit 1; they stay what they were, and nothing is created beside them.
TEST(OutputSave, TargetsThatAreNotRegularFilesAreRefusedAndLeftAlone) {
    const fs::path dir = scratchDir();
    NonRegularTargets targets;
    ASSERT_NO_FATAL_FAILURE(
        makeNonRegularTargets(dir, "pipe.ttf", "sock.otf", "device.woff", targets));
    const fs::path& pipe = targets.pipe;
    const fs::path& socketPath = targets.socket;
    const fs::path& devices = targets.devices;
    const fs::path& device = targets.device;
    const fs::path& deviceLink = targets.deviceLink;

    struct Case {
        fs::path output;
        std::string error;
    };
    const fs::path deviceFile = fs::canonical(device.parent_path()) / device.filename();
    for (const Case& c : {Case{pipe, "could not replace " + pipe.string() +
                                         ": Is a named pipe, not a regular file"},
                          Case{socketPath, "could not replace " + socketPath.string() +
                                               ": Is a socket, not a regular file"},
                          Case{deviceLink, "could not replace " + deviceFile.string() +
                                               ": Is a character device, not a regular file"}}) {
        SCOPED_TRACE(c.output);
        const RunResult run = runInkpress({fixture("basic.json").string(), c.output.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("SaveError: " + c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("Font generated successfully"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_TRUE(fs::is_symlink(deviceLink));
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(entriesOf(dir),
              (std::vector<std::string>{"device.woff", "devices", "pipe.ttf", "sock.otf"}));
    if (::geteuid() == 0) {
        EXPECT_EQ(entriesOf(devices), std::vector<std::string>{"null"});
    }
    fs::remove_all(dir);
}

// A write-protected font, the user's own or another user's in a folder anyone may write, is
// refused to an ordinary user: exit 1 with the save error naming the file (through a link of
// another name in another folder, the link's target in its own folder), the font as it was.
TEST(OutputSave, AWriteProtectedFontIsRefusedToAnOrdinaryUser) {
    const fs::path dir = scratchDir();
    ProtectedTargets targets;
    ASSERT_NO_FATAL_FAILURE(makeProtectedTargets(dir, "font.ttf", "previous font", targets));
    fs::create_directories(dir / "ww");
    for (const fs::path& font : {targets.own, targets.others}) {
        if (font.empty()) continue;  // another user's file needs root
        const fs::path link =
            dir / "ww" / ("far-" + font.parent_path().filename().string() + ".ttf");
        fs::create_symlink(fs::path("..") / font.parent_path().filename() / font.filename(), link);
        for (const auto& [output, named] :
             {std::pair{font, font}, std::pair{link, fs::canonical(font)}}) {
            SCOPED_TRACE(output);
            const std::string outcome = asOrdinaryUser([&] {
                const RunResult run =
                    runInkpress({fixture("basic.json").string(), output.string()});
                return std::to_string(run.status) + "\n" + run.out + run.err;
            });
            EXPECT_EQ(outcome.rfind("1\n", 0), 0u) << outcome;
            EXPECT_NE(outcome.find("SaveError: could not replace " + named.string() +
                                   ": Permission denied"),
                      std::string::npos)
                << outcome;
            EXPECT_EQ(outcome.find("Font generated successfully"), std::string::npos) << outcome;
        }
        expectUntouched(targets, font);
        EXPECT_TRUE(fs::is_symlink(link));
    }
    fs::remove_all(dir);
}

// A font replaced by another user who may write the folder (root here) keeps its owner, group
// and mode; root replaces a write-protected font too.
TEST(OutputSave, TheReplacedFontKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file another owner";
    const fs::path dir = scratchDir();
    const fs::path font = dir / "owned.otf";
    for (const mode_t mode : {0640, 0444}) {
        SCOPED_TRACE(mode);
        writeFile(font, "previous font");
        ASSERT_EQ(::chown(font.c_str(), 4242, 4343), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(font.c_str(), mode), 0);
        const RunResult run = runInkpress({fixture("basic.json").string(), font.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(otsAccepts(font));
        expectOwnerGroupAndMode(font, 4242, 4343, mode);
        fs::remove(font);
    }
    fs::remove_all(dir);
}

// inkpress killed while it writes the font leaves nothing behind: the temporary file has no name
// until it is complete.
TEST(OutputSave, AKilledRunLeavesNoTemporaryFile) {
    const fs::path dir = scratchDir();
    writeFile(dir / "font.woff2", "previous font");
    const RunResult run = runWithShim(dir / "font.woff2", {{"QUILLMARK_SHIM_KILL_AT_FSYNC", "1"}});
    EXPECT_EQ(run.status, -1) << "killed by the shim\n" << run.err;
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"font.woff2"});
    EXPECT_EQ(readFile(dir / "font.woff2"), "previous font");
    fs::remove_all(dir);
}

// Through a link into another folder, the error names the file where writing failed, and a
// failed save leaves no temporary file in either folder.
TEST(OutputSave, AFailureNamesTheFileWhereWritingFailed) {
    const fs::path dir = scratchDir();
    const fs::path links = dir / "links", fonts = dir / "fonts";
    fs::create_directories(links);
    fs::create_directories(fonts);
    writeFile(fonts / "font.ttf", "previous font");
    fs::create_symlink("../fonts/font.ttf", links / "font.ttf");
    const fs::path target = fs::canonical(fonts) / "font.ttf";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "O_TMPFILE" : "named temporary file");
        std::vector<std::pair<const char*, std::string>> settings = {
            {"QUILLMARK_SHIM_FAIL_FSYNC", std::to_string(EIO)}};
        if (!unnamed) settings.emplace_back("QUILLMARK_SHIM_NO_TMPFILE", "1");
        const RunResult run = runWithShim(links / "font.ttf", settings);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(
            run.err.find("SaveError: could not flush " + target.string() + ": Input/output error"),
            std::string::npos)
            << run.err;
        EXPECT_EQ(readFile(fonts / "font.ttf"), "previous font");
        EXPECT_EQ(entriesOf(fonts), std::vector<std::string>{"font.ttf"});
        EXPECT_EQ(entriesOf(links), std::vector<std::string>{"font.ttf"});
    }

    // A link into a folder that does not exist: that folder is named, as the link leads to it.
    fs::create_symlink("../missing/new.otf", links / "new.otf");
    const RunResult run =
        runInkpress({fixture("basic.json").string(), (links / "new.otf").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("SaveError: could not create a file beside " +
                           (links / "../missing/new.otf").string() + ": No such file or directory"),
              std::string::npos)
        << run.err;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace inkpress::testing
