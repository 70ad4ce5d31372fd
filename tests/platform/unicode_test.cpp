/*
 * Tests the Unicode helpers: grapheme segmentation, UTF-8 validation and decoding with replacement
 * characters, NFC normalization, character properties, emoji presentation, full case mapping,
 * code-point comparison of composed text, and ListNameCollator, a locale-aware order for names in
 * lists. The collator must give a total order. Where collation alone calls two texts equal,
 * compare falls back to compareCodePoints, and sort keys must agree with compare everywhere except
 * in that fallback.
 */
#include "Quillmark/platform/unicode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace quillmark::platform::unicode {
namespace {

TEST(Unicode, GraphemeClustersAreUserPerceivedCharacters) {
    // e + combining acute, a, the French flag, thumbs up with a skin tone, CR LF.
    const std::string text = "e\u0301a\U0001F1EB\U0001F1F7\U0001F44D\U0001F3FD\r\n";
    // Nine code points make five clusters: the combining acute and the skin tone join their bases,
    // the two regional indicators pair into a flag, and CR LF is one cluster.
    EXPECT_EQ(graphemeCount(text), 5u);
    EXPECT_EQ(graphemeClusters(text),
              (std::vector<std::string>{"e\u0301", "a", "\U0001F1EB\U0001F1F7",
                                        "\U0001F44D\U0001F3FD", "\r\n"}));
    EXPECT_EQ(firstGrapheme(text), "e\u0301");
    EXPECT_EQ(firstGraphemes(text, 2), "e\u0301a");
    // Asking for more clusters than exist returns the whole text, and asking for zero returns
    // empty text.
    EXPECT_EQ(firstGraphemes(text, 99), text);
    EXPECT_EQ(firstGraphemes(text, 0), "");
    EXPECT_EQ(graphemeCount(""), 0u);
    EXPECT_EQ(firstGrapheme(""), "");
    EXPECT_EQ(graphemeCount("AB"), 2u);
    // Hangul jamo L V T form one syllable.
    EXPECT_EQ(graphemeCount("\u1100\u1161\u11A8"), 1u);
}

TEST(Unicode, IllFormedInputReadsAsReplacementCharacters) {
    // The byte \xff never occurs in valid UTF-8, so decoding, segmentation and NFC each turn it
    // into a single U+FFFD between a and b.
    const std::string bad =
        "a\xff"
        "b";
    EXPECT_EQ(codePoints(bad), (std::vector<char32_t>{U'a', U'\uFFFD', U'b'}));
    EXPECT_EQ(graphemeClusters(bad), (std::vector<std::string>{"a", "\uFFFD", "b"}));
    EXPECT_EQ(toNFC(bad), "a\uFFFDb");
}

TEST(Unicode, ValidUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    for (const Case& c : std::vector<Case>{
             {"", true},
             {"plain", true},
             {std::string("nul\0inside", 10), true},
             {"\u00e9\u20ac\U0001F600", true},
             {"\xC0\xAF", false},          // overlong
             {"\xED\xA0\x80", false},      // surrogate
             {"\xE2\x82", false},          // truncated
             {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
             {"\x80", false},              // lone continuation
         }) {
        // PrintToString shows the bytes of a failing case, since the cases have no names.
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    }
}

TEST(Unicode, CodePointsAndCounts) {
    EXPECT_EQ(codePoints("e\u0301\U0001F600"), (std::vector<char32_t>{U'e', 0x301, 0x1F600}));
    // Counts code points, not clusters, so the combining acute counts on its own.
    EXPECT_EQ(codePointCount("e\u0301"), 2u);
    EXPECT_EQ(fromCodePoint(0x1F600), "\U0001F600");
    // A surrogate is not a scalar value, so encoding one yields U+FFFD instead of ill-formed
    // bytes.
    EXPECT_EQ(fromCodePoint(0xD800), "\uFFFD");
}

TEST(Unicode, NfcComposes) {
    EXPECT_EQ(toNFC("e\u0301"), "\u00e9");
    EXPECT_EQ(toNFC("A\u030A"), "\u00c5");
    EXPECT_EQ(toNFC("\u2126"), "\u03a9");  // OHM SIGN is a singleton decomposition
    // Only the composable pair changes; the ASCII after it is kept as is.
    EXPECT_EQ(toNFC("A\u0308bc"), "\u00c4bc");
    EXPECT_EQ(toNFC("already \u00e9"), "already \u00e9");
    EXPECT_EQ(toNFC(""), "");
}

TEST(Unicode, CharacterProperties) {
    struct Case {
        char32_t c;
        // Each property is checked on its own, since they overlap independently: the Roman numeral
        // is alphabetic and a number but not a letter.
        bool alphabetic, letter, mark, number, space;
    };
    for (const Case& c : std::vector<Case>{
             {U'A', true, true, false, false, false},
             {0x3B1, true, true, false, false, false},  // alpha
             {U'1', false, false, false, true, false},
             {0x2163, true, false, false, true, false},  // ROMAN NUMERAL FOUR: alphabetic number
             {0x301, false, false, true, false, false},  // combining acute
             {0x345, true, false, true, false, false},   // combining ypogegrammeni: alphabetic mark
             {U' ', false, false, false, false, true},
             {0xA0, false, false, false, false, true},  // no-break space
             {U'\t', false, false, false, false, false},
             {U'.', false, false, false, false, false},
         }) {
        // Prints the failing code point in hex.
        EXPECT_EQ(isAlphabetic(c.c), c.alphabetic) << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(isLetter(c.c), c.letter) << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(isMark(c.c), c.mark) << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(isNumber(c.c), c.number) << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(isSpaceSeparator(c.c), c.space) << std::hex << static_cast<unsigned>(c.c);
    }
}

TEST(Unicode, EmojiPresentation) {
    // showsAsEmoji takes a whole cluster, so a variation selector or keycap sequence decides the
    // presentation along with the base character.
    for (const auto& [character, emoji] : std::vector<std::pair<std::string, bool>>{
             {"\U0001F7E1", true},            // large yellow circle
             {"\u274C", true},                // cross mark: emoji by default
             {"\u26A0\uFE0F", true},          // warning sign asking for emoji presentation
             {"\u26A0", false},               // the same as text
             {"\U0001F1EB\U0001F1F7", true},  // a flag
             {"3\uFE0F\u20E3", true},         // keycap three
             {"3", false},
             {"\u00A9", false},  // copyright sign: text by default
             {"e\u0301", false},
         }) {
        EXPECT_EQ(showsAsEmoji(character), emoji) << character;
    }
}

TEST(Unicode, FullCaseMappings) {
    // Full mappings can lengthen the text: sharp s becomes SS and the fi ligature becomes FI.
    EXPECT_EQ(toUpper("stra\u00dfe"), "STRASSE");
    EXPECT_EQ(toUpper("\ufb01x"), "FIX");
    EXPECT_EQ(toLower("\u0130"), "i\u0307");  // not Turkish: dotted capital I keeps its dot
    EXPECT_EQ(toUpper("i"), "I");
    EXPECT_EQ(toLower("\u00c9A"), "\u00e9a");
}

TEST(Unicode, CodePointOrderOfComposedTexts) {
    // Upper-case ASCII sorts before lower-case, because this is code-point order with no case
    // folding.
    EXPECT_LT(compareCodePoints("A", "a"), 0);
    EXPECT_LT(compareCodePoints("Z", "a"), 0);
    EXPECT_LT(compareCodePoints("a", "ab"), 0);
    EXPECT_GT(compareCodePoints("e\u0301", "f"), 0);  // composes to U+00E9
    // Both sides are composed before comparing, so canonically equal forms compare equal.
    EXPECT_EQ(compareCodePoints("e\u0301", "\u00e9"), 0);
    EXPECT_GT(compareCodePoints("\U0001F600", "\uFFFD"), 0);  // beyond the BMP sorts last
    EXPECT_TRUE(canonicallyEqual("A\u030A", "\u00c5"));
    EXPECT_TRUE(canonicallyEqual("\u212B", "\u00c5"));  // ANGSTROM SIGN
    EXPECT_FALSE(canonicallyEqual("\ufb01", "fi"));     // compatibility only
}

TEST(Unicode, ListNamesSortLikeAFileBrowser) {
    ListNameCollator collator("en_US");
    std::vector<std::string> names{"glyph10", "B", "a", "glyph2", "\u00e9", "A", "f", "e", "E1"};
    std::sort(names.begin(), names.end(), [&](const std::string& x, const std::string& y) {
        return collator.compare(x, y) < 0;
    });
    // Lower case comes before upper case, an accented letter comes after the plain one, and digit
    // runs compare by value, so glyph2 precedes glyph10.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "A", "B", "e", "\u00e9", "E1", "f", "glyph2",
                                               "glyph10"}));
}

