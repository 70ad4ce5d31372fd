// Unit tests of the naming rules of font building.
#include <gtest/gtest.h>

#include "inkpress/document/glyph_name.hpp"
#include "inkpress/driver.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/sfnt/binary_search_fields.hpp"
#include "inkpress/sfnt/font_names.hpp"
#include "inkpress/sfnt/font_size_limits.hpp"
#include "inkpress/sfnt/name_table.hpp"

namespace inkpress {
namespace {

// Each pair is a raw name and the expected result; precomposed and decomposed é are both listed
// because they give different names.
TEST(GlyphNames, SanitizeGivesStandardAndUniNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Straße", "Stragermandblse"},
        {"Ω", "uni03A9"},
        {"", "glyph"},
        {"a b", "a b"},
        {"\xc3\xa9", "eacute"},
        {"e\xcc\x81", "euni0301"},
        {"å", "uni00E5"},
        {"😀", "uni1F600"},
        {"Æon", "AEon"},
        {"Ñ", "uni00D1"},
        {"É", "uni00C9"},
        {".notdef", ".notdef"},
    };
    // Streaming raw after the check labels a failing case with its input.
    for (const auto& [raw, expected] : cases) EXPECT_EQ(sanitizeGlyphName(raw), expected) << raw;
}

// Single digits take their English names, longer digit strings a "digit" prefix; anything with a
// non-digit, or empty, is left to other rules.
TEST(GlyphNames, OnlyAllDigitNamesAreRenamed) {
    EXPECT_EQ(digitGlyphName("5"), "five");
    EXPECT_EQ(digitGlyphName("0"), "zero");
    EXPECT_EQ(digitGlyphName("12"), "digit12");
    EXPECT_EQ(digitGlyphName("007"), "digit007");
    EXPECT_EQ(digitGlyphName("A1"), std::nullopt);
    EXPECT_EQ(digitGlyphName(""), std::nullopt);
}

TEST(GlyphNames, WrittenNamesAreUniqueAndFreeOfControlCharacters) {
    std::vector<MendedName> mended;
    const auto names = writtenGlyphNames(
        {".notdef", "A", "A", "A.1", "A", "x\x01y", std::string(300, 'n')}, mended);
    // "A.1" is a real name further on, so the duplicates skip it.
    EXPECT_EQ(names, (std::vector<std::string>{".notdef", "A", "A.2", "A.1", "A.3", "x_y",
                                               std::string(255, 'n')}));
    // Four names were changed: the second and third "A", the one with a control character and the
    // one cut from 300 to 255 characters.
    EXPECT_EQ(mended.size(), 4u);
}

// The 80-character case shows the 63-character cap; "()" loses every character and falls back to
// "MyFont".
TEST(FontNames, PostScriptNameIsPrintableAsciiWithoutSpecials) {
    EXPECT_EQ(mendPostScriptName("MyFont"), "MyFont");
    EXPECT_EQ(mendPostScriptName("Café[1]/%"), "Cafe1");
    EXPECT_EQ(mendPostScriptName("Straße"), "Strasse");
    EXPECT_EQ(mendPostScriptName("()"), "MyFont");
    EXPECT_EQ(mendPostScriptName(std::string(80, 'x')), std::string(63, 'x'));
}

TEST(FontNames, MacRomanKeepsWhatItCanEncode) {
    EXPECT_TRUE(macRomanCanEncode("Ünïcødé Ω"));
    EXPECT_FALSE(macRomanCanEncode("Łódź"));
    EXPECT_EQ(mendForMacRoman("Łódź"), "Lódz");
    EXPECT_EQ(mendForMacRoman("a中"), "azhong");
    EXPECT_EQ(mendForMacRoman("\xf0\x9f\x98\x80"), "?");  // no Latin form
    EXPECT_EQ(encodeMacRoman("é"), "\x8e");
}

TEST(NameTable, TextSizeIsCheckedAsUtf16) {
    // Returns false only for a Failure, after checking its kind; any other exception escapes and
    // fails the test.
    const auto fits = [](const std::string& text) {
        try {
            checkNameTextSize(text, "\"name\"");
            return true;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), FailureKind::NameTable);
            return false;
        }
    };
    // The limit is 65,534 UTF-16 bytes: 32,767 accents are 65,534 bytes and fit, one more makes
    // 65,536; 16,383 emoji are 65,532 bytes, so a following "a" (2 bytes) still fits while another
    // emoji does not.
    const std::string e = "\xc3\xa9", emoji = "\xf0\x9f\x98\x80";  // 2 and 4 UTF-16 bytes
    EXPECT_TRUE(fits(""));
    EXPECT_TRUE(fits(std::string(32767, 'a')));  // 65,534 bytes
    EXPECT_FALSE(fits(std::string(32768, 'a')));
    std::string accents, emojis;
    for (int i = 0; i < 32767; ++i) accents += e;
    for (int i = 0; i < 16383; ++i) emojis += emoji;
    EXPECT_TRUE(fits(accents));
    EXPECT_FALSE(fits(accents + e));
    EXPECT_TRUE(fits(emojis + "a"));  // 65,534 bytes
    EXPECT_FALSE(fits(emojis + emoji));
}

