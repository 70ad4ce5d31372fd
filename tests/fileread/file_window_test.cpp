// Reading a file through a window: what is kept stays in view however far the reads go and
// however large it grows, the rest of a file joins a prefix, the memory kept for the next file
// has a bound, and a file that changes or fails while it is read is a failed read.
#include "fileread/file_window.hpp"

#include <algorithm>
#include <cerrno>
#include <set>

#include "fileread/read_error.hpp"
#include "tests/fileread/scratch_folder.hpp"

namespace fileread::testing {
namespace {

using FileWindowTest = ScratchFolder;

TEST_F(FileWindowTest, WhatIsKeptStaysInViewAsTheReadsGoOn) {
    const std::string text = sampleText(3 * FileWindow::defaultReadSize + 12345);
    const std::string path = writeFile("Window.json", text);
    const OpenedFile file(path);
    // How far behind the reads the reader keeps the text: a short part (many small glyphs), a
    // part that grows to the whole file (one glyph as large as the file).
    const struct {
        const char* what;
        std::size_t readSize;
        std::size_t behind;  // 0: everything from the start
    } cases[] = {
        {"a short part, small reads", 4096, 100},
        {"a short part, reads of a byte", 1, 3},
        {"everything, small reads", 65536, 0},
        {"everything, large reads", FileWindow::defaultReadSize, 0},
        {"a long part", 65536, 2 * FileWindow::defaultReadSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileWindow window(c.readSize);
        window.readFile(file);
        ASSERT_EQ(window.size(), text.size());
        std::size_t keepFrom = 0;
        for (;;) {
            const std::size_t end = keepFrom + window.from(keepFrom).size();
            if (c.behind > 0 && end > keepFrom + c.behind) keepFrom = end - c.behind;
            ASSERT_EQ(window.from(keepFrom),
                      std::string_view(text).substr(keepFrom, end - keepFrom));
            if (!window.readMore(keepFrom)) break;
        }
        EXPECT_FALSE(window.failed());
        EXPECT_EQ(keepFrom + window.from(keepFrom).size(), text.size());
        EXPECT_EQ(window.padded(keepFrom, text.size()), std::string_view(text).substr(keepFrom));
        if (c.readSize == 1) break;  // one byte at a time is slow: once is enough
    }
}

// A part kept that outgrows a read (one glyph as large as much of the file) gets memory for the
// rest of the file once: it moves once, rather than once for each doubling, and the short parts
// kept after it are read at the front of that memory rather than through all of it.
TEST_F(FileWindowTest, APartKeptLongerThanAReadMovesOnce) {
    const std::size_t readSize = 4096;
    const std::size_t longEnd = 40 * readSize;
    const std::string text = sampleText(2 * longEnd + 123);
    const std::string path = writeFile("Long.json", text);
    const OpenedFile file(path);
    FileWindow window(readSize);
    window.readFile(file);
    ASSERT_TRUE(window.readMore(0));
    std::size_t keepFrom = 10;
    std::set<const char*> places{window.from(keepFrom).data()};
    while (keepFrom + window.from(keepFrom).size() < longEnd && window.readMore(keepFrom)) {
        places.insert(window.from(keepFrom).data());
    }
    EXPECT_EQ(places.size(), 2u);
    EXPECT_EQ(window.heldMemory(), text.size() - keepFrom);
    const char* const front = window.from(keepFrom).data();
    do {
        const std::size_t end = keepFrom + window.from(keepFrom).size();
        keepFrom = std::max(keepFrom, end - 100);
        ASSERT_EQ(window.from(keepFrom), std::string_view(text).substr(keepFrom, end - keepFrom));
    } while (window.readMore(keepFrom));
    EXPECT_FALSE(window.failed());
    EXPECT_EQ(keepFrom + window.from(keepFrom).size(), text.size());
    EXPECT_EQ(window.heldMemory(), text.size() - 10);
    EXPECT_LT(window.from(keepFrom).data(), front + 3 * readSize);
}

TEST_F(FileWindowTest, TheRestOfAFileJoinsAPrefix) {
    const std::string text = sampleText(2 * 65536 + 777);
    const std::string path = writeFile("Rest.json", text);
    const OpenedFile file(path);
    const std::string shortPrefix = "{\"glyphs\" : [";
    const std::string longPrefix = sampleText(100000, 5);
    // The rest begins before anything is read, in the first read, far in, in the last read.
    for (const std::size_t offset :
         {std::size_t{0}, std::size_t{10}, std::size_t{70000}, text.size() - 5, text.size()}) {
        for (const std::string* prefix : {&shortPrefix, &longPrefix}) {
            SCOPED_TRACE(std::to_string(offset) + " after " + std::to_string(prefix->size()));
            FileWindow window(65536);
            window.readFile(file);
            window.show(0, offset);
            EXPECT_EQ(window.restAfter(*prefix, offset), *prefix + text.substr(offset));
            EXPECT_FALSE(window.failed());
            EXPECT_FALSE(window.readMore(0));
            // The same for bytes held in memory.
            window.showBytes(text, 0);
            EXPECT_EQ(window.restAfter(*prefix, offset), *prefix + text.substr(offset));
        }
    }
}

TEST_F(FileWindowTest, MemoryGrownFarPastAReadIsGivenBackForTheNextFile) {
    const std::size_t readSize = 4096;
    FileWindow window(readSize);
    const std::string small = writeFile("Small.json", sampleText(3 * readSize));
    const std::string large =
        writeFile("Large.json", sampleText((FileWindow::keptReads + 4) * readSize));
    for (const auto& [path, given] : {std::pair{small, false}, std::pair{large, true}}) {
        SCOPED_TRACE(path);
        const OpenedFile file(path);
        window.readFile(file);
        // All of it kept, as one glyph that never closes.
        while (window.readMore(0)) {
        }
        ASSERT_EQ(window.from(0).size(), window.size());
        const std::size_t held = window.heldMemory();
        window.forget();
        if (given) {
            EXPECT_GT(held, FileWindow::keptReads * readSize);
            EXPECT_EQ(window.heldMemory(), 0u);
        } else {
            EXPECT_EQ(window.heldMemory(), held);
            EXPECT_LE(held, FileWindow::keptReads * readSize);
        }
    }
}

TEST_F(FileWindowTest, AFileThatChangesOrFailsAsItIsReadFailsTheRead) {
    const std::string text = sampleText(5 * 65536);
    const struct {
        const char* what;
        void (*act)(const std::string& path, const std::string& text);
        ReadFailure failure;
        const char* reason;
    } cases[] = {
        {"cut",
         [](const std::string& path, const std::string&) {
             quillmark_read_shim_cut_file_after(path.c_str(), 100000, 150000);
         },
         ReadFailure::changed, "the file changed while it was read"},
        {"failing",
         [](const std::string& path, const std::string&) {
             quillmark_read_shim_fail_reads_after(path.c_str(), 100000, EIO);
         },
         ReadFailure::read, "Input/output error"},
    };
    for (const auto& c : cases) {
        for (const bool rest : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (rest ? ", the rest read at once" : ""));
            const std::string path = writeFile("Changing.json", text);
            const OpenedFile file(path);
            c.act(path, text);
            FileWindow window(65536);
            window.readFile(file);
            if (rest) {
                EXPECT_TRUE(window.restAfter("[", 0).empty());
            } else {
                while (window.readMore(0)) {
                }
            }
            quillmark_read_shim_stop();
            ASSERT_TRUE(window.failed());
            try {
                window.throwIfFailed();
                ADD_FAILURE() << "no error";
            } catch (const ReadError& error) {
                EXPECT_EQ(error.failure(), c.failure);
                EXPECT_STREQ(error.what(), c.reason);
            }
        }
    }
}

}  // namespace
}  // namespace fileread::testing
