/*
 * Checks that a bookmark for a project file is its absolute path and is made only for a file that
 * exists. Resolving a bookmark gives the path back, not stale, while a removed file or a malformed
 * byte string fails to resolve.
 */
#include "Quillmark/platform/bookmark.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace quillmark::platform {
namespace {

namespace fs = std::filesystem;

class BookmarkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A directory named by the process id keeps parallel runs apart; the file name has a space
        // and an accented letter.
        dir_ = fs::temp_directory_path() / ("quillmark-bookmark-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        file_ = dir_ / "My Font é.fontproj";
        std::ofstream(file_) << "{}";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path file_;
};

TEST_F(BookmarkTest, BookmarkIsTheAbsolutePathAndResolvesBack) {
    auto bookmark = makeBookmark(file_.string());
    ASSERT_TRUE(bookmark.has_value());
    EXPECT_EQ(*bookmark, file_.string());

    auto resolved = resolveBookmark(*bookmark);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->path, file_.string());
    EXPECT_FALSE(resolved->isStale);
}

TEST_F(BookmarkTest, RelativePathIsMadeAbsolute) {
    fs::path previous = fs::current_path();
    // The working directory is restored before any ASSERT, so a failure cannot leave the process
    // in dir_; the bookmark must still come out absolute.
    fs::current_path(dir_);
    auto bookmark = makeBookmark(file_.filename().string());
    fs::current_path(previous);
    ASSERT_TRUE(bookmark.has_value());
    EXPECT_EQ(fs::path(*bookmark), dir_ / file_.filename());
}

// A name is the system's bytes: one that is not UTF-8 is kept as it is.
TEST_F(BookmarkTest, ANameThatIsNotUtf8KeepsItsBytes) {
    const fs::path latin = dir_ / "Caf\xe9.fontproj";
    std::ofstream(latin) << "{}";
    const auto bookmark = makeBookmark(latin.string());
    ASSERT_TRUE(bookmark.has_value());
    EXPECT_EQ(*bookmark, latin.string());
    const auto resolved = resolveBookmark(*bookmark);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->path, latin.string());
}

TEST_F(BookmarkTest, MissingFilesAndForeignBytesFail) {
    EXPECT_FALSE(makeBookmark((dir_ / "absent.fontproj").string()).has_value());
    EXPECT_FALSE(makeBookmark("").has_value());

    auto bookmark = makeBookmark(file_.string());
    ASSERT_TRUE(bookmark.has_value());
    fs::remove(file_);
    EXPECT_FALSE(resolveBookmark(*bookmark).has_value());

    // The file is created again so that each byte string below fails for its form alone: empty,
    // relative, a path with a trailing NUL, and one with foreign bytes.
    std::ofstream(file_) << "{}";
    for (const ByteArray& bytes :
         {ByteArray(), ByteArray("relative/path"), ByteArray(file_.string() + std::string(1, '\0')),
          ByteArray("/tmp/\xff\xfe")}) {
        EXPECT_FALSE(resolveBookmark(bytes).has_value()) << bytes;
    }
}

}  // namespace
}  // namespace quillmark::platform
