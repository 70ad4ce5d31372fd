#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::platform::unicode {

// Unicode text services on ICU. Every text is UTF-8; ill-formed input is read with U+FFFD in
// place of each bad sequence. Thread-safe.

bool isValidUtf8(std::string_view text);

// The Unicode scalar values of the text.
std::vector<char32_t> codePoints(std::string_view text);
std::size_t codePointCount(std::string_view text);
std::string fromCodePoint(char32_t codePoint);

// User-perceived characters (extended grapheme clusters).
std::vector<std::string> graphemeClusters(std::string_view text);
std::size_t graphemeCount(std::string_view text);
std::string firstGraphemes(std::string_view text, std::size_t count);
inline std::string firstGrapheme(std::string_view text) {
    return firstGraphemes(text, 1);
}

// Normalisation form C (canonical composition).
std::string toNFC(std::string_view text);

// Character properties of one code point.
bool isAlphabetic(char32_t codePoint);      // the Alphabetic property
bool isLetter(char32_t codePoint);          // general category L*
bool isMark(char32_t codePoint);            // general category M*
bool isNumber(char32_t codePoint);          // general category N*
bool isSpaceSeparator(char32_t codePoint);  // general category Zs

// Whether a user-perceived character is an emoji shown in colour: it holds a code point with the
// Emoji_Presentation property, or asks for that presentation with U+FE0F.
bool showsAsEmoji(std::string_view character);

// Full (possibly length-changing) case mappings, not tied to a language: "ß" upper is "SS".
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);

// Negative, zero or positive as a orders before, equal to or after b, comparing the code points
// of the NFC forms (upper case before lower case).
int compareCodePoints(std::string_view a, std::string_view b);
// True when both texts have the same NFC form.
bool canonicallyEqual(std::string_view a, std::string_view b);

// Locale-aware ordering of names in a list, as a file browser sorts them: digits compare by
// numeric value ("glyph2" before "glyph10"), case and width differences count only when nothing
// else differs, and texts the collator calls equal fall back to code-point order, so only
// canonically equal texts compare 0. One instance is not thread-safe; use one per thread.
class ListNameCollator {
  public:
    // locale is an ICU locale id such as "en_US"; empty means the process's default locale.
    // The C/POSIX locale uses the root (language-neutral) order.
    explicit ListNameCollator(const std::string& locale = "");
    ~ListNameCollator();
    ListNameCollator(ListNameCollator&&) noexcept;
    ListNameCollator& operator=(ListNameCollator&&) noexcept;

    int compare(std::string_view a, std::string_view b) const;
    // Bytes whose order (as unsigned bytes) is compare()'s before its code-point fallback: equal
    // keys are texts the collator calls equal. Sorting many names by key costs one collation
    // each instead of one per comparison.
    std::string sortKey(std::string_view text) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// compare() and sortKey() of a per-thread collator for the default locale.
int compareListNames(std::string_view a, std::string_view b);
std::string listNameSortKey(std::string_view text);

}  // namespace quillmark::platform::unicode
