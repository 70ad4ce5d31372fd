// An input file that is cut or rewritten while inkpress reads it ends the run with a clear
// InputError and no font, never with a signal or a font of two versions; once the summary is
// printed the input has been read whole, so a later change no longer matters, and nothing of
// the file is held any more.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>

#include "inkpress/document/font_document.hpp"
#include "tests/inkpress/inkpress_run.hpp"
#include "tests/support/held_files.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

// Large enough that most of it lies in pages after the first.
std::string largeDocument(const std::string& advance = "500", int glyphs = 3000) {
    std::string s = R"({"name": "Changing", "glyphs": [)";
    for (int i = 0; i < glyphs; ++i) {
        if (i > 0) s += ",";
        s += R"({"name": "g)" + std::to_string(i) + R"(", "advanceWidth": )" + advance +
             R"(, "fontPath": [
            {"type": "moveTo", "point": {"x": 10, "y": 0}},
            {"type": "lineTo", "point": {"x": 400, "y": 0}},
            {"type": "curveTo", "control1": {"x": 450, "y": 300}, "control2": {"x": 300, "y": 600},
             "point": {"x": 10, "y": 700}}, {"type": "closePath"}]})";
    }
    return s + "]}";
}

// How the shim changes the input: cut to `size` bytes, or (size < 0) rewritten in place with
// another document of the same size, emptied first when `truncate`. With `coarseClock`, the input
// is written just now and keeps its times whatever happens, as where the file system's clock is
// too coarse to show the change; it is larger than the step at which inkpress gives back what
// it parsed, so that a change as it does comes in the middle of the read.
struct Change {
    const char* label;
    const char* at;
    long size;
    bool truncate;
    bool fails;
    bool coarseClock = false;
};

class ChangingInputTest : public ::testing::TestWithParam<Change> {};

TEST_P(ChangingInputTest, FailsCleanlyWhileTheInputIsRead) {
    const Change& c = GetParam();
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json";
    const fs::path other = dir / "other.json";
    const fs::path font = dir / "font.otf";
    const int glyphs = c.coarseClock ? 6000 : 3000;
    writeFile(input, largeDocument("500", glyphs));
    if (c.coarseClock) {
        ::setenv("INKPRESS_CHANGE_KEEP_TIMES", "1", 1);
    } else {
        // An input of some while ago, as most are: a change shows in its times however soon it
        // comes.
        fs::last_write_time(input, fs::last_write_time(input) - std::chrono::hours(1));
    }
    const std::string otherText = largeDocument("600", glyphs);
    writeFile(other, otherText);
    ::setenv("INKPRESS_CHANGE_PATH", input.c_str(), 1);
    ::setenv("INKPRESS_CHANGE_AT", c.at, 1);
    if (c.size >= 0) {
        ::setenv("INKPRESS_CHANGE_SIZE", std::to_string(c.size).c_str(), 1);
    } else {
        ::setenv("INKPRESS_CHANGE_WITH", other.c_str(), 1);
        if (c.truncate) ::setenv("INKPRESS_CHANGE_TRUNCATE", "1", 1);
    }
    ::setenv("LD_PRELOAD", CHANGING_INPUT_SHIM, 1);
    const RunResult run = runInkpress({input.string(), font.string()});
    for (const char* name : {"LD_PRELOAD", "INKPRESS_CHANGE_SIZE", "INKPRESS_CHANGE_WITH",
                             "INKPRESS_CHANGE_TRUNCATE", "INKPRESS_CHANGE_KEEP_TIMES"})
        ::unsetenv(name);
    if (c.size >= 0) {
        EXPECT_EQ(fs::file_size(input), static_cast<std::uintmax_t>(c.size))
            << "the shim did not run";
    } else {
        EXPECT_TRUE(readFile(input) == otherText) << "the shim did not run";
    }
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

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangingInputTest,
    ::testing::Values(Change{"EmptiedWhileRead", "read", 0, false, true},
                      Change{"CutInsideAPageWhileRead", "read", 5000, false, true},
                      Change{"CutToWholePagesWhileRead", "read", 8192, false, true},
                      Change{"RewrittenInPlaceWhileRead", "read", -1, false, true},
                      Change{"CopiedOverWhileRead", "read", -1, true, true},
                      Change{"CutAfterTheSummary", "summary", 5000, false, false},
                      Change{"RewrittenInPlaceAfterTheSummary", "summary", -1, false, false},
                      Change{"RewrittenInPlaceUnderACoarseClock", "parse", -1, false, true, true},
                      Change{"CopiedOverUnderACoarseClock", "parse", -1, true, true, true},
                      Change{"UnchangedUnderACoarseClock", "summary", -1, false, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

// A console program also reads pipes: a named pipe and its standard input, written in pieces
// larger than a pipe holds, are read whole.
TEST(ReadInput, APipeIsReadWhole) {
    const fs::path dir = scratchDir();
    const fs::path input = dir / "input.json", pipe = dir / "pipe.json";
    writeFile(input, largeDocument());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string feed = "cat " + input.string() + " > " + pipe.string() + " & ";
    for (const std::string& command :
         {feed + "exec " INKPRESS_EXECUTABLE " " + pipe.string() + " " + (dir / "a.otf").string(),
          "cat " + input.string() + " | " INKPRESS_EXECUTABLE " /dev/stdin " +
              (dir / "b.otf").string()}) {
        SCOPED_TRACE(command);
        const RunResult run = runProgram("/bin/sh", {"-c", command});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("Glyphs: 3000"), std::string::npos) << run.out;
    }
    EXPECT_TRUE(otsAccepts(dir / "a.otf"));
    EXPECT_TRUE(otsAccepts(dir / "b.otf"));
    fs::remove_all(dir);
}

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
