// The one-pass reader must take only what the full reader takes, and read it the same way.
#include "Quillmark/core/model/canonical_project_reader.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/project_file_layout.hpp"
#include "Quillmark/core/model/project_tree_reader.hpp"
#include "fileread/file_window.hpp"
#include "fileread/opened_file.hpp"

using namespace quillmark::core;

namespace {

// What the one-pass reader makes of the text, as saved bytes; nothing when it declines.
std::optional<std::string> canonicalRead(const std::string& text) {
    FontProject project;
    if (!readCanonicalProject(text, 0, project)) return std::nullopt;
    return encodeProject(project);
}

std::optional<std::string> treeRead(const std::string& text) {
    FontProject project;
    try {
        readProjectTree(text, 0, project);
    } catch (const ProjectFileError&) {
        return std::nullopt;
    }
    return encodeProject(project);
}

// A project of one glyph with every kind of command and a pair, with room for `number` in
// three places and `text` in two.
std::string document(const std::string& number = "600", const std::string& text = R"("a")") {
    return R"({"id":"6F1C2B9A-0D3E-4A5B-8C7D-112233445566","name":)" + text +
           R"(,"designer":"","version":"1.0","copyright":"","unitsPerEm":1000,"ascender":800,)"
           R"("descender":-200,"capHeight":700,"xHeight":500,"lineGap":200,"glyphs":[)"
           R"({"id":"0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9","unicode":"A","name":)" +
           text + R"(,"svgPath":"M0 0","viewBox":[[0,0],[10,10]],"advanceWidth":)" + number +
           R"(,"leftSideBearing":50,"rightSideBearing":50,"verticalOffset":0,"scale":1,)"
           R"("boundingBox":[[50,0],[500,)" +
           number + R"(]],"fontPath":[{"moveTo":{"_0":[50,0]}},{"lineTo":{"_0":[1,)" + number +
           R"(]}},{"curveTo":{"_0":[1,2],"_1":[3,4],"_2":[5,6]}},{"closePath":{}}]}],)"
           R"("kerningPairs":[{"id":"12345678-9ABC-4DEF-8123-456789ABCDEF","leftGlyph":"A",)"
           R"("rightGlyph":"A","value":-10}]})";
}

// What the one-pass reader makes of a file holding the text, read a glyph at a time through a
// window of reads of `readSize` bytes; nothing when it declines.
std::optional<std::string> windowRead(const std::string& text, std::size_t readSize) {
    const int fd = ::memfd_create("project", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const fileread::OpenedFile file("/proc/self/fd/" + std::to_string(fd));
    ::close(fd);
    fileread::FileWindow window(readSize);
    window.readFile(file);
    FontProject project;
    const CanonicalRead read = CanonicalProjectReader().read(window, project);
    EXPECT_NE(read, CanonicalRead::readFailed);
    window.forget();
    if (read != CanonicalRead::read) return std::nullopt;
    return encodeProject(project);
}

// Both readers agree; returns whether the one-pass reader took the text.
bool agree(const std::string& text) {
    const auto canonical = canonicalRead(text);
    const auto tree = treeRead(text);
    if (canonical) {
        EXPECT_EQ(tree, canonical) << text;
    }
    return canonical.has_value();
}

// The same, and a read of the text as a file through a window of small reads, which takes it only
// in the writer's layout, agrees too; returns whether that read took the text.
bool agreeReadAsAFile(const std::string& text, std::size_t readSize = 7) {
    const auto windowed = windowRead(text, readSize);
    if (windowed) {
        EXPECT_EQ(treeRead(text), windowed) << text;
    }
    // A text the window takes, the one-pass reader takes too.
    EXPECT_TRUE(agree(text) || !windowed) << text;
    return windowed.has_value();
}

}  // namespace

TEST(CanonicalProjectReader, ReadsWhatTheWriterWrites) {
    EXPECT_TRUE(agree(document()));
    FontProject project = decodeProject(document());
    project.glyphs[0].unicode.reset();
    EXPECT_TRUE(agree(encodeProject(project)));  // pretty-printed, without "unicode"
}

TEST(CanonicalProjectReader, NumbersAndTextsReadAsTheFullReaderReadsThem) {
    for (const char* number :
         {"-0", "-0.0", "0.1e1", "1E2", "1e-2", "-1.5E+3", "4.9e-324", "1.7976931348623157e308",
          "1e-400", "-1e-400", "0.00012345678901234567", "12345678901234567e10", "9007199254740993",
          "-12345678901234567", "9223372036854775807", "9223372036854775808",
          "18446744073709551615", "-9223372036854775808", "12345678901234567890"}) {
        EXPECT_TRUE(agree(document(number))) << number;
    }
    for (const char* text : {R"("")", R"("\u00e9\n\"\\")", R"("\ud83d\ude00 x")",
                             "\"\xC3\xA9\xF0\x9F\x98\x80\"", R"("a\/b")"}) {
        EXPECT_TRUE(agree(document("1", text))) << text;
    }
    // Fractions of over 17 significant digits, integers beyond 64 bits, too large, malformed:
    // left to the full reader.
    for (const char* number :
         {"1.234567890123456789", "-801.2345678901234568e20", "12345678901234567890e-1",
          "123456789012345678901234567890.0", "18446744073709551616", "-9223372036854775809",
          "1e400", "01", "1.", ".5", "-", "+1", "1e", "0x10", "NaN", "1 2", "\"1\""}) {
        EXPECT_FALSE(agree(document(number))) << number;
    }
    for (const char* text :
         {R"("\x")", R"("\ud800")", "\"a\x01\"", "\"\xC0\xAF\"", R"("a)", "1", "null"}) {
        EXPECT_FALSE(agree(document("1", text))) << text;
    }
}