TEST(Unicode, ListNameComparisonIsATotalOrder) {
    ListNameCollator collator("en_US");
    // Texts the collator alone calls equal still order deterministically by code point.
    EXPECT_NE(collator.compare("a", "A"), 0);
    // The tie-break is antisymmetric, so std::sort sees a consistent order.
    EXPECT_EQ(collator.compare("a", "A"), -collator.compare("A", "a"));
    EXPECT_NE(collator.compare("a\u0001", "a"), 0);
    // Canonically equal forms compare equal, because composing them gives the same code points.
    EXPECT_EQ(collator.compare("e\u0301", "\u00e9"), 0);
    EXPECT_EQ(collator.compare("x", "x"), 0);
    // compareListNames needs no collator object and still orders digit runs by value.
    EXPECT_LT(compareListNames("glyph2", "glyph10"), 0);
}

TEST(Unicode, ListNameSortKeysOrderAsTheCollatorCompares) {
    ListNameCollator collator("en_US");
    // The names include empty text, composed and decomposed forms, a control character and
    // characters outside ASCII, and every ordered pair of them is checked.
    const std::vector<std::string> names{"glyph10", "B",  "a",      "glyph2",  "\u00e9", "A", "",
                                         "e\u0301", "E1", "\uFF21", "a\u0001", "\u4E00", "z"};
    for (const std::string& x : names) {
        for (const std::string& y : names) {
            // Keys compare through their own compare member, so ordering by key needs no collator.
            const int byKey = collator.sortKey(x).compare(collator.sortKey(y));
            const int compared = collator.compare(x, y);
            // Equal keys are where compare() falls back to code points.
            if (byKey != 0) {
                EXPECT_EQ(byKey < 0, compared < 0) << x << " / " << y;
            } else {
                // In the fallback, the result must equal compareCodePoints exactly, in value as
                // well as in sign.
                EXPECT_EQ(compared, compareCodePoints(x, y)) << x << " / " << y;
            }
        }
    }
}

