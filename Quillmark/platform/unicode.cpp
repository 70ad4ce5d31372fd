/*
 * UTF-8 text services built on ICU, each taking and returning UTF-8 strings. Ill-formed input is
 * first rewritten by wellFormed, which goes through codePoints and fromCodePoint so each bad
 * sequence becomes U+FFFD, before ICU's break iterator, normaliser or collator sees it. Pure-ASCII
 * input takes shortcuts that skip ICU where the result is known: ASCII is already NFC, and its
 * only multi-character cluster is CR LF. The break iterator and the default list-name collator are
 * thread_local and built on first use in each thread. ICU objects that cannot be created raise
 * std::runtime_error.
 */
#include "Quillmark/platform/unicode.hpp"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <stdexcept>

namespace quillmark::platform::unicode {

namespace {

// The text with each ill-formed sequence replaced by U+FFFD, so ICU sees well-formed UTF-8.
std::string wellFormed(std::string_view text) {
    // Well-formed text is copied as is; only ill-formed text pays for decoding and re-encoding.
    if (isValidUtf8(text)) return std::string(text);
    std::string result;
    // codePoints has already put U+FFFD in place of each bad sequence, so every fromCodePoint here
    // appends well-formed bytes.
    for (char32_t c : codePoints(text)) result += fromCodePoint(c);
    return result;
}

// Empty text counts as ASCII, so empty input always takes the ASCII shortcuts.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Maps any int to -1, 0 or 1, e.g. sign(-7) is -1, so callers see one fixed set of results.
int sign(int value) {
    return (value > 0) - (value < 0);
}

icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// Byte offsets of the grapheme cluster boundaries of well-formed UTF-8 text, 0 and size included.
std::vector<std::size_t> clusterBoundaries(const std::string& text) {
    // Built once per thread on first use; a failed creation throws, and the next call in that
    // thread tries again.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) throw std::runtime_error("ICU character break iterator unavailable");
        return created;
    }();
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    // Offset 0 is always the first boundary, so N clusters give N + 1 offsets.
    std::vector<std::size_t> boundaries{0};
    if (U_SUCCESS(status)) {
        iterator->setText(utext, status);
        if (U_SUCCESS(status)) {
            iterator->first();
            // next() yields each following boundary in bytes, because the UText reads the UTF-8
            // bytes in place without converting them to UTF-16.
            for (int32_t b = iterator->next(); b != icu::BreakIterator::DONE;
                 b = iterator->next()) {
                boundaries.push_back(static_cast<std::size_t>(b));
            }
        }
    }
    utext_close(utext);
    // Ensures the last offset is the text's size even when the UText or the iterator failed; the
    // whole text then reads as one cluster. Empty text stays {0}.
    if (boundaries.back() != text.size()) boundaries.push_back(text.size());
    return boundaries;
}

// Decodes the code point at offset (moving it past the sequence); negative when ill-formed.
UChar32 nextCodePoint(std::string_view text, std::size_t& offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset);
    // A sequence is at most 4 bytes long, so a 4-byte window keeps ICU's int32_t offsets small.
    auto window = static_cast<int32_t>(std::min<std::size_t>(text.size() - offset, 4));
    int32_t length = 0;
    UChar32 c;
    // U8_NEXT consumes at least one byte even for an ill-formed sequence, so the callers' loops
    // always advance. Callers must pass offset < text.size().
    U8_NEXT(bytes, length, window, c);
    offset += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    // Empty text is valid.
    for (std::size_t i = 0; i < text.size();) {
        if (nextCodePoint(text, i) < 0) return false;
    }
    return true;
}

std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c = nextCodePoint(text, i);
        // One U+FFFD for each ill-formed sequence U8_NEXT skips over.
        result.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return result;
}

std::size_t codePointCount(std::string_view text) {
    // Builds the whole vector just to count it.
    return codePoints(text).size();
}

