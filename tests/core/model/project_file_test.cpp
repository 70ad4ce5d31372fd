/*
 * Tests the project file codec. encodeProject must write a fixed pretty JSON form that matches a
 * stored fixture byte for byte, decodeProject must read it back field by field, and round trips
 * must keep every number bit for bit. smallProject is the project the fixture holds,
 * expectSameProject compares two projects field by field, and oneGlyphProject builds a compact
 * one-glyph text in which single fields or path commands can be varied. Failures are checked
 * through ProjectFileError's kind and its coding path, which names the failing value, such as
 * glyphs[0].advanceWidth.
 */
#include "Quillmark/core/model/project_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Quillmark/core/model/project_file_layout.hpp"

using namespace quillmark::core;

namespace {

// Reads the fixture in binary so its bytes compare exactly. A missing file gives an empty string,
// which then fails the comparison.
std::string readFixture(const char* name) {
    std::ifstream in(std::string(QUILLMARK_MODEL_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// This is the project stored in small.fontproj. Its text fields hold a quote, a backslash and a
// newline that the writer must escape. The second glyph has neither a unicode nor a fontPath.
FontProject smallProject() {
    FontProject p;
    p.id = *Uuid::parse("6f1c2b9a-0d3e-4a5b-8c7d-112233445566");
    p.name = "Test \"Font\"";
    p.designer = "Ada\\Q";
    p.version = "1.2";
    p.copyright = "\xC2\xA9 2026\nAll rights reserved";
    p.unitsPerEm = 2048;
    p.ascender = 1638.5;
    p.descender = -410;
    p.capHeight = 1434;
    p.xHeight = 1024;
    p.lineGap = 0.1;

    Glyph a;
    a.id = *Uuid::parse("0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9");
    a.unicode = "A";
    a.name = "A";
    a.svgPath = "M0 0 L10 0 Z";
    a.viewBox = {0, 0, 10, 10};
    // storeMetrics takes advanceWidth, leftSideBearing, rightSideBearing, verticalOffset and scale
    // in that order, as the designated initializer in the drawing test and the 1 to 5 values of
    // oneGlyphProject show.
    a.storeMetrics({600, 50, 50, 0, 1});
    a.boundingBox = {50, 0, 500, 700};
    a.fontPath = {PathCommand::moveTo({50, 0}), PathCommand::lineTo({550, 0}),
                  PathCommand::curveTo({550, 350}, {300.25, 700}, {50, 700}),
                  PathCommand::closePath()};

    Glyph notdef;
    notdef.id = *Uuid::parse("FFFFFFFF-0000-4000-8000-000000000001");
    notdef.name = ".notdef";
    notdef.viewBox = {0, 0, 100, 100};
    notdef.storeMetrics({500, 0, 0, -12.5, 0.75});
    p.glyphs = {a, notdef};

    KerningPair pair;
    pair.id = *Uuid::parse("12345678-9abc-4def-8123-456789abcdef");
    pair.leftGlyph = "A";
    pair.rightGlyph = "V";
    pair.value = -80;
    p.kerningPairs = {pair};
    return p;
}

// Each field is checked on its own so that a failure names the field. Metrics are compared through
// metrics().
void expectSameGlyph(const Glyph& actual, const Glyph& expected) {
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.unicode, expected.unicode);
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.svgPath, expected.svgPath);
    EXPECT_EQ(actual.viewBox, expected.viewBox);
    EXPECT_EQ(actual.metrics(), expected.metrics());
    EXPECT_EQ(actual.boundingBox, expected.boundingBox);
    EXPECT_EQ(actual.fontPath, expected.fontPath);
}

void expectSameProject(const FontProject& actual, const FontProject& expected) {
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.designer, expected.designer);
    EXPECT_EQ(actual.version, expected.version);
    EXPECT_EQ(actual.copyright, expected.copyright);
    EXPECT_EQ(actual.unitsPerEm, expected.unitsPerEm);
    EXPECT_EQ(actual.ascender, expected.ascender);
    EXPECT_EQ(actual.descender, expected.descender);
    EXPECT_EQ(actual.capHeight, expected.capHeight);
    EXPECT_EQ(actual.xHeight, expected.xHeight);
    EXPECT_EQ(actual.lineGap, expected.lineGap);
    // ASSERT stops the comparison before indexing when the glyph counts differ.
    ASSERT_EQ(actual.glyphs.size(), expected.glyphs.size());
    for (std::size_t i = 0; i < actual.glyphs.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        expectSameGlyph(actual.glyphs[i], expected.glyphs[i]);
    }
    EXPECT_EQ(actual.kerningPairs, expected.kerningPairs);
}

// A minimal project text with one glyph whose fontPath is `command` (or `glyphExtra` members).
std::string oneGlyphProject(const std::string& command, const std::string& glyphExtra = "",
                            const std::string& topExtra = "") {
    // topExtra is placed among the top-level members before kerningPairs, glyphExtra among the
    // glyph's members before fontPath, and command inside fontPath's array. Each extra must end
    // with a comma, and an empty command gives an empty fontPath.
    return R"({"id":"6F1C2B9A-0D3E-4A5B-8C7D-112233445566","name":"F","designer":"",)"
           R"("version":"1","copyright":"","unitsPerEm":1000,"ascender":800,)"
           R"("descender":-200,"capHeight":700,"xHeight":500,"lineGap":0,)" +
           topExtra +
           R"("kerningPairs":[],"glyphs":[{"id":"0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9",)"
           R"("name":"a","svgPath":"","viewBox":[[0,0],[1,1]],"advanceWidth":1,)"
           R"("leftSideBearing":2,"rightSideBearing":3,"verticalOffset":4,"scale":5,)"
           R"("boundingBox":[[0,0],[0,0]],)" +
           glyphExtra + R"("fontPath":[)" + command + "]}]}";
}

}  // namespace

