// The atomic save given its contents piece by piece: the pieces land in order and the producer
// runs once, whichever temporary file the system allows; a producer or a write that fails midway
// leaves the target as it was and no temporary file; a file the process may not write is refused
// before anything is made, unless the process is root. The save shim (tests/support/save_shim.c)
// is linked in and stands in for a file system without O_TMPFILE and a system without /proc.
#include "filesave/replace_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "tests/support/save_test_support.hpp"

extern "C" int quillmark_save_shim_loaded();

namespace filesave {
namespace {

namespace fs = std::filesystem;
using quillmark::testing::asOrdinaryUser;
using quillmark::testing::entriesOf;
using quillmark::testing::expectOwnerGroupAndMode;
using quillmark::testing::expectUntouched;
using quillmark::testing::makeProtectedTargets;
using quillmark::testing::ordinaryGroup;
using quillmark::testing::ordinaryUser;
using quillmark::testing::ProtectedTargets;
using quillmark::testing::ScopedEnvironment;

// The temporary files a save may use, and the shim setting that leaves it only that one.
struct TemporaryKind {
    const char* name;
    const char* shimVariable;  // none for O_TMPFILE
    bool namedWhileWritten;
};
constexpr TemporaryKind temporaryKinds[] = {
    {"O_TMPFILE", nullptr, false},
    {"no O_TMPFILE", "QUILLMARK_SHIM_NO_TMPFILE", true},
    {"no /proc to link it in with", "QUILLMARK_SHIM_NO_PROC", true},
};

constexpr SaveOptions options{.temporaryPrefix = ".test-"};

class ReplaceFileTest : public ::testing::Test {
  protected:
    ReplaceFileTest() {
        EXPECT_EQ(quillmark_save_shim_loaded(), 1);
        std::string pattern = (fs::temp_directory_path() / "filesave-test-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    ~ReplaceFileTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path folder_;
};

TEST_F(ReplaceFileTest, ThePiecesLandInOrderAndTheProducerRunsOnce) {
    const fs::path target = folder_ / "Font.fontproj";
    const std::string large(3 << 20, 'x');
    for (const TemporaryKind& kind : temporaryKinds) {
        SCOPED_TRACE(kind.name);
        std::optional<ScopedEnvironment> shim;
        if (kind.shimVariable != nullptr) shim.emplace(kind.shimVariable, "1");
        write(target, "old contents");
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        int runs = 0;
        std::vector<std::string> entriesWhileWritten;
        replaceFile(
            target.string(),
            [&](ContentSink& sink) {
                ++runs;
                sink.write("first ");
                sink.write("");
                sink.write(large);
                entriesWhileWritten = entriesOf(folder_);
                sink.write(" last");
            },
            options);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(read(target), "first " + large + " last");
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(entriesOf(folder_), std::vector<std::string>{"Font.fontproj"});
        // An unnamed file has no name to leave behind until it is complete.
        ASSERT_EQ(entriesWhileWritten.size(), kind.namedWhileWritten ? 2u : 1u);
        if (kind.namedWhileWritten) {
            EXPECT_EQ(entriesWhileWritten[0].rfind(".test-", 0), 0u) << entriesWhileWritten[0];
        }
    }
}

// What the producer throws ends the save unchanged, after some pieces went into the temporary
// file: an existing target keeps its contents, a new one is not created.
TEST_F(ReplaceFileTest, AProducerThatThrowsLeavesTheTargetAndNoTemporaryFile) {
    struct ProducerFailure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    const fs::path target = folder_ / "Font.fontproj";
    for (const TemporaryKind& kind : temporaryKinds) {
        for (const bool exists : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (exists ? ", existing target" : ", new target"));
            std::optional<ScopedEnvironment> shim;
            if (kind.shimVariable != nullptr) shim.emplace(kind.shimVariable, "1");
            fs::remove(target);
            if (exists) write(target, "old contents");
            try {
                replaceFile(
                    target.string(),
                    [](ContentSink& sink) {
                        sink.write(std::string(2 << 20, 'x'));
                        throw ProducerFailure("glyphs[7].scale: Unable to encode");
                    },
                    options);
                ADD_FAILURE() << "the save succeeded";
            } catch (const ProducerFailure& error) {
                EXPECT_STREQ(error.what(), "glyphs[7].scale: Unable to encode");
            }
            EXPECT_EQ(entriesOf(folder_), exists ? std::vector<std::string>{"Font.fontproj"}
                                                 : std::vector<std::string>{});
            if (exists) {
                EXPECT_EQ(read(target), "old contents");
            }
        }
    }
}

// A file size limit makes a write fail with EFBIG midway; the save fails at the write step,
// also when the producer swallows the error and carries on.
TEST_F(ReplaceFileTest, AWriteThatFailsMidwayFailsTheSave) {
    struct FileSizeLimit {
        explicit FileSizeLimit(rlim_t bytes) {
            ::getrlimit(RLIMIT_FSIZE, &before);
            rlimit limited = before;
            limited.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &limited);
            signalBefore = std::signal(SIGXFSZ, SIG_IGN);
        }
        ~FileSizeLimit() {
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, signalBefore);
        }
        rlimit before{};
        void (*signalBefore)(int) = nullptr;
    };
    const fs::path target = folder_ / "Font.fontproj";
    const std::string piece(512 << 10, 'x');
    for (const TemporaryKind& kind : temporaryKinds) {
        for (const bool swallows : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (swallows ? ", producer swallows" : ""));
            std::optional<ScopedEnvironment> shim;
            if (kind.shimVariable != nullptr) shim.emplace(kind.shimVariable, "1");
            write(target, "old contents");
            int failedWrites = 0;
            try {
                const FileSizeLimit limit(1 << 20);
                replaceFile(
                    target.string(),
                    [&](ContentSink& sink) {
                        for (int i = 0; i < 4; ++i) {
                            try {
                                sink.write(piece);
                            } catch (const SaveError&) {
                                ++failedWrites;
                                if (!swallows) throw;
                            }
                        }
                    },
                    options);
                ADD_FAILURE() << "the save succeeded";
            } catch (const SaveError& error) {
                EXPECT_EQ(error.step(), SaveStep::write);
                EXPECT_EQ(error.code(), EFBIG);
                EXPECT_EQ(error.reason(), std::strerror(EFBIG));
                EXPECT_EQ(error.folder(), folder_.string());
            }
            EXPECT_EQ(failedWrites, swallows ? 2 : 1);
            EXPECT_EQ(read(target), "old contents");
            EXPECT_EQ(entriesOf(folder_), std::vector<std::string>{"Font.fontproj"});
        }
    }
}