std::string fromCodePoint(char32_t codePoint) {
    // Values past U+10FFFF and the surrogate range U+D800–U+DFFF are not scalar values, so they
    // are written as U+FFFD. After this clamp U8_APPEND_UNSAFE never needs more than the 4-byte
    // buffer.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
    uint8_t buffer[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, codePoint);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

std::vector<std::string> graphemeClusters(std::string_view text) {
    // Example: "a\r\nb" gives {"a", "\r\n", "b"}.
    if (isAscii(text)) {
        // In ASCII only CR LF forms a cluster of more than one character.
        std::vector<std::string> clusters;
        clusters.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            clusters.emplace_back(text.substr(i, crlf ? 2 : 1));
            // Steps past the '\n' that was taken into the CR LF cluster.
            i += crlf ? 1 : 0;
        }
        return clusters;
    }
    // Clusters are cut from the repaired text, so ill-formed input comes back with U+FFFD in it.
    std::string valid = wellFormed(text);
    std::vector<std::size_t> boundaries = clusterBoundaries(valid);
    std::vector<std::string> clusters;
    // Each cluster runs from one boundary to the next; with boundaries {0, 3, 4} for "e" + U+0301
    // + "x", the clusters are bytes 0–3 and 3–4.
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        clusters.push_back(valid.substr(boundaries[i - 1], boundaries[i] - boundaries[i - 1]));
    }
    return clusters;
}

std::size_t graphemeCount(std::string_view text) {
    // Returns early to skip ICU; clusterBoundaries("") would give {0} and the same 0.
    if (text.empty()) return 0;
    return clusterBoundaries(wellFormed(text)).size() - 1;
}

std::string firstGraphemes(std::string_view text, std::size_t count) {
    if (isAscii(text)) {
        std::size_t end = 0;
        for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
            // compare takes at most 2 bytes from end, so a lone trailing '\r' counts as one.
            // Example: "\r\nab" with count 2 ends at 3, giving "\r\na".
            end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        }
        return std::string(text.substr(0, end));
    }
    // One code point is one character at most (a glyph's character usually is one).
    std::size_t offset = 0;
    // Non-ASCII text is never empty, so at least one byte is there to decode. A text of exactly
    // one well-formed code point is returned unchanged without ICU.
    if (count > 0 && nextCodePoint(text, offset) >= 0 && offset == text.size()) {
        return std::string(text);
    }
    std::string valid = wellFormed(text);
    std::vector<std::size_t> boundaries = clusterBoundaries(valid);
    // count is at least the number of clusters, so the whole repaired text is returned.
    if (count + 1 >= boundaries.size()) return valid;
    // count 0 gives boundaries[0], which is 0, so the result is empty.
    return valid.substr(0, boundaries[count]);
}

std::string toNFC(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    // Fetched before the ASCII check, so an unavailable normaliser throws even for ASCII input.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU NFC normaliser unavailable");
    if (isAscii(text)) return std::string(text);
    std::string valid = wellFormed(text);
    const icu::StringPiece piece(valid.data(), static_cast<int32_t>(valid.size()));
    // Quick check: text that is already NFC is returned without building a new string.
    if (nfc->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return valid;
    // isNormalizedUTF8 may have left a failure in status, and normalizeUTF8 does nothing if it is
    // handed a failed status.
    status = U_ZERO_ERROR;
    std::string result;
    // The input's size is used as the sink's starting capacity, since NFC output is usually about
    // as long as its input.
    icu::StringByteSink<std::string> sink(&result, static_cast<int32_t>(valid.size()));
    nfc->normalizeUTF8(0, icu::StringPiece(valid.data(), static_cast<int32_t>(valid.size())), sink,
                       nullptr, status);
    // If UTF-8 normalisation failed, normalises again through UTF-16 and converts the result back
    // to UTF-8.
    if (U_FAILURE(status)) return toUtf8(nfc->normalize(toUnicode(valid), status));
    return result;
}

bool isAlphabetic(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}
bool isLetter(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0;
}
bool isMark(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}
bool isNumber(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0;
}
bool isSpaceSeparator(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_ZS_MASK) != 0;
}