TEST(ProjectFile, WritesTheExactPrettyForm) {
    // Any change to the writer's spacing, key order or number formatting fails this comparison.
    EXPECT_EQ(encodeProject(smallProject()), readFixture("small.fontproj"));
}

// The glyph-at-a-time reader finds each glyph by these lines.
TEST(ProjectFile, TheGlyphListIsLaidOutAsTheLayoutSays) {
    namespace layout = projectLayout;
    FontProject project = smallProject();
    // The copied glyph makes three glyphs, so the walk crosses two glyph boundaries.
    project.glyphs.push_back(project.glyphs.front());
    const std::string text = encodeProject(project);
    const std::size_t start = text.find(layout::glyphsStart);
    ASSERT_NE(start, std::string::npos);
    // Each glyph ends at the first closing line after its start, followed by the next glyph's
    // opening line or by the list's closing line.
    std::size_t glyphs = 0;
    // Each pass finds the next glyphEnd. When nextGlyph follows it, one boundary is counted and
    // the walk goes on; otherwise glyphsEnd must follow. The boundaries number one fewer than the
    // glyphs, hence the + 1 below.
    for (std::size_t at = start + layout::glyphsStart.size();; ++glyphs) {
        at = text.find(layout::glyphEnd, at);
        ASSERT_NE(at, std::string::npos);
        at += layout::glyphEnd.size();
        if (text.compare(at, layout::nextGlyph.size(), layout::nextGlyph) == 0) continue;
        EXPECT_EQ(text.compare(at, layout::glyphsEnd.size(), layout::glyphsEnd), 0);
        break;
    }
    EXPECT_EQ(glyphs + 1, project.glyphs.size());
}

TEST(ProjectFile, ReadsTheFixtureFieldByField) {
    FontProject read = decodeProject(readFixture("small.fontproj"));
    expectSameProject(read, smallProject());
    // A glyph without a unicode key must read as no value, not as an empty string.
    EXPECT_FALSE(read.glyphs[1].unicode.has_value());
}

