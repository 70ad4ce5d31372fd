// Reading a file whole: the text and its padding, a file of /proc, a file that changes or fails
// while it is read, and one too large for memory, with nothing of the file held afterwards.
#include "fileread/file_text.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "fileread/padding.hpp"
#include "fileread/read_error.hpp"
#include "tests/fileread/scratch_folder.hpp"
#include "tests/support/held_files.hpp"

namespace fileread::testing {
namespace {

using FileTextTest = ScratchFolder;
using quillmark::testing::descriptorsOf;

// The failure of reading `path` whole into `into`, or nullopt when it reads.
std::optional<ReadError> readFailure(const std::string& path, FileText& into) {
    try {
        readWholeFile(path, into);
    } catch (const ReadError& error) {
        return error;
    }
    return std::nullopt;
}

TEST_F(FileTextTest, AFileReadsWholeFollowedByZeros) {
    FileText text;
    for (const std::size_t size : {0, 1, 4095, 300000, 20}) {
        SCOPED_TRACE(size);
        const std::string bytes = sampleText(size, static_cast<char>(size));
        readWholeFile(writeFile("Text.json", bytes), text);
        EXPECT_EQ(text.text(), bytes);
        EXPECT_EQ(std::string(text.data() + size, padding), std::string(padding, '\0'));
    }
    // The last, small text reused the memory of the largest.
    EXPECT_GE(text.heldMemory(), 300000u);
    text.forget(1000);
    EXPECT_EQ(text.heldMemory(), 0u);
}

// The read of a file that never ends, or has nothing to give yet, waits for nothing and ends at
// once: a file of /proc says it is empty, and the first byte it gives past that is a change; a
// pipe, even through a path of /proc, is refused where only a regular file is read.
TEST_F(FileTextTest, AFileThatNeverEndsFailsAtOnce) {
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    const std::string pipePath = "/proc/self/fd/" + std::to_string(pipe[0]);
    // Read as a stream, /proc/self/pagemap gives gigabytes without waiting, in pieces of eight
    // bytes ("Invalid argument" for fewer).
    const struct {
        std::string path;
        bool regularOnly;
        ReadFailure failure;
    } cases[] = {
        {"/proc/self/pagemap", true, ReadFailure::read},
        {"/proc/self/pagemap", false, ReadFailure::read},
        {"/proc/self/status", true, ReadFailure::changed},
        {"/proc/self/status", false, ReadFailure::changed},
        {pipePath, true, ReadFailure::notRegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + (c.regularOnly ? ", regular files only" : ""));
        const auto started = std::chrono::steady_clock::now();
        FileText text;
        try {
            readWholeFile(c.path, text, {.regularFileOnly = c.regularOnly});
            ADD_FAILURE() << "read " << text.size() << " bytes";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.failure(), c.failure) << error.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_LT(text.heldMemory(), 1000u);
    }
    ::close(pipe[0]);
    ::close(pipe[1]);
}

// /proc/kmsg, readable by root only, waits for the kernel's next message when read as a file
// that blocks; read as a regular file is here, it fails at once with the system's text when
// there is none (or as changed, at the first byte of one).
TEST_F(FileTextTest, TheKernelLogFailsAtOnce) {
    if (::geteuid() != 0) GTEST_SKIP() << "/proc/kmsg is readable by root only";
    for (const bool regularOnly : {false, true}) {
        SCOPED_TRACE(regularOnly ? "regular files only" : "any file");
        // On a thread of its own, left behind should the read wait.
        auto failure = std::make_shared<std::promise<std::optional<ReadError>>>();
        auto read = failure->get_future();
        std::thread([failure, regularOnly] {
            FileText text;
            try {
                readWholeFile("/proc/kmsg", text, {.regularFileOnly = regularOnly});
            } catch (const ReadError& error) {
                failure->set_value(error);
                return;
            }
            failure->set_value(std::nullopt);
        }).detach();
        ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "the read waits for the kernel's next message";
        const auto error = read.get();
        ASSERT_TRUE(error) << "the kernel log was read";
        if (error->failure() == ReadFailure::open) {
            GTEST_SKIP() << "/proc/kmsg cannot be opened here: " << error->what();
        }
        if (error->failure() == ReadFailure::read) {
            EXPECT_EQ(error->code(), EAGAIN);
            EXPECT_STREQ(error->what(), "Resource temporarily unavailable");
        } else {
            EXPECT_EQ(error->failure(), ReadFailure::changed);
        }
    }
}

TEST_F(FileTextTest, AFileThatChangesOrFailsWhileItIsReadIsAnError) {
    const std::string bytes = sampleText(200000);
    const struct {
        const char* what;
        std::string text;
        void (*act)(const std::string& path, const std::string& text);
        ReadFailure failure;
        const char* reason;
    } cases[] = {
        {"cut halfway", bytes,
         [](const std::string& path, const std::string& text) {
             quillmark_read_shim_cut_file_after(path.c_str(), 1000,
                                                static_cast<long long>(text.size() / 2));
         },
         ReadFailure::changed, "the file changed while it was read"},
        {"made longer", bytes,
         [](const std::string& path, const std::string& text) {
             quillmark_read_shim_cut_file_after(path.c_str(), 1000,
                                                static_cast<long long>(text.size() + 10));
         },
         ReadFailure::changed, "the file changed while it was read"},
        {"rewritten at the same size", bytes,
         [](const std::string& path, const std::string& text) {
             const std::string other = sampleText(text.size(), 3);
             quillmark_read_shim_rewrite_file_after(path.c_str(), 1000, other.data(), other.size());
         },
         ReadFailure::changed, "the file changed while it was read"},
        {"empty, and written as it is read", "",
         [](const std::string& path, const std::string&) {
             quillmark_read_shim_rewrite_file_after(path.c_str(), 0, "{\"a\" : 1}", 9);
         },
         ReadFailure::changed, "the file changed while it was read"},
        {"failing", bytes,
         [](const std::string& path, const std::string&) {
             quillmark_read_shim_fail_reads_after(path.c_str(), 1000, EIO);
         },
         ReadFailure::read, "Input/output error"},
    };
    FileText text;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeFile("Changing.json", c.text);
        c.act(path, c.text);
        const auto failure = readFailure(path, text);
        quillmark_read_shim_stop();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->failure(), c.failure);
        EXPECT_STREQ(failure->what(), c.reason);
        EXPECT_EQ(text.size(), 0u);
        EXPECT_EQ(descriptorsOf(path), 0);
    }
}

