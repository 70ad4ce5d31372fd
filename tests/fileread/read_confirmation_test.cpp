// Where a file's times may not show a rewrite (a clock of whole seconds, or of a coarse tick),
// a read is confirmed by a second one: when that is, and that a same-size rewrite which leaves
// the times as they were is found, whether the whole text or a window read it, and whether it
// comes during the first read or the second.
#include "fileread/read_confirmation.hpp"

#include <sys/stat.h>

#include "fileread/file_text.hpp"
#include "fileread/file_window.hpp"
#include "fileread/read_error.hpp"
#include "tests/fileread/scratch_folder.hpp"

namespace fileread::testing {
namespace {

using ReadConfirmationTest = ScratchFolder;

constexpr long millisecond = 1'000'000;

timespec at(long seconds, long nanoseconds = 0) {
    return {1'700'000'000 + seconds, nanoseconds};
}

TEST(TimesMayHideARewrite, UnlessBothTimesAreTwoSecondsAndATickBeforeTheFirstLook) {
    const timespec now = at(100, 500 * millisecond);
    const timespec tick{0, 4 * millisecond};
    const struct {
        const char* what;
        timespec modified;
        timespec changed;
        bool mayHide;
    } cases[] = {
        {"both a minute before", at(40, 500 * millisecond), at(40), false},
        {"just over two seconds and a tick before", at(98, 495 * millisecond),
         at(98, 495 * millisecond), false},
        {"two seconds and a tick before", at(98, 496 * millisecond), at(90), true},
        {"a second before", at(99, 500 * millisecond), at(90), true},
        {"in the same second", at(100), at(100), true},
        {"later than the look (another machine's clock)", at(103), at(103), true},
        {"modified long before, its times set back a moment ago", at(40), at(99), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat look {};
        look.st_mtim = c.modified;
        look.st_ctim = c.changed;
        EXPECT_EQ(timesMayHideARewrite(look, now, tick), c.mayHide);
    }
    // The tick is the kernel's coarse clock's, some milliseconds at most.
    EXPECT_LT(fileStampTick().tv_sec, 1);
}

TEST_F(ReadConfirmationTest, OnlyAFileWrittenJustNowWithBytesIsConfirmed) {
    const std::string fresh = (folder() / "Fresh.json").string();
    std::ofstream(fresh) << sampleText(5000);
    const std::string empty = (folder() / "Empty.json").string();
    std::ofstream{empty};
    EXPECT_TRUE(ReadConfirmation(OpenedFile(fresh)).needed());
    EXPECT_FALSE(ReadConfirmation(OpenedFile(empty)).needed());
    // The same file, as its first look would see it three seconds on.
    ASSERT_TRUE(quillmark_read_shim_keep_times(fresh.c_str(), 3));
    EXPECT_FALSE(ReadConfirmation(OpenedFile(fresh)).needed());
    // A file saved earlier whose times were set back just now: its change time is new.
    EXPECT_TRUE(ReadConfirmation(OpenedFile(writeFile("SetBack.json", "{}"))).needed());
}

// Reads `path` whole, or through a window (a whole read of small pieces, confirmed), as an open
// does; the error it ends with, or nullopt.
std::optional<ReadError> readFailure(const std::string& path, bool window, std::string& read) {
    try {
        const OpenedFile file(path);
        if (!window) {
            FileText text;
            text.read(file);
            read = text.text();
            return std::nullopt;
        }
        ReadConfirmation confirmation(file);
        FileWindow reader(4096);
        reader.readFile(file, &confirmation);
        read = reader.restAfter("", 0);
        reader.throwIfFailed();
        reader.forget();
        file.checkUnchanged();
        confirmation.confirm();
    } catch (const ReadError& error) {
        return error;
    }
    return std::nullopt;
}

TEST_F(ReadConfirmationTest, ASameSizeRewriteThatLeavesTheTimesIsFoundByASecondRead) {
    const std::string first = sampleText(200000);
    const std::string second = sampleText(first.size(), 4);
    const struct {
        const char* what;
        long long after;  // bytes read before the rewrite, over both reads
    } cases[] = {
        {"rewritten as the first read begins", 1000},
        {"rewritten as the first read ends", static_cast<long long>(first.size()) - 10},
        {"rewritten during the second read", static_cast<long long>(first.size()) + 1000},
    };
    for (const bool window : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (window ? ", through a window" : ", whole"));
            const std::string path = (folder() / "Fresh.json").string();
            std::ofstream(path, std::ios::binary | std::ios::trunc) << first;
            ASSERT_TRUE(quillmark_read_shim_keep_times(path.c_str(), 0));
            quillmark_read_shim_rewrite_file_after(path.c_str(), c.after, second.data(),
                                                   second.size());
            std::string read;
            const auto failure = readFailure(path, window, read);
            quillmark_read_shim_stop();
            std::ifstream in(path, std::ios::binary);
            ASSERT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), second)
                << "the shim did not rewrite the file";
            ASSERT_TRUE(failure) << "read "
                                 << (read == first    ? "the first version"
                                     : read == second ? "the second version"
                                                      : "a mix of both");
            EXPECT_EQ(failure->failure(), ReadFailure::changed);
            EXPECT_STREQ(failure->what(), "the file changed while it was read");
        }
        // Unchanged, the second read agrees.
        SCOPED_TRACE(window ? "unchanged, through a window" : "unchanged, whole");
        const std::string path = (folder() / "Unchanged.json").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << first;
        std::string read;
        EXPECT_FALSE(readFailure(path, window, read));
        EXPECT_EQ(read, first);
    }
}

}  // namespace
}  // namespace fileread::testing