// Reading into a project that holds another one (as the controller reads into the document an
// open replaced) leaves nothing of the old one behind: fewer glyphs and pairs, shorter paths, a
// character where the file has none.
TEST(ProjectFile, ReadingIntoAnOlderProjectOverwritesAllOfIt) {
    const std::string text = readFixture("small.fontproj");
    FontProject older = smallProject();
    for (auto& glyph : older.glyphs) {
        // Every field of the older glyphs is made longer or different, so anything the decoder
        // fails to overwrite shows in the comparison.
        glyph.unicode = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 long enough for the heap";
        glyph.name += " with a name longer than the short form";
        glyph.fontPath.insert(glyph.fontPath.end(), 40, PathCommand::lineTo({1, 2}));
        glyph.storeMetrics({1, 2, 3, 4, 5});
    }
    // The extra three glyphs and five pairs mean the read must shrink both lists.
    older.glyphs.insert(older.glyphs.end(), 3, older.glyphs.front());
    older.kerningPairs.insert(older.kerningPairs.end(), 5, older.kerningPairs.front());
    older.copyright.clear();

    // Half the fixture is truncated JSON. Its decode must throw, and the full decode that follows
    // must still overwrite whatever the failed attempt changed.
    const std::string broken = text.substr(0, text.size() / 2);
    EXPECT_THROW(decodeProject(broken, 0, older), ProjectFileError);
    decodeProject(text, 0, older);
    expectSameProject(older, smallProject());
    EXPECT_FALSE(older.glyphs[1].unicode.has_value());

    // And into a project with fewer of everything.
    FontProject smaller;
    // The empty target checks that lists grow from nothing as well as shrink.
    decodeProject(text, 0, smaller);
    expectSameProject(smaller, smallProject());
}

TEST(ProjectFile, NewProjectRoundTrips) {
    FontProject fresh;
    // A default project round trips with its defaults: name My Font, unitsPerEm 1000 and lineGap
    // 200.
    FontProject back = decodeProject(encodeProject(fresh));
    expectSameProject(back, fresh);
    EXPECT_EQ(back.name, "My Font");
    EXPECT_EQ(back.unitsPerEm, 1000);
    EXPECT_EQ(back.lineGap, 200);
}

TEST(ProjectFile, AwkwardValuesRoundTripExactly) {
    FontProject p = smallProject();
    p.name = std::string("\xF0\x9F\x98\x80 e\xCC\x81 \t\x01 \"/\\", 15);  // emoji, decomposed é
    // int64 minimum, the most negative double, the smallest denormal, 1e21 and 0.1 + 0.2 (which is
    // not 0.3) each test the edges of the number writer and reader.
    p.unitsPerEm = std::numeric_limits<std::int64_t>::min();
    p.ascender = 1.0 / 3;
    p.descender = -std::numeric_limits<double>::max();
    p.capHeight = std::numeric_limits<double>::denorm_min();
    p.xHeight = 1e21;
    p.lineGap = 0.1 + 0.2;
    Glyph& g = p.glyphs[0];
    g.unicode = "\xE2\x82\xAC";
    // 4503599627370497 is 2^52 + 1, still exact in a double, so one lost bit of precision would
    // show.
    g.storeMetrics({1e-300, -0.000123, 123456789.123, 4503599627370497.0, 1.0005});
    g.viewBox = {-1.5, 2.25, -3, 1e300};
    g.boundingBox = {1, 2, 3, 4};
    g.fontPath.push_back(PathCommand::moveTo({-7e-7, 9.999999999999999e22}));
    p.kerningPairs[0].value = -0.5;
    // The copy gets a new id but the same glyph names, so a pair repeating another pair must
    // survive as well.
    p.kerningPairs.push_back(p.kerningPairs[0]);
    p.kerningPairs[1].id = Uuid::generate();
    expectSameProject(decodeProject(encodeProject(p)), p);
}