TEST_F(FileTextTest, AFileLargerThanMemoryIsTooLargeToOpen) {
    const std::string path = writeFile("Huge.json", "");
    ASSERT_EQ(::truncate(path.c_str(), 1'100'000'000'000LL), 0);
    FileText text;
    const auto failure = readFailure(path, text);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->failure(), ReadFailure::tooLarge);
    EXPECT_EQ(failure->size(), 1'100'000'000'000u);
    EXPECT_STREQ(failure->what(), "it is too large to open (1.1 TB)");
    EXPECT_EQ(descriptorsOf(path), 0);
}

// Released pages leave memory at once; the text around them stays.
TEST_F(FileTextTest, ReleasedPagesAreGivenBack) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string bytes = sampleText(64 * page);
    FileText text;
    readWholeFile(writeFile("Text.json", bytes), text);
    const auto resident = [&](std::size_t from, std::size_t to) {
        const auto start = reinterpret_cast<std::uintptr_t>(text.data()) + from;
        const std::uintptr_t first = (start + page - 1) / page * page;
        const std::size_t pages = (to - from) / page - 1;
        std::vector<unsigned char> in(pages);
        EXPECT_EQ(::mincore(reinterpret_cast<void*>(first), pages * page, in.data()), 0);
        return std::count_if(in.begin(), in.end(), [](unsigned char p) { return p & 1; });
    };
    EXPECT_EQ(resident(8 * page, 56 * page), 47);
    text.release(text.data() + 8 * page, text.data() + 56 * page);
    EXPECT_EQ(resident(8 * page, 56 * page), 0);
    EXPECT_EQ(text.text().substr(0, 8 * page), bytes.substr(0, 8 * page));
    EXPECT_EQ(text.text().substr(57 * page), bytes.substr(57 * page));
    // Outside the text: nothing.
    text.release(text.data() - page, text.data() + 4 * page);
    EXPECT_EQ(text.text().substr(0, 8 * page), bytes.substr(0, 8 * page));
}

}  // namespace
}  // namespace fileread::testing