TEST(FontSizeLimits, TablesAndFontsBeyondWhatReadersLoadAreRefused) {
    constexpr std::size_t MiB = 1024 * 1024;
    struct Case {
        std::map<std::string, std::size_t> sizes;
        FontFormat format;
        // Refused cases must throw a Range Failure whose message contains this text; the same
        // sizes can pass for one format and fail for another, as 150 MiB + 1 of glyf does for Ttf
        // and Woff2.
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {{{"glyf", 150 * MiB}, {"loca", 4}}, FontFormat::Woff, nullptr},
        {{{"glyf", 150 * MiB + 1}, {"loca", 4}},
         FontFormat::Woff,
         "the font's glyf table would take"},
        {{{"glyf", 150 * MiB + 1}}, FontFormat::Woff2, "glyf table"},
        {{{"glyf", 150 * MiB + 1}}, FontFormat::Ttf, nullptr},
        {{{"CFF ", 150 * MiB}, {"GPOS", 150 * MiB}}, FontFormat::Woff2, "the font would take"},
        {{{"CFF ", 150 * MiB}, {"GPOS", 150 * MiB}}, FontFormat::Otf, nullptr},
        {{{"CFF ", 1024 * MiB + 1}}, FontFormat::Otf, "the font's CFF table"},
        {{{"glyf", 600 * MiB}, {"loca", 500 * MiB}}, FontFormat::Ttf, "the font would take"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(formatName(c.format)));
        if (!c.refusal) {
            EXPECT_NO_THROW(checkFontSizeLimits(c.sizes, c.format));
            continue;
        }
        try {
            checkFontSizeLimits(c.sizes, c.format);
            // Reached only when no exception was thrown for a case that should be refused.
            ADD_FAILURE() << "accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), FailureKind::Range);
            EXPECT_NE(std::string(failure.what()).find(c.refusal), std::string::npos)
                << failure.what();
        }
    }
}

// For 9 records of 16 bytes the largest power of two not above 9 is 8: searchRange 8 × 16 = 128,
// entrySelector log2(8) = 3, rangeShift 9 × 16 − 128 = 16; for 39 of 2 it is 64, 5 and 78 − 64 =
// 14.
TEST(BinarySearchFields, FollowTheLargestPowerOfTwoNotAboveTheCount) {
    struct Case {
        std::uint32_t count, unitSize, searchRange, entrySelector, rangeShift;
    } cases[] = {
        // Table directories (16-byte records), then cmap format 4 segments (16-bit entries).
        {1, 16, 16, 0, 0},   {2, 16, 32, 1, 0},    {3, 16, 32, 1, 16}, {9, 16, 128, 3, 16},
        {16, 16, 256, 4, 0}, {17, 16, 256, 4, 16}, {1, 2, 2, 0, 0},    {39, 2, 64, 5, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.unitSize));
        const BinarySearchFields fields = binarySearchFields(c.count, c.unitSize);
        EXPECT_EQ(fields.searchRange, c.searchRange);
        EXPECT_EQ(fields.entrySelector, c.entrySelector);
        EXPECT_EQ(fields.rangeShift, c.rangeShift);
    }
}

// Only the last component's extension counts and case is ignored; a name that is only a dotted
// extension, as ".ttf" or "..ttf", or an unknown or empty extension gives otf.
TEST(Driver, FormatFromTheLastComponentsExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.ttf", "ttf"},     {"a.TTF", "ttf"}, {"a.otf.ttf", "ttf"}, {"a.woff", "woff"},
        {"a.WOFF2", "woff2"}, {"a", "otf"},     {".ttf", "otf"},      {"dir/..ttf", "otf"},
        {"dir.ttf/a", "otf"}, {"a.png", "otf"}, {"a.", "otf"},        {"..x.ttf", "ttf"},
    };
    for (const auto& [path, format] : cases)
        EXPECT_EQ(formatName(getFormatFromPath(path)), format) << path;
}

}  // namespace
}  // namespace inkpress