// Each case spoils one value with inf, -inf and then NaN. Encoding must throw invalidValue, with
// the coding path naming exactly that value.
TEST(ProjectFile, NonFiniteValueFailsTheWholeEncoding) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        void (*spoil)(FontProject&, double);
        const char* path;
    } cases[] = {
        {[](FontProject& p, double v) {
             p.glyphs[0].storeMetrics({v, 0, 0, 0, 1});
         },
         "glyphs[0].advanceWidth"},
        {[](FontProject& p, double v) { p.ascender = v; }, "ascender"},
        {[](FontProject& p, double v) { p.kerningPairs[0].value = v; }, "kerningPairs[0].value"},
        {[](FontProject& p, double v) { p.glyphs[1].viewBox.height = v; },
         "glyphs[1].viewBox[1][1]"},
        {[](FontProject& p, double v) {
             // Command 2 is replaced by a curve whose third point has a bad x, which the path
             // spells curveTo._2[0]: the point keys are _0 to _2, and [0] is the x coordinate.
             p.glyphs[0].fontPath[2] = PathCommand::curveTo({0, 0}, {0, 0}, {v, 0});
         },
         "glyphs[0].fontPath[2].curveTo._2[0]"},
    };
    for (const auto& c : cases) {
        for (double bad : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
            FontProject p = smallProject();
            c.spoil(p, bad);
            try {
                std::string bytes = encodeProject(p);
                // Reaching this line means the encoder returned bytes for a non-finite value, so
                // the case fails.
                ADD_FAILURE() << c.path << ": produced " << bytes.size() << " bytes";
            } catch (const ProjectFileError& error) {
                EXPECT_EQ(error.kind(), ProjectFileError::Kind::invalidValue);
                EXPECT_EQ(error.codingPath(), c.path);
            }
        }
    }
}

// A project of several megabytes, streamed: the pieces join to the bytes encoded whole, and a
// value that fails at the end fails as the whole encoding does, after pieces have gone out.
TEST(ProjectFile, StreamedEncodingGivesTheSameBytesAndErrors) {
    FontProject p = smallProject();
    Glyph outline = p.glyphs[0];
    outline.unicode.reset();
    outline.fontPath.clear();
    // 40 curves per glyph across 300 copies push the text past 3 << 20 bytes, so a streamed write
    // must give several pieces.
    for (int i = 0; i < 40; ++i) {
        outline.fontPath.push_back(PathCommand::curveTo({i + 0.25, 1.0 / 3}, {-i * 7.5, 1e-9 * i},
                                                        {i * 1.125, 123456.75}));
    }
    for (int i = 0; i < 300; ++i) {
        outline.id = Uuid::generate();
        outline.name = "glyph" + std::to_string(i);
        p.glyphs.push_back(outline);
    }
    const std::string whole = encodeProject(p);
    ASSERT_GT(whole.size(), 3u << 20);
    std::vector<std::size_t> sizes;
    std::string joined, room;
    // The sink receives the pieces in order, and joining them must reproduce the text encoded
    // whole.
    encodeProject(
        p,
        [&](std::string_view piece) {
            sizes.push_back(piece.size());
            joined += piece;
        },
        room);
    EXPECT_EQ(joined, whole);
    EXPECT_GE(sizes.size(), 3u);
    // No single piece may reach 2 << 20 bytes, which is 2 MiB.
    EXPECT_LT(*std::max_element(sizes.begin(), sizes.end()), 2u << 20);

    // Only the last kerning pair gets infinity. Its path reads kerningPairs[0] because the project
    // holds just one pair.
    p.kerningPairs.back().value = std::numeric_limits<double>::infinity();
    std::string expected;
    try {
        encodeProject(p);
    } catch (const ProjectFileError& error) {
        expected = error.what();
    }
    ASSERT_EQ(expected, "kerningPairs[0].value: Unable to encode the number infinity in JSON.");
    std::size_t given = 0;
    try {
        encodeProject(
            p, [&](std::string_view piece) { given += piece.size(); }, room);
        ADD_FAILURE() << "no error";
    } catch (const ProjectFileError& error) {
        EXPECT_EQ(error.kind(), ProjectFileError::Kind::invalidValue);
        EXPECT_EQ(error.what(), expected);
    }
    // A positive count shows that pieces were delivered before the error was thrown.
    EXPECT_GT(given, 0u);
}