TEST(Unicode, AsciiTextsTakeTheShortPathsWithTheSameResults) {
    // Only CR followed by LF joins into one cluster; LF followed by CR stays as two.
    EXPECT_EQ(graphemeClusters("a\r\nb\n\r"),
              (std::vector<std::string>{"a", "\r\n", "b", "\n", "\r"}));
    // CR LF counts as a single cluster, so taking two clusters reaches into the next letter.
    EXPECT_EQ(firstGraphemes("\r\nab", 2), "\r\na");
    EXPECT_EQ(firstGraphemes("ab", 5), "ab");
    // A single non-ASCII character taken with a count of 1 must come back whole, not cut to its
    // first byte.
    EXPECT_EQ(firstGraphemes("\u4E00", 1), "\u4E00");
    EXPECT_EQ(firstGraphemes("\u4E00", 0), "");
    EXPECT_EQ(toNFC("plain"), "plain");
    EXPECT_EQ(toNFC("\u00e9t\u00e9"), "\u00e9t\u00e9");  // already composed
    EXPECT_TRUE(canonicallyEqual("same", "same"));
    EXPECT_FALSE(canonicallyEqual("A", "a"));
    EXPECT_LT(compareCodePoints("B", "a"), 0);
    EXPECT_GT(compareCodePoints("b", "B"), 0);
}

TEST(Unicode, PosixLocaleStillSortsListNamesIgnoringCase) {
    // The plain C locale must not fall back to code-point order ("B" before "a").
    ListNameCollator collator("en_US_POSIX");
    // Case-insensitive base order puts a before B even in the POSIX locale, and digit runs still
    // compare by value.
    EXPECT_LT(collator.compare("a", "B"), 0);
    EXPECT_LT(collator.compare("glyph2", "glyph10"), 0);
}

}  // namespace
}  // namespace quillmark::platform::unicode
