/*
 * Tests readAll, which fills a string with everything that can be read from a file descriptor and
 * returns an errno value, with 0 meaning success. Each file is made with tmpfile and handed over
 * as a duplicated descriptor rewound to the start, so readAll works on a plain descriptor after
 * the stdio stream has been closed.
 */
#include "Quillmark/platform/read_all.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using quillmark::platform::readAll;

namespace {

// `size` bytes of a repeating pattern, so that a misplaced piece shows.
std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
}

// Reads a temporary file holding `contents` into `bytes`.
int readFile(const std::string& contents, std::string& bytes, std::size_t spare) {
    std::FILE* file = std::tmpfile();
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fflush(file);
    // The duplicate stays open after fclose closes the stream's own descriptor.
    const int fd = ::dup(::fileno(file));
    std::fclose(file);
    ::lseek(fd, 0, SEEK_SET);
    // spare is the free capacity that readAll must leave beyond the end of the data.
    const int error = readAll(fd, bytes, spare);
    ::close(fd);
    return error;
}

}  // namespace

TEST(ReadAll, ReadsEveryByteWhateverTheStringHeldBefore) {
    const std::string small = pattern(100), large = pattern(300'000);  // several read chunks
    struct Case {
        const char* what;
        std::string before;
        const std::string& contents;
    };
    const Case cases[] = {
        {"empty string, large file", "", large},
        {"longer old contents", pattern(400'000) + "tail", large},
        {"shorter old contents", pattern(1000), large},
        {"old contents, small file", pattern(5000), small},
        {"empty file", "old", std::string()},
    };
    for (const auto& c : cases) {
        std::string bytes = c.before;
        ASSERT_EQ(readFile(c.contents, bytes, 64), 0) << c.what;
        EXPECT_EQ(bytes, c.contents) << c.what;
        // Whatever capacity the string had before, at least the requested 64 bytes must remain
        // free after the contents.
        EXPECT_GE(bytes.capacity() - bytes.size(), 64u) << c.what;
    }
}

TEST(ReadAll, AFailedReadReportsItsErrorAndLeavesNoBytes) {
    std::string bytes = "old";
    // Reading a directory fails with EISDIR, and the old contents must be cleared rather than left
    // in place.
    const int fd = ::open("/", O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(readAll(fd, bytes), EISDIR);
    EXPECT_TRUE(bytes.empty());
    ::close(fd);
}