TEST(CanonicalProjectReader, DeclinesEveryOtherForm) {
    const std::string base = document();
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = base;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string cases[] = {
        replaced(R"("designer":"",)", R"("designer":"","designer":"x",)"),  // repeated member
        replaced(R"("designer":"",)", R"("extra":[1,{"a":null}],"designer":"",)"),
        replaced(R"("designer")", R"("d\u0065signer")"),    // a key with an escape
        replaced(R"("unicode":"A",)", ""),                  // fine: optional
        replaced(R"("unicode":"A")", R"("unicode":null)"),  // fine: null
        replaced(R"("unicode":"A")", R"("unicode":5)"),
        replaced(R"("lineGap":200,)", ""),
        replaced(R"([[0,0],[10,10]])", R"([[0,0],[10,10,1]])"),
        replaced(R"([[0,0],[10,10]])", R"([[0,0,7],[10,10]])"),
        replaced(R"([[0,0],[10,10]])", R"([[0,0]])"),
        replaced(R"({"closePath":{}})", R"({"closePath":{"_0":[1,1]}})"),
        replaced(R"({"moveTo":{"_0":[50,0]}})", R"({"moveTo":{"_0":[50,0]},"x":1})"),
        replaced(R"({"moveTo":{"_0":[50,0]}})", R"({"moveTo":{"_0":[50,0],"_1":[1,1]}})"),
        replaced(R"({"moveTo":{"_0":[50,0]}})", R"({"moveTo":{}})"),
        replaced(R"("unitsPerEm":1000)", R"("unitsPerEm":1000.0)"),  // fine: whole
        replaced(R"("unitsPerEm":1000)", R"("unitsPerEm":1000.5)"),
        replaced(R"("unitsPerEm":1000)", R"("unitsPerEm":9223372036854775808)"),
        replaced(R"("0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9")", R"("not a uuid")"),
        replaced(R"("value":-10)", R"("value":-10,)"),
        replaced(R"("value":-10)", R"("value" -10)"),
        replaced(R"(,"leftSideBearing")", R"("leftSideBearing")"),
        replaced(R"("verticalOffset":0)", R"("verticalOffset":nul)"),
        base + " x",
        base + "}",
        "[" + base + "]",
    };
    int taken = 0;
    for (const auto& text : cases) taken += agree(text);
    EXPECT_EQ(taken, 3);  // the optional, null and whole-number cases
}

// Every single-byte change of a small project: the one-pass reader never takes a text the full
// reader refuses or reads differently.
TEST(CanonicalProjectReader, NoSingleByteChangeMakesTheReadersDiffer) {
    const std::string base = document("-1.5e3", R"("\u00e9")");
    int taken = 0;
    for (std::size_t i = 0; i < base.size(); ++i) {
        for (const char c : {'"', '\\', ',', ':', '{', '}', '[', ']', '0', '9', '-', '.', 'e', ' ',
                             'n', 'x', '\x01'}) {
            std::string changed = base;
            changed[i] = c;
            taken += agree(changed);
            if (HasFailure()) return;
        }
        std::string removed = base;
        removed.erase(i, 1);
        taken += agree(removed);
        if (HasFailure()) return;
    }
    EXPECT_GT(taken, 100);  // changed texts and digits still read in one pass
}

