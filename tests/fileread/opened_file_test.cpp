// Opening a file to read it: the regular-file rule (a pipe or a device refused at once, never
// waited on), the system's errors, and what counts as a change between the open and the end.
#include "fileread/opened_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>

#include "fileread/file_text.hpp"
#include "fileread/read_error.hpp"
#include "tests/fileread/scratch_folder.hpp"

namespace fileread::testing {
namespace {

using OpenedFileTest = ScratchFolder;

// The failure of opening `path` with `options`, or nullopt when it opens.
std::optional<ReadError> openFailure(const std::string& path, OpenOptions options) {
    // The OpenedFile is built and destroyed inside the try, so only opening is tried; a ReadError
    // becomes the result, and any other exception passes on to the test.
    try {
        OpenedFile file(path, options);
    } catch (const ReadError& error) {
        return error;
    }
    return std::nullopt;
}

TEST_F(OpenedFileTest, AskedForARegularFileItRefusesAPipeOrADeviceAtOnce) {
    const std::string fifo = (folder() / "Pipe.fontproj").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        // The open runs on a thread of its own so that an open blocked on the fifo shows up as a
        // timeout rather than a hung test.
        auto opened = std::async(std::launch::async,
                                 [&] { return openFailure(path, {.regularFileOnly = true}); });
        if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Waiting for a writer: give it one, so that the test ends.
            ::close(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
            FAIL() << "the open waited on the pipe";
        }
        const auto failure = opened.get();
        ASSERT_TRUE(failure);
        // The fifo and both character devices are all refused with the same failure and text.
        EXPECT_EQ(failure->failure(), ReadFailure::notRegularFile);
        EXPECT_STREQ(failure->what(), "it is not a regular file");
    }
    // A regular file, also through a link, opens.
    const std::string file = writeFile("File.fontproj", "{}");
    std::filesystem::create_symlink(file, folder() / "Link.fontproj");
    EXPECT_FALSE(openFailure(file, {.regularFileOnly = true}));
    EXPECT_FALSE(openFailure((folder() / "Link.fontproj").string(), {.regularFileOnly = true}));
    // Opened for reading, its reads never wait, with the rule or without.
    for (const bool regularOnly : {false, true}) {
        const OpenedFile opened(file, {.regularFileOnly = regularOnly});
        // O_NONBLOCK is set on the descriptor whether or not the regular-file rule was asked for.
        EXPECT_NE(::fcntl(opened.fd(), F_GETFL) & O_NONBLOCK, 0);
    }
}

TEST_F(OpenedFileTest, WithoutTheRuleAPipeIsReadWhole) {
    const std::string fifo = (folder() / "Pipe.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string text = sampleText(300000);
    // Opening a fifo for writing blocks until a reader opens it, so the writer needs its own
    // thread while readWholeFile opens the read end. 300000 bytes is more than a pipe's usual
    // buffer, so the read has to drain the pipe while writing goes on.
    auto writer = std::async(std::launch::async, [&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        std::size_t written = 0;
        while (fd >= 0 && written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    FileText read;
    readWholeFile(fifo, read);
    // Waits for the writer to finish and rethrows anything it threw; the read has already ended
    // when the writer closed its end.
    writer.get();
    EXPECT_EQ(read.text(), text);
}

TEST_F(OpenedFileTest, ErrorsKeepTheSystemsText) {
    const auto missing = openFailure((folder() / "Missing.json").string(), {});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->failure(), ReadFailure::open);
    EXPECT_EQ(missing->code(), ENOENT);
    EXPECT_STREQ(missing->what(), "No such file or directory");
    for (const bool regularOnly : {false, true}) {
        // A folder fails with the system's EISDIR text with or without the rule, not as
        // notRegularFile.
        const auto folderOpened = openFailure(folder().string(), {.regularFileOnly = regularOnly});
        ASSERT_TRUE(folderOpened);
        EXPECT_EQ(folderOpened->code(), EISDIR);
        EXPECT_STREQ(folderOpened->what(), "Is a directory");
    }
}

TEST_F(OpenedFileTest, AnyChangeOfTheFileBetweenItsOpenAndTheCheckIsFound) {
    const std::string text = sampleText(5000);
    const struct {
        const char* what;
        void (*change)(const std::string& path, const std::string& text);
    } cases[] = {
        {"rewritten at the same size",
         [](const std::string& path, const std::string& text) {
             // The temporary stream closes at the end of the statement, so the same-size text with
             // different bytes is on disk before the check.
             std::ofstream(path, std::ios::binary | std::ios::trunc) << sampleText(text.size(), 1);
         }},
        {"cut", [](const std::string& path, const std::string&) { ::truncate(path.c_str(), 10); }},
        {"made longer",
         [](const std::string& path, const std::string&) {
             std::ofstream(path, std::ios::binary | std::ios::app) << "more";
         }},
        {"given a new modification time",
         [](const std::string& path, const std::string&) {
             ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
         }},
        {"given a new mode (its change time)",
         [](const std::string& path, const std::string&) { ::chmod(path.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeFile("Changed.json", text);
        const OpenedFile file(path);
        // The check passes right after the open, so a failure below can come only from the change.
        ASSERT_NO_THROW(file.checkUnchanged());
        c.change(path, text);
        try {
            file.checkUnchanged();
            ADD_FAILURE() << "no change found";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.failure(), ReadFailure::changed);
            EXPECT_STREQ(error.what(), "the file changed while it was read");
        }
    }
}

}  // namespace
}  // namespace fileread::testing