TEST(ProjectFile, InvalidUtf8TextFailsTheEncoding) {
    FontProject p = smallProject();
    // A lone 0xFF byte is never valid UTF-8, so encoding must refuse it.
    p.glyphs[1].name = "bad\xFF";
    EXPECT_THROW(encodeProject(p), ProjectFileError);
}

TEST(ProjectFile, UnicodeAbsentOrNullReadsAsNone) {
    std::string encoded = encodeProject(smallProject());
    // find equal to rfind means at most one unicode key, so a glyph without a unicode writes no
    // key at all.
    EXPECT_EQ(encoded.find("\"unicode\""), encoded.rfind("\"unicode\""));  // only glyph A has one

    // An explicit null reads the same as an absent key.
    FontProject withNull = decodeProject(oneGlyphProject("", R"("unicode":null,)"));
    EXPECT_FALSE(withNull.glyphs[0].unicode.has_value());
    FontProject withText = decodeProject(oneGlyphProject("", R"("unicode":"\u00e9",)"));
    EXPECT_EQ(withText.glyphs[0].unicode, "\xC3\xA9");
}

// The cases cover these forms: extra keys and extra coordinates are ignored, closePath ignores any
// arguments, the _0 to _2 keys may come in any order, and a point takes only its first two
// numbers.
TEST(ProjectFile, PathCommandForms) {
    struct Case {
        const char* json;
        PathCommand expected;
    } cases[] = {
        {R"({"lineTo":{"_0":[1,2]},"other":5})", PathCommand::lineTo({1, 2})},
        {R"({"closePath":{}})", PathCommand::closePath()},
        {R"({"closePath":{"_0":[1,2]}})", PathCommand::closePath()},
        {R"({"moveTo":{"_0":[1.5,-2,99],"_9":0}})", PathCommand::moveTo({1.5, -2})},
        {R"({"curveTo":{"_2":[5,6],"_0":[1,2],"_1":[3,4]}})",
         PathCommand::curveTo({1, 2}, {3, 4}, {5, 6})},
    };
    for (const auto& c : cases) {
        FontProject p = decodeProject(oneGlyphProject(c.json));
        ASSERT_EQ(p.glyphs[0].fontPath.size(), 1u) << c.json;
        EXPECT_EQ(p.glyphs[0].fontPath[0], c.expected) << c.json;
    }
}

TEST(ProjectFile, ReadsExactlyWhatIsStored) {
    // Extra keys are dropped, inconsistent spacing is kept, whole numbers read as numbers.
    FontProject p = decodeProject(oneGlyphProject(
        R"({"moveTo":{"_0":[0,0]}})", R"("extraGlyphKey":{"deep":[1,2,{"x":null}]},)",
        R"("futureKey":[true,false],"unitsPerEm2":"x",)"));
    const Glyph& g = p.glyphs[0];
    // Unknown keys at both levels are skipped, including unitsPerEm2, whose string value would
    // fail if it were taken as unitsPerEm.
    EXPECT_EQ(g.metrics(), (GlyphMetrics{1, 2, 3, 4, 5}));
    EXPECT_EQ(p.unitsPerEm, 1000);
    EXPECT_EQ(p.lineGap, 0);
    EXPECT_EQ(p.glyphs[0].fontPath, std::vector{PathCommand::moveTo({0, 0})});
}

