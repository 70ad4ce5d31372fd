/*
 * These tests check SVGParser, which reads an SVG file into a Glyph. The Glyph carries a name and
 * character from the file name, path data from the first usable path, a viewBox from the path's
 * bounds, metrics and a fresh id. On failure parse returns nothing and prints one line naming the
 * file. parseCapturing catches that line so tests can compare it. Files are written into a
 * per-test ScratchFolder or read from the fixtures folder. The name helpers glyphName and
 * unicodeFromFileName, their tables and pathBounds are tested directly.
 */
#include "Quillmark/core/svg/svg_parser.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <random>
#include <set>
#include <string>

#include "Quillmark/core/svg/path_converter.hpp"
#include "tests/core/svg/path_text.hpp"

namespace quillmark::core {
namespace {

namespace fs = std::filesystem;
using testing::pathText;

// The fixture folder comes from the SVG_FIXTURES_DIR definition given to the build.
const fs::path kFixtures = SVG_FIXTURES_DIR;

// A scratch folder per test, removed afterwards.
class ScratchFolder {
  public:
    // The folder name holds the process id and the test name, so separate processes and separate
    // tests never share a folder. Removing the folder first clears whatever an earlier run left
    // behind.
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("quillmark_svg_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }

    // Writes in binary mode, so embedded NUL bytes and high bytes reach the file unchanged.
    fs::path write(const std::string& name, std::string_view bytes) const {
        const fs::path file = path_ / name;
        std::FILE* handle = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), handle);
        std::fclose(handle);
        return file;
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Standard output is captured around the call because the parser reports failures by printing. A
// successful parse is expected to print nothing.
std::optional<Glyph> parseCapturing(const fs::path& file, std::string& output) {
    ::testing::internal::CaptureStdout();
    auto glyph = SVGParser::parse(file);
    output = ::testing::internal::GetCapturedStdout();
    return glyph;
}

TEST(SVGParserParse, MakesTheGlyphFromNameAndFirstPath) {
    ScratchFolder folder;
    // The viewBox is the path's bounds, 0,0 to 10,10. The path data comes back with its numbers
    // rejoined to their commands.
    const auto file = folder.write("A.svg", "<svg><path d=\"M0 0 L 10 10\"/></svg>");
    std::string output;
    const auto glyph = parseCapturing(file, output);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(output, "");
    EXPECT_EQ(glyph->name, "A");
    EXPECT_EQ(glyph->unicode, "A");
    EXPECT_EQ(glyph->svgPath, "M0 0 L10 10");
    EXPECT_EQ(glyph->viewBox, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(glyph->metrics(), (GlyphMetrics{600, 50, 50, 0, 1}));
    EXPECT_EQ(glyph->boundingBox, (Rect{0, 0, 0, 0}));
    EXPECT_TRUE(glyph->fontPath.empty());
    EXPECT_FALSE(glyph->id.isNil());
    // A second parse of the same file gets a different id, so ids are made fresh on each call.
    EXPECT_NE(SVGParser::parse(file)->id, glyph->id);
}

TEST(SVGParserParse, NamesWithExtensionsAndAccents) {
    ScratchFolder folder;
    const std::string svg = "<svg><path d=\"M0 0 L 10 10\"/></svg>";
    // Only the .svg suffix is taken off for the name. The character comes from the part before the
    // first dot, here "a".
    const auto small = SVGParser::parse(folder.write("a.small.svg", svg));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->name, "a.small");
    EXPECT_EQ(small->unicode, "a");
    const auto accented = SVGParser::parse(folder.write("\xC3\xA4.svg", svg));
    ASSERT_TRUE(accented);
    EXPECT_EQ(accented->name, "adieresis");
    EXPECT_EQ(accented->unicode, "\xC3\xA4");
}

// Holds a fixture file, its expected absolute outline as pathText prints it, and its expected
// viewBox.
struct EditorFixture {
    const char* file;
    const char* outline;
    Rect viewBox;
};

// Path data as common editors write it, read into absolute commands.
TEST(SVGParserParse, ReadsEditorFiles) {
    const EditorFixture fixtures[] = {
        {"inkscape_relative.svg",
         "M10,10 L40,10 L40,50 L10,50 Z M15,15 L35,15 L35,45 L15,45 Z",
         {10, 10, 30, 40}},
        {"illustrator_compact.svg",
         "M20.5,2.5 C19,2.5 17.5,4 17.5,5.5 L17.5,16 L23.5,16 L23.5,5.5 C23.5,4 22,2.5 20.5,2.5 Z "
         "M5.5,0.5 L6,1 L5,2 Z",
         {5, 0.5, 18.5, 15.5}},
        {"exporter_exponents.svg", "M10,10 L25,10 L25,30 L10,30 Z", {10, 10, 15, 20}},
        {"first_path_without_d.svg", "M0,0 L40,0 L20,30 Z", {0, 0, 40, 30}},
    };
    for (const auto& fixture : fixtures) {
        std::string output;
        const auto glyph = parseCapturing(kFixtures / fixture.file, output);
        ASSERT_TRUE(glyph) << fixture.file << ": " << output;
        // The glyph's path data is parsed again before comparing, so the test checks the commands
        // and not how the numbers are spelled.
        EXPECT_EQ(pathText(PathConverter::parsePath(glyph->svgPath)), fixture.outline)
            << fixture.file;
        EXPECT_EQ(glyph->viewBox, fixture.viewBox) << fixture.file;
    }
}

TEST(SVGParserParse, IconArcsMakeARingOfCircles) {
    const auto glyph = SVGParser::parse(kFixtures / "icon_ring_arcs.svg");
    ASSERT_TRUE(glyph);
    // The file draws two circles around 12,12 with radii 10 and 6. Each is a move, four quarter
    // curves and a close, so 2 × 6 = 12 commands.
    const auto commands = PathConverter::parsePath(glyph->svgPath);
    int onOuter = 0, onInner = 0;
    for (const PathCommand& c : commands) {
        // Close commands are skipped before any end point is read.
        if (c.isClosePath()) continue;
        const double r = std::hypot(c.point().x - 12, c.point().y - 12);
        if (std::abs(r - 10) < 1e-9) ++onOuter;
        if (std::abs(r - 6) < 1e-9) ++onInner;
    }
    EXPECT_EQ(onOuter, 5);  // move plus four quarter curves
    EXPECT_EQ(onInner, 5);
    EXPECT_EQ(commands.size(), 12u);
    const Rect box = glyph->viewBox;
    // The viewBox 2,2,20,20 is the outer circle's extent: 12 − 10 = 2 and a size of 2 × 10 = 20.
    EXPECT_NEAR(box.x, 2, 1e-9);
    EXPECT_NEAR(box.y, 2, 1e-9);
    EXPECT_NEAR(box.width, 20, 1e-9);
    EXPECT_NEAR(box.height, 20, 1e-9);
    // Converted into a 1000-unit em, the ring rests on the baseline at the left edge.
    const auto converted = PathConverter::convert(glyph->svgPath, box, 1000);
    EXPECT_NEAR(converted.boundingBox.x, 0, 1e-9);
    EXPECT_NEAR(converted.boundingBox.y, 0, 1e-9);
    EXPECT_NEAR(converted.boundingBox.width, 200, 1e-9);
}

TEST(SVGParserParse, UnreadableFilesPrintTheirUrl) {
    ScratchFolder folder;
    const std::string url = "file://" + folder.path().string();
    struct Case {
        std::string name;
        std::string bytes;
    };
    // Bytes the reader refuses give the "Failed to read" message with the file's URL, not its base
    // name.
    const Case cases[] = {
        {"latin1.svg", "<svg><path d=\"M0 0 L 1 1\"/><!-- caf\xE9 --></svg>"},
        {"utf16.svg", std::string("\xFF\xFE<\0s\0v\0g\0>\0\xE9\0", 12)},
        {"binary.svg", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xD8", 18)},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_FALSE(parseCapturing(folder.write(c.name, c.bytes), output)) << c.name;
        EXPECT_EQ(output, "Failed to read SVG file: " + url + "/" + c.name + "\n");
    }
    std::string output;
    EXPECT_FALSE(parseCapturing(folder.path() / "missing file.svg", output));
    // The space in the file name is written as %20 in the URL.
    EXPECT_EQ(output, "Failed to read SVG file: " + url + "/missing%20file.svg\n");
    EXPECT_FALSE(parseCapturing(folder.path(), output));  // a folder
    EXPECT_EQ(output, "Failed to read SVG file: " + url + "\n");
    // A pipe is refused at once rather than waited on (a writer, should it wait, ends the test).
    const auto fifo = folder.path() / "pipe.svg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Runs the parse on its own thread so the test can time it. The future from std::async blocks
    // in its destructor until the task ends.
    auto parsed = std::async(std::launch::async, [&] {
        std::string printed;
        return std::pair(parseCapturing(fifo, printed).has_value(), printed);
    });
    if (parsed.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ::close(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
        FAIL() << "the read waited on the pipe";
    }
    EXPECT_EQ(parsed.get(), std::pair(false, "Failed to read SVG file: " + url + "/pipe.svg\n"));
}

TEST(SVGParserParse, FilesThatDrawNothingPrintTheBaseName) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each file is read but gives no usable path, so the message names only the base name, with
    // neither folder nor extension. A path in another XML namespace does not count as an SVG path.
    const Case cases[] = {
        {"noSvg", "<html><path d=\"M 0 0 L 5 5 L 0 5 Z\"/></html>"},
        {"noPath", "<svg><rect d=\"M 0 0 L 5 5\"/></svg>"},
        {"idOnly", "<svg><path id=\"M 0 0 L 5 5\"/></svg>"},
        {"emptyData", "<svg><path d=\"\"/></svg>"},
        // Path data that yields no point would give non-finite metrics: skipped the same way.
        {"onlyClose", "<svg><path d=\"Z\"/></svg>"},
        {"garbage", "<svg><path d=\"hello world\"/></svg>"},
        {"noMove", "<svg><path d=\"L 10 10 C 1 2 3 4 5 6\"/></svg>"},
        {"overflow", "<svg><path d=\"M 1e999 0 L 5 5\"/></svg>"},
        {"foreign",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><path xmlns=\"urn:x\" "
         "d=\"M0 0h5v5z\"/></svg>"},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_FALSE(parseCapturing(folder.write(std::string(c.name) + ".svg", c.bytes), output))
            << c.name;
        EXPECT_EQ(output, std::string("Failed to extract path data from: ") + c.name + "\n");
    }
}

TEST(SVGParserParse, FilesThatAreNoXmlPrintTheirUrlAndWhy) {
    ScratchFolder folder;
    const std::string url = "file://" + folder.path().string();
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"nulls", std::string("<svg>\0<path d=\"\"/>\0\0", 20)},
        {"unclosed", "<svg><path d=\"M0 0h5v5z\"></svg>"},
    };
    for (const auto& [name, bytes] : cases) {
        std::string output;
        EXPECT_FALSE(parseCapturing(folder.write(std::string(name) + ".svg", bytes), output))
            << name;
        // An XML failure keeps the URL message and adds the parser's reason and line, still on one
        // line.
        EXPECT_TRUE(output.starts_with("Failed to read SVG file: " + url + "/" + name +
                                       ".svg (XML error at line 1: "))
            << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

TEST(SVGParserParse, IllFormedFileNamesStillGiveValidNames) {
    ScratchFolder folder;
    const auto file = folder.write("x\xFF.svg", "<svg><path d=\"M 0 0 L 1 1\"/></svg>");
    const auto glyph = SVGParser::parse(file);
    ASSERT_TRUE(glyph);
    // The bad byte is replaced, so the name becomes xuniFFFD, and no character is derived from it.
    // The next failure message prints the replacement character in place of the lone bad byte.
    EXPECT_EQ(glyph->name, "xuniFFFD");
    EXPECT_FALSE(glyph->unicode);
    std::string output;
    EXPECT_FALSE(parseCapturing(folder.write("\xFE.svg", "<svg/>"), output));
    EXPECT_EQ(output, "Failed to extract path data from: \xEF\xBF\xBD\n");
}

TEST(SVGParserParse, RandomBytesNeverCrash) {
    ScratchFolder folder;
    // The fixed seed makes the 200 rounds the same on every run. Each round puts up to 199
    // seven-bit bytes inside a path's d attribute, which is left open.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = "<svg><path d=\"";
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) bytes += static_cast<char>(random() % 128);
        const auto file = folder.write("r.svg", bytes);
        std::string output;
        // Success must give a finite viewBox and print nothing. Failure must print exactly one of
        // the two known messages, on a single line.
        if (const auto glyph = parseCapturing(file, output)) {
            EXPECT_TRUE(std::isfinite(glyph->viewBox.width) && std::isfinite(glyph->viewBox.x));
            EXPECT_EQ(output, "");
        } else {
            EXPECT_TRUE(output == "Failed to extract path data from: r\n" ||
                        output.starts_with("Failed to read SVG file: "))
                << output;
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        }
    }
}

TEST(SVGParserNames, GlyphNames) {
    // An empty base name becomes "glyph". Composed and decomposed spellings map to the same name.
    // A character with no named row becomes "uni" plus its hex code, using five digits past FFFF.
    // A sequence with no composed row takes its first code point.
    const std::pair<const char*, const char*> cases[] = {
        {"", "glyph"},
        {"A", "A"},
        {"exclam", "exclam"},
        {"\xC3\xA4", "adieresis"},
        {"a\xCC\x88", "adieresis"},  // decomposed
        {"x-\xC3\xA4", "x-adieresis"},
        {"\xC5\x93uvre", "oeuvre"},
        {"\xC3\xA5", "uni00E5"},
        {"\xCE\xA9", "uni03A9"},
        {"\xF0\x9F\x98\x80", "uni1F600"},
        {"a\r\nb", "a\r\nb"},
        {"e\xCC\x81\xCC\xA3", "uni0065"},  // no composed row: first code point
    };
    for (const auto& [base, name] : cases) EXPECT_EQ(SVGParser::glyphName(base), name) << base;
}

TEST(SVGParserNames, CharactersFromBaseNames) {
    // These cases show the name rules. A name with no row as spelled matches case-insensitively,
    // so AGRAVE gives the same as agrave while Agrave gives the capital. The uni, U+ and uniu+
    // prefixes take a hex code point, but surrogates and values past 10FFFF give nothing. A single
    // character stands for itself. A dot suffix is dropped, and _upper or _lower applies a full
    // case mapping, so one character can become two.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"exclam", "!"},
        {"Exclam", "!"},
        {"AGRAVE", "\xC3\xA0"},
        {"Agrave", "\xC3\x80"},
        {"space", " "},
        {"minus", "-"},
        {"tilde", "~"},
        {"euro", "\xE2\x82\xAC"},
        {"uni00C4", "\xC3\x84"},
        {"U+1F600", "\xF0\x9F\x98\x80"},
        {"uni+0041", "A"},
        {"uniu+0042", "B"},
        {"uniZZZZ", std::nullopt},
        {"uniD800", std::nullopt},
        {"u+110000", std::nullopt},
        {"uni100000000", std::nullopt},
        {"g", "g"},
        {"G", "G"},
        {"5", "5"},
        {"\xC3\xA4", "\xC3\xA4"},
        {"a\xCC\x88", "a\xCC\x88"},  // kept as given, not composed
        {"a_upper", "A"},
        {"B.small", "b"},
        {"\xC3\x9F_upper", "SS"},
        {"A_lower.capital", "a"},
        {"-", std::nullopt},
        {"logo", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [base, character] : cases) {
        EXPECT_EQ(SVGParser::unicodeFromFileName(base), character) << base;
    }
}

TEST(SVGParserNames, TablesHoldEveryRow) {
    // The two tables hold 148 and 28 rows. The set below checks that the 28 accented glyph names
    // are all distinct.
    const auto& names = SVGParser::characterNames();
    EXPECT_EQ(names.size(), 148u);
    EXPECT_EQ(SVGParser::accentedGlyphNames.size(), 28u);
    std::set<std::string_view> accented;
    for (const auto& row : SVGParser::accentedGlyphNames) {
        accented.insert(row.glyphName);
        // Every accented row names the same character in the other table (oe and OE aside).
        const auto found = names.find(std::string(row.glyphName));
        // For each other accented row, the character the name table gives must map back to the
        // same glyph name through glyphName.
        if (row.glyphName != "oe" && row.glyphName != "OE") {
            ASSERT_NE(found, names.end()) << row.glyphName;
            EXPECT_EQ(SVGParser::glyphName(found->second), row.glyphName);
        }
    }
    EXPECT_EQ(accented.size(), 28u);
    const std::pair<const char*, const char*> rows[] = {
        {"zero", "0"},
        {"quotedouble", "\""},
        {"backslash", "\\"},
        {"notsign", "\xC2\xAC"},
        {"micro", "\xC2\xB5"},
        {"Thorn", "\xC3\x9E"},
        {"multiply", "\xC3\x97"},
        {"bullet", "\xE2\x80\xA2"},
        {"ellipsis", "\xE2\x80\xA6"},
        {"trademark", "\xE2\x84\xA2"},
    };
    for (const auto& [name, character] : rows) EXPECT_EQ(names.at(name), character) << name;
    for (const char* absent : {"softhyphen", "divide", "ydieresis", "Zero"}) {
        EXPECT_EQ(names.count(absent), 0u) << absent;
    }
}

TEST(SVGParserBounds, BoxOfTheParsedPoints) {
    // Incomplete or empty path data falls back to 0,0,100,100. Curves are bounded by their control
    // points, not by the curve itself. The cubic's controls at y = −10 set the top, though the
    // curve only reaches −5. The quadratic's control at −10 becomes cubic controls at 2/3 × −10 =
    // −20/3. Relative commands and exponents are resolved first, so 1e2 gives x from 10 to 100.
    const std::pair<const char*, Rect> cases[] = {
        {"M 10 20 L 30 5", {10, 5, 20, 15}},
        {"M 5", {0, 0, 100, 100}},
        {"", {0, 0, 100, 100}},
        {"M 0 0 H 10 V 20", {0, 0, 10, 20}},
        {"m 10 10 l 5 5", {10, 10, 5, 5}},
        {"M 0 10 C 5 -10 5 -10 10 10", {0, -10, 10, 20}},
        {"M 1e2 5 L 10 10", {10, 5, 90, 5}},
        {"M 0 0 Q 10 -10 20 0", {0, -20.0 / 3, 20, 20.0 / 3}},
    };
    for (const auto& [data, box] : cases) {
        const Rect r = SVGParser::pathBounds(data);
        EXPECT_NEAR(r.x, box.x, 1e-12) << data;
        EXPECT_NEAR(r.y, box.y, 1e-12) << data;
        EXPECT_NEAR(r.width, box.width, 1e-12) << data;
        EXPECT_NEAR(r.height, box.height, 1e-12) << data;
    }
}

}  // namespace
}  // namespace quillmark::core