bool showsAsEmoji(std::string_view character) {
    for (const char32_t c : codePoints(character)) {
        // Returns true on the first code point that is U+FE0F or has Emoji_Presentation; empty
        // text returns false.
        if (c == 0xFE0F || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_PRESENTATION)) {
            return true;
        }
    }
    return false;
}

std::string toUpper(std::string_view text) {
    // The root locale gives mappings that do not depend on a language, e.g. no Turkish dotted-I
    // rules.
    return toUtf8(toUnicode(text).toUpper(icu::Locale::getRoot()));
}

std::string toLower(std::string_view text) {
    return toUtf8(toUnicode(text).toLower(icu::Locale::getRoot()));
}

int compareCodePoints(std::string_view a, std::string_view b) {
    // UTF-8 byte order is code-point order.
    if (isAscii(a) && isAscii(b)) return sign(a.compare(b));
    // Normalising first makes canonically equal texts compare 0, e.g. precomposed "é" and "e" +
    // U+0301.
    return sign(toNFC(a).compare(toNFC(b)));
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    // Identical bytes are always canonically equal, so no normalisation is needed.
    if (a == b) return true;
    // ASCII is its own NFC form, so two ASCII texts that differ in bytes differ canonically too.
    if (isAscii(a) && isAscii(b)) return false;
    return toNFC(a) == toNFC(b);
}

struct ListNameCollator::Impl {
    std::unique_ptr<icu::Collator> collator;
};

ListNameCollator::ListNameCollator(const std::string& locale) : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    // An empty id takes the process default; any other id is handed to ICU unchecked.
    icu::Locale chosen = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    // The C/POSIX locale (en_US_POSIX) collates ASCII in code-point order, unlike any file
    // browser; list names use the root order there.
    if (std::string_view(chosen.getVariant()) == "POSIX") chosen = icu::Locale::getRoot();
    impl_->collator.reset(icu::Collator::createInstance(chosen, status));
    // A locale ICU cannot build a collator for falls back to the root collator.
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        impl_->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !impl_->collator) throw std::runtime_error("ICU collator unavailable");
    // Tertiary strength lets case and width differences decide only when the base letters and
    // accents all match.
    impl_->collator->setStrength(icu::Collator::TERTIARY);
    // Digit runs compare by numeric value, so "glyph2" orders before "glyph10".
    impl_->collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
}

ListNameCollator::~ListNameCollator() = default;
ListNameCollator::ListNameCollator(ListNameCollator&&) noexcept = default;
ListNameCollator& ListNameCollator::operator=(ListNameCollator&&) noexcept = default;

int ListNameCollator::compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = impl_->collator->compareUTF8(
        icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    // A collator failure or a tie falls through to code-point order of the NFC forms, so only
    // canonically equal texts return 0.
    if (U_SUCCESS(status) && result != UCOL_EQUAL) return result == UCOL_LESS ? -1 : 1;
    return compareCodePoints(a, b);
}

std::string ListNameCollator::sortKey(std::string_view text) const {
    const icu::UnicodeString unicodeText = toUnicode(text);
    // Starts with 32 bytes; longer keys take a second pass.
    std::string key(32, '\0');
    for (;;) {
        const int32_t length = impl_->collator->getSortKey(
            unicodeText, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
        // getSortKey returns the full key length, trailing zero included, even when the buffer was
        // too small. Example: a first call returning 40 resizes to 40; the second returns 40,
        // which fits, and the key is cut to 39 bytes.
        if (length <= static_cast<int32_t>(key.size())) {
            // The key ends with a zero byte, which adds nothing to the order.
            key.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
            return key;
        }
        // Grows to the exact length reported, so the next pass fits.
        key.resize(static_cast<std::size_t>(length));
    }
}

namespace {

ListNameCollator& defaultCollator() {
    // One collator per thread, built on first use for the default locale; its constructor may
    // throw.
    thread_local ListNameCollator collator;
    return collator;
}

}  // namespace

int compareListNames(std::string_view a, std::string_view b) {
    return defaultCollator().compare(a, b);
}

std::string listNameSortKey(std::string_view text) {
    return defaultCollator().sortKey(text);
}

}  // namespace quillmark::platform::unicode
