// Numbers of the font-data document: every JSON number literal, integer literals beyond 64 bits
// included, is read as the nearest double, and what the application's writer writes reaches
// inkpress unchanged.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "Quillmark/export/font_generator.hpp"
#include "inkpress/document/font_document.hpp"
#include "inkpress/failure.hpp"
#include "tests/inkpress/inkpress_run.hpp"

namespace inkpress {
namespace {

double nearest(const std::string& literal) {
    double value = 0;
    const auto result = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << literal;
    return value;
}

std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// The value of every kerning pair and the document's "unitsPerEm", as inkpress reads them.
struct ReadNumbers {
    double unitsPerEm;
    std::vector<double> values;
};

ReadNumbers readNumbers(const std::string& json) {
    const auto document = FontDocument::fromText(json);
    ReadNumbers read{readNumber(document->top(), "unitsPerEm", 0), {}};
    for (const PairInput& pair : *document->kerningPairs())
        read.values.push_back(readNumber(pair.value, "value", 0));
    return read;
}

TEST(FontDataNumbers, IntegerLiteralsBeyond64BitsReadAsTheNearestDouble) {
    const std::vector<std::string> literals = {
        "18446744073709551616",      // 2^64
        "18446744073709551615",      // the largest unsigned 64-bit integer
        "123456789012345683968",     // 1.2345678901234568e20 as the writer gives it
        "123456789012345678901",     // not a double itself: rounds
        "-9223372036854775809",      // below the smallest signed 64-bit integer
        "100000000000000000000000",  // 1e23, halfway cases are rounded to even
        "9007199254740993",          // 2^53 + 1
        "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589"
        "558632766878171540458953514382464234321326889464182768467546703537516986049910576551282"
        "076245490090389328944075868508455133942304583236903222948165808559332123348274797826204"
        "144723168738177180919299881250404026184124858368",  // the largest double, all digits
        "5e-324",
        "-0.0",
        "1.7976931348623157e308"};
    std::string json = R"({"unitsPerEm": 123456789012345678901234, "kerningPairs": [)";
    for (std::size_t i = 0; i < literals.size(); ++i)
        json +=
            (i ? ",\n" : "") + std::string(R"({"leftGlyph": "A", "value": )") + literals[i] + "}";
    json += "]}";
    const ReadNumbers read = readNumbers(json);
    EXPECT_EQ(bits(read.unitsPerEm), bits(nearest("123456789012345678901234")));
    ASSERT_EQ(read.values.size(), literals.size());
    for (std::size_t i = 0; i < literals.size(); ++i)
        EXPECT_EQ(bits(read.values[i]), bits(nearest(literals[i]))) << literals[i];
}

TEST(FontDataNumbers, LongDigitRunsInsideStringsStayText) {
    const auto document =
        FontDocument::fromText(R"({"name": "123456789012345678901234", "glyphs": [{"name":
                                  "x\"123456789012345678901234", "advanceWidth": 1e20}]})");
    EXPECT_EQ(readText(document->top(), "name", ""), "123456789012345678901234");
    const GlyphInput& glyph = document->glyphs()->at(0);
    EXPECT_EQ(readTextView(glyph.name, "name", ""), "x\"123456789012345678901234");
    EXPECT_EQ(readNumber(glyph.advanceWidth, "advanceWidth", 0), 1e20);
}

TEST(FontDataNumbers, LiteralsBeyondADoubleOrMalformedStayErrors) {
    for (const std::string& number :
         {std::string("1") + std::string(400, '0'), std::string("1e400"),
          std::string("0123456789012345678901"), std::string("12345678901234567890123.")}) {
        SCOPED_TRACE(number);
        try {
            readNumbers(R"({"kerningPairs": [{"value": )" + number + "}]}");
            ADD_FAILURE() << "accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), FailureKind::Json);
        }
    }
}

// The awkward doubles through the application's font-data writer, then through inkpress: the
// parsed document holds the very doubles, and the kerning step logs each truncated value exactly.
TEST(FontDataNumbers, AwkwardDoublesRoundTripFromTheApplicationsWriter) {
    const std::vector<double> doubles = {9007199254740993.0,  // 2^53 + 1 as a double: 2^53
                                         18446744073709551616.0,
                                         1e20,
                                         1.2345678901234568e20,
                                         5e-324,
                                         -0.0,
                                         1.7976931348623157e308,
                                         -1.7976931348623157e308,
                                         -18446744073709551616.0 * 1024};
    quillmark::core::FontProject project;
    for (const char* name : {"A", "V"}) {
        quillmark::core::Glyph glyph;
        glyph.name = name;
        project.glyphs.push_back(glyph);
    }
    for (double value : doubles) project.kerningPairs.push_back({{}, "A", "V", value});
    const std::string json =
        quillmark::exporting::FontGenerator::makeFontData(project, [](const std::string&) {});

    const ReadNumbers read = readNumbers(json);
    ASSERT_EQ(read.values.size(), doubles.size());
    for (std::size_t i = 0; i < doubles.size(); ++i) {
        if (doubles[i] == 0)  // the sign of a zero is not kept; no font field could carry it
            EXPECT_EQ(read.values[i], 0.0);
        else
            EXPECT_EQ(bits(read.values[i]), bits(doubles[i])) << doubles[i];
    }

    const auto dir = testing::scratchDir();
    testing::writeFile(dir / "data.json", json);
    const testing::RunResult run =
        testing::runInkpress({(dir / "data.json").string(), (dir / "font.otf").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    for (double value : doubles) {
        if (std::trunc(value) == 0) continue;
        char line[400];
        std::snprintf(line, sizeof line, "  Adding: A + V = %.0f\n", std::trunc(value));
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
    EXPECT_NE(run.out.find("Skipped 2 pairs: A+V (value=0), A+V (value=0)\n"), std::string::npos)
        << run.out;
    // Far beyond 16 bits: the kerning step fails on its own terms and the font is still written.
    EXPECT_NE(run.out.find("✗ Error: Could not add kerning: "), std::string::npos) << run.out;
    EXPECT_TRUE(testing::otsAccepts(dir / "font.otf"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace inkpress
