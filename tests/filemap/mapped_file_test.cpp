/*
 * Tests MappedFile, which maps a file's bytes followed by at least the requested amount of zero
 * padding up to a page boundary, declines anything that is not a regular file with bytes, reads as
 * zeros when the file is cut beneath it, and reports that through changed(). The fixture makes a
 * temporary folder per test, writes files in place, and keeps each descriptor it opens in open_ so
 * TearDown can close them. readAll touches every byte, padding included. The last test counts
 * descriptors and mappings of a path with the held_files helpers once the test's own descriptors
 * are closed.
 */
#include "filemap/mapped_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/held_files.hpp"

namespace filemap {
namespace {

namespace fs = std::filesystem;

// The file sizes below are chosen around this page size.
const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

class MappedFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "filemap-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why pattern is a mutable string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        for (const int fd : open_) ::close(fd);
        fs::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Writes `bytes` to the named file in place (same file, no rename) and opens it for reading.
    int write(const std::string& name, const std::string& bytes) {
        const int out = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // These are EXPECTs rather than ASSERTs because the function returns a value; a failed
        // open goes on to map as a bad descriptor.
        EXPECT_GE(out, 0);
        EXPECT_EQ(::write(out, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(out);
        return openForReading(path(name));
    }
    int openForReading(const std::string& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << file;
        open_.push_back(fd);
        return fd;
    }

    // Reads every byte of the mapping and its padding, as a parser would; their sum.
    static unsigned long readAll(const MappedFile& file) {
        unsigned long sum = 0;
        // The volatile reads cannot be dropped even when the caller ignores the sum, so every page
        // is really touched.
        const volatile char* bytes = file.text().data();
        for (std::size_t i = 0; i < file.text().size() + file.padding(); ++i) {
            sum += static_cast<unsigned char>(bytes[i]);
        }
        return sum;
    }

    static std::string text(std::size_t size) {
        std::string bytes(size, 'x');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
        return bytes;
    }

    fs::path folder_;
    std::vector<int> open_;
};

TEST_F(MappedFileTest, MapsTheFileFollowedByZeroPadding) {
    // Padding is at least the 64 bytes asked and ends on a page boundary. With 4096-byte pages,
    // size 4095 has 1 byte to the boundary, which is under 64, so the padding is 4097 and the
    // total is 8192; size 4096 gets a whole page of padding.
    for (const std::size_t size : {std::size_t{1}, page - 1, page, page + 1, 3 * page}) {
        SCOPED_TRACE(size);
        const std::string bytes = text(size);
        MappedFile file;
        ASSERT_TRUE(file.map(write("f", bytes), 64));
        EXPECT_EQ(file.text(), bytes);
        EXPECT_GE(file.padding(), 64u);
        EXPECT_EQ((size + file.padding()) % page, 0u);
        for (std::size_t i = 0; i < file.padding(); ++i) {
            ASSERT_EQ(file.text().data()[size + i], 0) << i;
        }
        // An unchanged, freshly mapped file reports no change with either argument.
        EXPECT_FALSE(file.changed(false));
        EXPECT_FALSE(file.changed(true));
    }
}

TEST_F(MappedFileTest, DeclinesWhatIsNoRegularFileWithBytes) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    const int pipe = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    open_.push_back(pipe);
    const struct {
        const char* what;
        int fd;
    } cases[] = {
        {"empty file", write("empty", "")},
        {"pipe", pipe},
        {"file of /proc, sized 0", openForReading("/proc/self/status")},
        {"folder", openForReading(folder_.string())},
        {"closed descriptor", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MappedFile file;
        // A valid file is mapped first, so each declined map must also release what was held.
        ASSERT_TRUE(file.map(write("held", "{}"), 64));
        EXPECT_FALSE(file.map(c.fd, 64));
        EXPECT_FALSE(file.mapped()) << "nothing is held after a declined map";
        EXPECT_TRUE(file.text().empty());
        // With nothing mapped, changed(true) reports false.
        EXPECT_FALSE(file.changed(true));
    }
}

TEST_F(MappedFileTest, AFileCutWhileMappedReadsAsZerosAndShowsAsChanged) {
    const struct {
        const char* what;
        std::size_t size;
        std::size_t cutTo;
        // Cutting away whole pages makes reads of them fault; MappedFile turns those pages into
        // zeros and changed(false) then reports true. A cut inside the last page, from 2 pages
        // plus 100 bytes to 2 pages plus 10, raises no fault, so only changed(true), which
        // compares the size, sees it.
        bool faults;  // the cut takes whole pages away
    } cases[] = {
        {"to one page", 4 * page + 100, page, true},
        {"to nothing", 2 * page, 0, true},
        {"inside the last page", 2 * page + 100, 2 * page + 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = text(c.size);
        MappedFile file;
        ASSERT_TRUE(file.map(write("cut", bytes), 64));
        ASSERT_EQ(::truncate(path("cut").c_str(), static_cast<off_t>(c.cutTo)), 0);
        readAll(file);  // must not end the process
        EXPECT_EQ(file.text().substr(0, c.cutTo), bytes.substr(0, c.cutTo));
        // From cutTo onward the text reads only as zeros.
        EXPECT_EQ(file.text().find_first_not_of('\0', c.cutTo), std::string_view::npos);
        EXPECT_EQ(file.changed(false), c.faults);
        EXPECT_TRUE(file.changed(true)) << "a failed read compares the size";
    }
}

TEST_F(MappedFileTest, EachMapShowsTheFileAsItIsNowAndUnmapLetsGoOfIt) {
    const std::string first = text(2 * page + 5);
    MappedFile file;
    ASSERT_TRUE(file.map(write("f", first), 64));
    EXPECT_EQ(file.text(), first);

    // Rewritten in place at the same size, replaced by another file, grown, cut while mapped.
    std::string rewritten = first;
    rewritten[page + 1] = '#';
    ASSERT_TRUE(file.map(write("f", rewritten), 64));
    EXPECT_EQ(file.text(), rewritten);
    const std::string other = text(page);
    write("g", other);
    // rename gives f another file, so it is opened again; the older descriptor still refers to the
    // file that was replaced.
    ASSERT_EQ(::rename(path("g").c_str(), path("f").c_str()), 0);
    ASSERT_TRUE(file.map(openForReading(path("f")), 64));
    EXPECT_EQ(file.text(), other);
    const std::string grown = other + "more";
    ASSERT_TRUE(file.map(write("f", grown), 64));
    EXPECT_EQ(file.text(), grown);
    ASSERT_EQ(::truncate(path("f").c_str(), 0), 0);
    readAll(file);
    // The readAll over the file cut to nothing faulted, so changed(false) reports it.
    ASSERT_TRUE(file.changed(false));
    ASSERT_TRUE(file.map(write("f", grown), 64));
    EXPECT_EQ(file.text(), grown);
    // Mapping again starts from the file as it is now, so the earlier cut no longer shows as a
    // change.
    EXPECT_FALSE(file.changed(true));
    // Padding can be asked for beyond one page; here at least four pages of zeros follow the text.
    ASSERT_TRUE(file.map(openForReading(path("f")), 4 * page));
    EXPECT_GE(file.padding(), 4 * page);

    // While mapped, the file is held through a descriptor of the mapping's own; then nothing.
    for (const int fd : open_) ::close(fd);
    open_.clear();
    // With the test's own descriptors closed, MappedFile holds exactly one descriptor to f and at
    // least one mapping of it; unmap releases both.
    EXPECT_EQ(quillmark::testing::descriptorsOf(path("f")), 1);
    EXPECT_GE(quillmark::testing::mappingsOf(path("f")), 1);
    file.unmap();
    EXPECT_FALSE(file.mapped());
    EXPECT_EQ(quillmark::testing::descriptorsOf(path("f")), 0);
    EXPECT_EQ(quillmark::testing::mappingsOf(path("f")), 0);
}

}  // namespace
}  // namespace filemap