// A save that cannot start fails before anything is produced.
TEST_F(ReplaceFileTest, ASaveThatCannotStartNeverRunsTheProducer) {
    fs::create_directories(folder_ / "Folder.fontproj");
    const struct {
        fs::path target;
        SaveStep step;
    } cases[] = {
        {folder_ / "Folder.fontproj", SaveStep::refuseTarget},
        {folder_ / "missing" / "Font.fontproj", SaveStep::openFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        int runs = 0;
        try {
            replaceFile(
                c.target.string(), [&](ContentSink&) { ++runs; }, options);
            ADD_FAILURE() << "the save succeeded";
        } catch (const SaveError& error) {
            EXPECT_EQ(error.step(), c.step);
        }
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(entriesOf(folder_), std::vector<std::string>{"Folder.fontproj"});
}

// How a save over target went for an ordinary user.
std::string saveAsOrdinaryUser(const fs::path& target) {
    return asOrdinaryUser([&] {
        int runs = 0;
        try {
            replaceFile(
                target.string(),
                [&](ContentSink& sink) {
                    ++runs;
                    sink.write("new contents");
                },
                options);
            return std::string("saved");
        } catch (const SaveError& error) {
            return std::string(error.step() == SaveStep::refuseTarget ? "refused: " : "failed: ") +
                   error.reason() + " (" + error.file() + ")" +
                   (runs != 0 ? ", after the producer ran" : "");
        }
    });
}

// A write-protected file, the user's own or another user's in a folder anyone may write, is
// refused to an ordinary user before anything is made, also at the end of a link; the error
// names the file.
TEST_F(ReplaceFileTest, AFileTheProcessMayNotWriteIsRefusedAndLeftAlone) {
    ProtectedTargets targets;
    ASSERT_NO_FATAL_FAILURE(
        makeProtectedTargets(folder_, "Font.fontproj", "old contents", targets));
    fs::create_symlink("own/Font.fontproj", folder_ / "Link.fontproj");
    const std::string denied = std::strerror(EACCES);
    EXPECT_EQ(saveAsOrdinaryUser(targets.own),
              "refused: " + denied + " (" + targets.own.string() + ")");
    EXPECT_EQ(saveAsOrdinaryUser(folder_ / "Link.fontproj"),
              "refused: " + denied + " (" + fs::canonical(targets.own).string() + ")");
    if (!targets.others.empty()) {
        EXPECT_EQ(saveAsOrdinaryUser(targets.others),
                  "refused: " + denied + " (" + targets.others.string() + ")");
        expectUntouched(targets, targets.others);
    }
    expectUntouched(targets, targets.own);
    EXPECT_TRUE(fs::is_symlink(folder_ / "Link.fontproj"));
}

// Root may write any file, so it replaces a write-protected one, which keeps its mode and owner.
TEST_F(ReplaceFileTest, RootReplacesAWriteProtectedFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    ProtectedTargets targets;
    ASSERT_NO_FATAL_FAILURE(
        makeProtectedTargets(folder_, "Font.fontproj", "old contents", targets));
    for (const fs::path& target : {targets.own, targets.others}) {
        SCOPED_TRACE(target);
        replaceFile(target.string(), "new contents", options);
        EXPECT_EQ(read(target), "new contents");
        if (target == targets.own) {
            expectOwnerGroupAndMode(target, ordinaryUser, ordinaryGroup, 0444);
        } else {
            expectOwnerGroupAndMode(target, 4242, 4343, 0444);
        }
        EXPECT_EQ(entriesOf(target.parent_path()), std::vector<std::string>{"Font.fontproj"});
    }
}

}  // namespace
}  // namespace filesave
