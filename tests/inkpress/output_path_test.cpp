// End-to-end tests of the output path, taken as given: names up to the file system's limit, and
// symbolic links, which are written through.
#include <gtest/gtest.h>

#include "tests/inkpress/inkpress_run.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

// Counts only the entries directly in dir, without recursing, which is enough to spot a temporary
// file left beside the font.
std::size_t entriesIn(const fs::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

TEST(OutputPath, NamesUpToTheFileSystemLimitAreWritten) {
    const fs::path dir = scratchDir();
    // Each length includes the four-character ".ttf" suffix, so 255 is the whole file name at the
    // common file-system limit.
    for (const std::size_t length : {240u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path font = dir / (std::string(length - 4, 'f') + ".ttf");
        const RunResult run = runInkpress({fixture("basic.json").string(), font.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string messages;
        EXPECT_TRUE(otsAccepts(font, &messages)) << messages;
        // With the font removed the folder must be empty, so any file left by the save shows up as
        // a count above zero.
        fs::remove(font);
        EXPECT_EQ(entriesIn(dir), 0u) << "a temporary file was left behind";
    }
    fs::remove_all(dir);
}

TEST(OutputPath, SymbolicLinkStaysAndItsTargetIsReplaced) {
    const fs::path dir = scratchDir();
    const fs::path fonts = dir / "fonts", links = dir / "links";
    fs::create_directories(fonts);
    fs::create_directories(links);
    // pointsTo is the text the link stores, which read_symlink must still return after the run;
    // target is where the font must land.
    struct Case {
        const char* label;
        fs::path link;
        fs::path pointsTo;  // as stored in the link
        fs::path target;
        bool targetExists;
    };
    for (const Case& c :
         {Case{"absolute", links / "a.ttf", fonts / "a.ttf", fonts / "a.ttf", true},
          Case{"relative", links / "b.otf", "../fonts/b.otf", fonts / "b.otf", true},
          Case{"chain", links / "c.ttf", "b.ttf", fonts / "c.ttf", true},
          Case{"dangling", links / "d.woff", fonts / "d.woff", fonts / "d.woff", false}}) {
        SCOPED_TRACE(c.label);
        // For the chain case, links/c.ttf points to b.ttf in its own folder, which is itself a
        // link to fonts/c.ttf, so the save must follow two links.
        if (std::string(c.label) == "chain") fs::create_symlink(fonts / "c.ttf", links / "b.ttf");
        if (c.targetExists) writeFile(c.target, "previous font");
        fs::create_symlink(c.pointsTo, c.link);
        const RunResult run = runInkpress({fixture("basic.json").string(), c.link.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("Font generated successfully: " + c.link.string()),
                  std::string::npos);
        ASSERT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo);
        std::string messages;
        EXPECT_TRUE(otsAccepts(c.target, &messages)) << messages;
        EXPECT_NE(readFile(c.target), "previous font");
    }
    // fonts ends holding a, b, c and d; links holds the four case links plus the chain's extra
    // b.ttf, giving 4 and 5.
    EXPECT_EQ(entriesIn(fonts), 4u) << "a temporary file was left behind";
    EXPECT_EQ(entriesIn(links), 5u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace inkpress::testing
