// An input file that shrinks while inkpress reads it ends the run with a clear InputError and no
// font, never with a signal; once the summary is printed the input has been read whole, so a
// later change no longer matters, and nothing of the file is held any more.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "inkpress/document/font_document.hpp"
#include "tests/inkpress/inkpress_run.hpp"
#include "tests/support/held_files.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

// Large enough that most of it lies in pages after the first.
std::string largeDocument() {
    std::string s = R"({"name": "Shrinking", "glyphs": [)";
    for (int i = 0; i < 3000; ++i) {
        if (i > 0) s += ",";
        s += R"({"name": "g)" + std::to_string(i) + R"(", "advanceWidth": 500, "fontPath": [
            {"type": "moveTo", "point": {"x": 10, "y": 0}},
            {"type": "lineTo", "point": {"x": 400, "y": 0}},
            {"type": "curveTo", "control1": {"x": 450, "y": 300}, "control2": {"x": 300, "y": 600},
             "point": {"x": 10, "y": 700}}, {"type": "closePath"}]})";
    }
    return s + "]}";
}

struct Shrink {
    const char* label;
    const char* at;
    long size;
    bool fails;
};

class ChangingInputTest : public ::testing::TestWithParam<Shrink> {};

TEST_P(ChangingInputTest, FailsCleanlyWhileTheInputIsRead) {
    const Shrink& c = GetParam();
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json";
    const fs::path font = dir / "font.otf";
    writeFile(input, largeDocument());
    ::setenv("INKPRESS_SHRINK_PATH", input.c_str(), 1);
    ::setenv("INKPRESS_SHRINK_AT", c.at, 1);
    ::setenv("INKPRESS_SHRINK_SIZE", std::to_string(c.size).c_str(), 1);
    ::setenv("LD_PRELOAD", SHRINKING_INPUT_SHIM, 1);
    const RunResult run = runInkpress({input.string(), font.string()});
    ::unsetenv("LD_PRELOAD");
    EXPECT_EQ(fs::file_size(input), static_cast<std::uintmax_t>(c.size)) << "the shim did not run";
    if (!c.fails) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(otsAccepts(font));
    } else {
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("InputError: cannot read " + input.string() +
                               ": the input changed while it was read\n  where: reading " +
                               input.string() + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out.find("Received data:"), std::string::npos);
        EXPECT_FALSE(fs::exists(font));
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangingInputTest,
                         ::testing::Values(Shrink{"EmptiedOnceMapped", "map", 0, true},
                                           Shrink{"ShrunkInsideAPageOnceMapped", "map", 5000, true},
                                           Shrink{"ShrunkToWholePagesOnceMapped", "map", 8192,
                                                  true},
                                           Shrink{"ShrunkAfterTheSummary", "summary", 5000, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// The font is built from the document once it is read: the input's descriptor and mapping are
// gone by then, so its file system can be unmounted meanwhile.
TEST(ReadInput, NothingOfTheFileIsHeldOnceTheDocumentIsRead) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json";
    writeFile(input, largeDocument());
    const auto document = FontDocument::load(input.string());
    ASSERT_EQ(document->glyphs()->size(), 3000u);
    EXPECT_EQ(quillmark::testing::descriptorsOf(input), 0);
    EXPECT_EQ(quillmark::testing::mappingsOf(input), 0);
    EXPECT_EQ(document->glyphs()->back().name.text(), "g2999");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace inkpress::testing