// A file in the writer's layout is read a glyph at a time, split where the layout puts each
// glyph's first and last line. Texts that only look like that layout, or that join their parts
// wrongly, still read exactly as the full reader reads them, or not at all.
TEST(CanonicalProjectReader, TheWritersLayoutReadsAGlyphAtATimeAsTheFullReaderReadsIt) {
    FontProject project = decodeProject(document());
    project.glyphs.push_back(project.glyphs[0]);
    project.glyphs[1].name = "b\n    },\n    {";  // escaped in the file: no line of its own
    project.glyphs.push_back(project.glyphs[0]);
    project.glyphs[2].unicode.reset();
    const std::string base = encodeProject(project);
    ASSERT_NE(base.find(projectLayout::glyphsStart), std::string::npos);
    const auto replaced = [&](const std::string& from, const std::string& to, bool last = false) {
        std::string text = base;
        const std::size_t at = last ? text.rfind(from) : text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const auto kerning = base.find(",\n  \"kerningPairs\"");
    const struct {
        std::string text;
        bool glyphAtATime;       // read a glyph at a time
        bool inOnePass = false;  // not so, but whole in one pass
    } cases[] = {
        {base, true},
        // A glyph's inner line at a glyph's indentation: not where the glyph ends.
        {replaced("\n        }", "\n    }"), false, true},
        {replaced("\n    },\n    {", "\n    } ,\n    {"), false, true},
        {replaced("\n    },\n    {", "\n    }\n    ,{"), false, true},
        {replaced("\n    }\n  ]", "\n    }\n  ,]", true), false},
        {replaced("\n    }\n  ]", "\n    },\n  ]", true), false},
        {replaced("\n    },\n    {", "\n    },\n    1,\n    {"), false},
        {replaced("\n    },\n    {", "\n    }\n    {"), false},
        {replaced("\"glyphs\" : [\n    {", "\"glyphs\" : [\n    {\n      \"x\" : 1,"), false},
        // The list once more after the glyphs, or moved after the pairs.
        {std::string(base).insert(kerning, ",\n  \"glyphs\" : [\n\n  ]"), false},
        {std::string(base).insert(kerning, ",\n  \"glyphs\" : [\n    {\n    }\n  ]"), false},
        {base.substr(0, base.find(",\n  \"glyphs\"")) +
             base.substr(kerning, base.rfind('}') - kerning) +
             base.substr(base.find(",\n  \"glyphs\""), kerning - base.find(",\n  \"glyphs\"")) +
             "\n}",
         true},
        {base + "\n]", false},
        {base.substr(0, base.rfind("\n  ]")), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(agreeReadAsAFile(c.text), c.glyphAtATime) << c.text;
        EXPECT_EQ(agree(c.text), c.glyphAtATime || c.inOnePass) << c.text;
    }
    // Read as a file through reads of any size, whose ends fall anywhere in the text and across
    // the lines that join its parts, the writer's layout reads a glyph at a time.
    for (const std::size_t readSize : {1, 2, 5, 64, 4096}) {
        EXPECT_EQ(windowRead(base, readSize), base) << readSize;
    }
    // Every single-byte change where the parts join.
    std::vector<std::size_t> joins;
    for (const std::string_view mark : {"\n  \"glyphs\" : [", "\n    {", "\n    }", "\n  ]"}) {
        for (std::size_t at = base.find(mark); at != std::string::npos;
             at = base.find(mark, at + 1)) {
            joins.push_back(at);
        }
    }
    for (const std::size_t join : joins) {
        for (std::size_t i = join > 4 ? join - 4 : 0; i < std::min(base.size(), join + 24); ++i) {
            for (const char c : {'"', ',', '{', '}', '[', ']', ' ', '\n', 'x'}) {
                std::string changed = base;
                changed[i] = c;
                agreeReadAsAFile(changed, 16 + i % 16);
            }
            std::string removed = base;
            agreeReadAsAFile(removed.erase(i, 1), 16 + i % 16);
            if (HasFailure()) return;
        }
    }
}