TEST(ProjectFile, WholeFractionlessUnitsPerEmAccepted) {
    std::string text = encodeProject(smallProject());
    auto replaced = [&](const std::string& value) {
        std::string copy = text;
        // Replaces the first 2048 in the text, which is smallProject's unitsPerEm.
        copy.replace(copy.find("2048"), 4, value);
        return copy;
    };
    EXPECT_EQ(decodeProject(replaced("1000")).unitsPerEm, 1000);
    EXPECT_EQ(decodeProject(replaced("1000.0")).unitsPerEm, 1000);
    // 1000.0 and 1e3 are whole values and are accepted as 1000. 1000.5 has a fraction and must
    // throw.
    EXPECT_EQ(decodeProject(replaced("1e3")).unitsPerEm, 1000);
    EXPECT_EQ(decodeProject(replaced("-9223372036854775808")).unitsPerEm,
              std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(decodeProject(replaced("1000.5")), ProjectFileError);
}

// Every number the writer produces reads back bit for bit, also where the shortest form is a
// whole number beyond 64 bits or negative zero.
TEST(ProjectFile, AwkwardDoublesRoundTripBitForBit) {
    const double values[] = {
        9007199254740993.0,      // 2^53 + 1, which rounds to 2^53
        18446744073709551616.0,  // 2^64
        1e20,
        1.2345678901234568e20,
        -1.2345678901234568e20,
        9223372036854775808.0,  // 2^63
        -9223372036854775808.0,
        5e-324,
        -0.0,
        1.7976931348623157e308,
        -1.7976931348623157e308,
    };
    for (const double value : values) {
        FontProject p = smallProject();
        p.ascender = value;
        // The value is also stored negated in a point, so both signs are checked, including the
        // pair 0.0 and -0.0.
        p.glyphs[0].fontPath[1] = PathCommand::lineTo({value, -value});
        p.kerningPairs[0].value = value;
        const std::string bytes = encodeProject(p);
        FontProject back;
        ASSERT_NO_THROW(back = decodeProject(bytes)) << value << "\n" << bytes.substr(0, 400);
        // Comparing bits tells -0.0 from 0.0, which == treats as equal.
        const auto bits = std::bit_cast<std::uint64_t>(value);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.ascender), bits) << value;
        const Point end = back.glyphs[0].fontPath[1].points()[0];
        EXPECT_EQ(std::bit_cast<std::uint64_t>(end.x), bits) << value;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(end.y), std::bit_cast<std::uint64_t>(-value));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.kerningPairs[0].value), bits) << value;
        // Encoding the decoded project must give the same bytes again.
        EXPECT_EQ(encodeProject(back), bytes) << "a second round gives the same text";
    }
}

// Hand-written files: any number literal reads as the nearest double; text stays text.
TEST(ProjectFile, IntegerLiteralsBeyond64BitsReadAsTheNearestDouble) {
    struct Case {
        const char* literal;
        double expected;
    } cases[] = {
        {"99999999999999999999", 1e20},
        {"123456789012345678901", 123456789012345678901.0},
        {"18446744073709551616", 18446744073709551616.0},
        {"18446744073709551615", 18446744073709551615.0},
        {"-9223372036854775809", -9223372036854775809.0},
        {"-123456789012345678901234567890", -123456789012345678901234567890.0},
        {"100000000000000000000000000000000000000000", 1e41},
    };
    for (const auto& c : cases) {
        const std::string json =
            oneGlyphProject(std::string(R"({"lineTo":{"_0":[)") + c.literal + ",-1]}}",
                            R"("unicode":"123456789012345678901\"12345678901234567890123",)");
        FontProject p;
        ASSERT_NO_THROW(p = decodeProject(json)) << c.literal;
        EXPECT_EQ(p.glyphs[0].fontPath[0].points()[0].x, c.expected) << c.literal;
        EXPECT_EQ(p.glyphs[0].unicode, "123456789012345678901\"12345678901234567890123");
    }
    // A whole number that no 64-bit integer holds is refused where one is required.
    try {
        // The first 1000 in oneGlyphProject's text is unitsPerEm, which must be a 64-bit whole
        // number.
        decodeProject(oneGlyphProject("").replace(oneGlyphProject("").find("1000"), 4,
                                                  "123456789012345678901"));
        ADD_FAILURE() << "unitsPerEm beyond 64 bits was accepted";
    } catch (const ProjectFileError& error) {
        EXPECT_EQ(error.kind(), ProjectFileError::Kind::invalidValue);
        EXPECT_EQ(error.codingPath(), "unitsPerEm");
    }
    // Numbers that are not JSON stay refused.
    for (const char* bad : {"01", "1e400", "-", "123456789012345678901x", "1.e5"}) {
        EXPECT_THROW(
            decodeProject(oneGlyphProject(std::string(R"({"lineTo":{"_0":[)") + bad + ",1]}}")),
            ProjectFileError)
            << bad;
    }
}
