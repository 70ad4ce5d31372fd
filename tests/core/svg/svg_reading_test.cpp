// Reading whole SVG files: XML as editors write it, hostile files refused with one line, the
// lines of what was left out, and single-path files giving the outline they always gave.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/svg_parser.hpp"
#include "tests/core/svg/path_text.hpp"

namespace quillmark::core {
namespace {

namespace fs = std::filesystem;
using testing::pathText;

// Fixture files come from the SVG_FIXTURES_DIR compile definition; only the one-path test reads
// them, and it never writes to them.
const fs::path kFixtures = SVG_FIXTURES_DIR;

// Gives each test its own empty scratch folder, so files written by one test never reach another.
class SvgReading : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name both go into the folder name, so two processes running
        // the suite, or two tests in one run, get different folders.
        folder_ = fs::temp_directory_path() /
                  ("quillmark_reading_" + std::to_string(::getpid()) + "_" + info->name());
        // Clears anything left under the same name by an earlier run, so each test starts with an
        // empty folder.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The stream is opened in binary mode, so leading marker bytes and non-ASCII bytes reach the
    // disk unchanged. It is a temporary, so it closes at the end of the statement, before the path
    // is returned and read back.
    fs::path write(const std::string& name, const std::string& bytes) const {
        const fs::path file = folder_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // The parser names files by this URL form in its failure lines, and the hostile-file test
    // builds its expected prefix from it.
    std::string url(const std::string& name) const { return SVGParser::fileURL(folder_ / name); }

    fs::path folder_;
};

// Every case must give the same square. M0 0 stays, h4 becomes L4 0, v4 becomes L4 4 from there,
// and z becomes Z. No case may produce a line. In the comments and prefixed cases, the expected
// outline shows that the second, smaller path is not drawn.
TEST_F(SvgReading, ReadsXmlAsEditorsWriteIt) {
    const std::pair<const char*, std::string> cases[] = {
        {"bom",
         "\xEF\xBB\xBF<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0h4v4z\"/></svg>"},
        {"entities",
         "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">"
         "<!ENTITY d \"M0 0h4v4z\">]><svg xmlns=\"&ns_svg;\"><path d=\"&d;\"/></svg>"},
        {"references", "<svg><path d=\"M0&#32;0h4&#x20;v4&#x7a;\"/></svg>"},
        {"comments", "<svg><!-- <path d=\"M9 9h1v1z\"/> --><path d=\"M0 0h4v4z\"/></svg>"},
        {"prefixed",
         "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\"><s:path d=\"M0 0h4v4z\"/>"
         "<path d=\"M9 9h1v1z\"/></s:svg>"},
        {"declaredLatin1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><svg><title>\xC3\xA9"
         "</title><path d=\"M0 0h4v4z\"/></svg>"},
    };
    for (const auto& [name, bytes] : cases) {
        const auto read = SVGParser::read(write(std::string(name) + ".svg", bytes));
        // On failure the message shows the first line the parser gave, when there is one.
        ASSERT_TRUE(read.glyph) << name << ": " << (read.lines.empty() ? "" : read.lines[0]);
        EXPECT_EQ(read.glyph->svgPath, "M0 0 L4 0 L4 4 Z") << name;
        EXPECT_TRUE(read.lines.empty()) << name;
    }
}

TEST_F(SvgReading, HostileFilesGetOneLineAndNothingElse) {
    // Entity a0 holds ten characters, and each later entity holds ten references to the one before
    // it. So &a10; would expand to 10^10 copies, which is 10^11 characters, from a file of about a
    // kilobyte.
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a0 \"M0 0h1v1z \">";
    for (int i = 1; i <= 10; ++i) {
        bomb += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) bomb += "&a" + std::to_string(i - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><svg><path d=\"&a10;\"/></svg>";
    // These files exist next to the SVG, so the refusals below cannot come from a missing file.
    write("shape.ent", "<path d=\"M0 0h9v9z\"/>");
    write("shape.dtd", "<!ENTITY d \"M0 0h9v9z\">");
    // A file of 100000 nested groups goes far past the depth limit of 256 named in the expected
    // reason.
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "<g>";
    nested += "<path d=\"M0 0h1v1z\"/>";
    for (int i = 0; i < 100000; ++i) nested += "</g>";
    // Each level is a group of ten uses of the level below it. Drawing l12 would need 10^12 copies
    // of the first path, while the file holds only 120 use elements.
    std::string chain = "<svg><defs><path id=\"l0\" d=\"M0 0h1v1z\"/>";
    for (int level = 1; level <= 12; ++level) {
        chain += "<g id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i) chain += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
        chain += "</g>";
    }
    chain += "</defs><use href=\"#l12\"/></svg>";
    // Each case holds a file name, the file's bytes, and the start of the reason the failure line
    // must give in parentheses.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"bomb", bomb, "XML error at line 1: limit on input amplification factor"},
        {"external", "<!DOCTYPE svg [<!ENTITY e SYSTEM \"shape.ent\">]><svg>&e;</svg>",
         "refers to an external entity, which is not loaded"},
        {"nested", "<svg>" + nested + "</svg>", "elements nested deeper than 256"},
        {"chain", chain, "more than 200000 elements to draw"},
        {"cycle", "<svg><g id=\"a\"><path d=\"M0 0h1v1z\"/><use href=\"#a\"/></g></svg>",
         "a use element refers to itself"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.name) + ".svg";
        const auto read = SVGParser::read(write(name, c.bytes));
        EXPECT_FALSE(read.glyph) << c.name;
        // A refused file gives exactly one line, no glyph and no omissions.
        ASSERT_EQ(read.lines.size(), 1u) << c.name;
        EXPECT_TRUE(
            read.lines[0].starts_with("Failed to read SVG file: " + url(name) + " (" + c.why))
            << read.lines[0];
        EXPECT_TRUE(read.omissions.empty());
    }
    // An external DTD is never read: the entity it would define is unknown.
    const auto dtd = SVGParser::read(
        write("dtd.svg",
              "<!DOCTYPE svg SYSTEM \"shape.dtd\"><svg><path d=\"M0 0h1v1z\"/><path "
              "d=\"&d;\"/></svg>"));
    // The test accepts either outcome: a refusal, or an outline made from the first path alone. In
    // both, at most one line is allowed.
    if (dtd.glyph) {
        EXPECT_EQ(dtd.glyph->svgPath, "M0 0 L1 0 L1 1 Z");
    }
    EXPECT_LE(dtd.lines.size(), 1u);
}

// The mask appears twice, once by attribute and once by style, yet "masks" is listed once. The
// three reasons come in the order masks, text, white shapes. The line names the file by its stem,
// "icon".
TEST_F(SvgReading, SaysWhatWasLeftOutOnOneLine) {
    const auto read = SVGParser::read(
        write("icon.svg",
              "<svg><mask id=\"m\"/><path d=\"M0 0h4v4z\" mask=\"url(#m)\"/><text>A</text>"
              "<path d=\"M1 1h1v1z\" fill=\"#ffffff\"/><path d=\"M0 0h1v1z\" "
              "style=\"mask:url(#m)\"/></svg>"));
    ASSERT_TRUE(read.glyph);
    EXPECT_EQ(
        read.lines,
        (std::vector<std::string>{"Left out of icon: masks, text, white shapes kept as ink"}));
    EXPECT_EQ(read.omissions,
              (std::vector<std::string>{"masks", "text", "white shapes kept as ink"}));
    // parse prints the same line to standard output, followed by a newline, and still reports
    // success.
    std::string printed;
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(SVGParser::parse(folder_ / "icon.svg"));
    printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Left out of icon: masks, text, white shapes kept as ink\n");
}

// A file of one path and nothing else keeps the font outline that reading the raw `d` gave.
TEST_F(SvgReading, OnePathFilesGiveTheOutlineTheyAlwaysGave) {
    // Finds the first path tag whose d attribute follows whitespace and is not empty, and returns
    // its value up to the closing quote. When find gives npos, npos is never below end, so the
    // loops stop.
    const auto rawPathData = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        for (std::size_t tag = text.find("<path"); tag != std::string::npos;
             tag = text.find("<path", tag + 1)) {
            const std::size_t end = text.find('>', tag);
            std::size_t at = text.find("d=\"", tag);
            // Requiring whitespace before d=" skips names that merely end in d. The d=" match must
            // also come before the tag's closing '>'.
            while (at < end && !std::isspace(static_cast<unsigned char>(text[at - 1]))) {
                at = text.find("d=\"", at + 1);
            }
            // An empty d is skipped, so the first_path_without_d fixture yields the d of a later
            // path.
            if (at < end && text[at + 3] != '"') {
                const std::size_t from = at + 3;
                return text.substr(from, text.find('"', from) - from);
            }
        }
        return std::string();
    };
    for (const char* name :
         {"exporter_exponents.svg", "first_path_without_d.svg", "icon_ring_arcs.svg",
          "illustrator_compact.svg", "inkscape_relative.svg"}) {
        const std::string raw = rawPathData(kFixtures / name);
        ASSERT_FALSE(raw.empty()) << name;
        // The old route used the raw d, its own bounds as the view box, and 1000 units. Reading
        // the whole file must match its view box, commands and box.
        const Rect oldBox = SVGParser::pathBounds(raw);
        const auto old = PathConverter::convert(raw, oldBox, 1000);
        const auto read = SVGParser::read(kFixtures / name);
        ASSERT_TRUE(read.glyph) << name;
        EXPECT_EQ(read.glyph->viewBox, oldBox) << name;
        const auto now = PathConverter::convert(read.glyph->svgPath, read.glyph->viewBox, 1000);
        // On a mismatch, both command lists are printed one under the other.
        EXPECT_EQ(now.commands, old.commands) << name << "\n"
                                              << pathText(now.commands) << "\n"
                                              << pathText(old.commands);
        EXPECT_EQ(now.boundingBox, old.boundingBox) << name;
    }
}

TEST_F(SvgReading, ReadsFromSeveralThreadsAtOnce) {
    // A style sheet, a rotated group, a rect and a stroked circle make each read go through more
    // of the reader than a single path would.
    const fs::path file =
        write("many.svg",
              "<svg><style>.a{fill:none;stroke:#000;stroke-width:2}</style><g "
              "transform=\"rotate(10)\"><rect width=\"5\" height=\"5\"/><circle class=\"a\" "
              "r=\"3\"/></g></svg>");
    const auto expected = SVGParser::read(file);
    ASSERT_TRUE(expected.glyph);
    std::vector<std::future<std::string>> readers;
    for (int i = 0; i < 8; ++i) {
        // Eight tasks each read the file 50 times, 400 reads in all. Each read that fails, or that
        // differs from the first read, adds an x. The lambda holds file and expected by reference,
        // and both outlive the tasks because every future is waited on below.
        readers.push_back(std::async(std::launch::async, [&] {
            std::string all;
            for (int round = 0; round < 50; ++round) {
                const auto read = SVGParser::read(file);
                if (!read.glyph || read.glyph->svgPath != expected.glyph->svgPath) all += "x";
            }
            return all;
        }));
    }
    for (auto& reader : readers) EXPECT_EQ(reader.get(), "");
}

}  // namespace
}  // namespace quillmark::core
