/*
 * Gives the text helpers that need Unicode data: NFC normalisation, a Hebrew script test, a quoted
 * and escaped form of a text, and transliteration to ASCII. ICU is opened with dlopen on the first
 * call that needs it, and its functions are reached only through the pointers icu() returns, which
 * throws while any is missing. toNfc and isHebrewScript settle ASCII and unified CJK without ICU,
 * and printable settles ASCII itself. Text goes to ICU as UTF-16 and comes back as UTF-8 through
 * the local converters.
 */
#include "inkpress/text/unicode_text.hpp"

#include <dlfcn.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/utrans.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "inkpress/failure.hpp"
#include "inkpress/text/utf8.hpp"

namespace inkpress {
namespace {

// Two levels so the argument is macro-expanded before it is made a string: the version number, and
// the ICU function names its headers rename to versioned symbols, become the strings dlopen and
// dlsym need.
#define INKPRESS_TEXT(x) INKPRESS_TEXT_OF(x)
#define INKPRESS_TEXT_OF(x) #x

// ICU's C functions, found in its libraries the first time a text needs them: most documents
// never do, and loading ICU at start costs a small font a tenth of its build time.
struct Icu {
    // Each pointer has the type of the ICU function declared in the headers, so calls through it
    // are checked as direct calls would be.
    decltype(&unorm2_getNFCInstance) getNfcInstance = nullptr;
    decltype(&unorm2_normalize) normalize = nullptr;
    decltype(&u_charType) charType = nullptr;
    decltype(&uscript_getScript) getScript = nullptr;
    decltype(&utrans_openU) openTransliterator = nullptr;
    decltype(&utrans_transUChars) transliterate = nullptr;
};

template <typename Function>
void find(void* library, const char* name, Function& function) {
    // A library that failed to open leaves the pointer null, which icu() then reports.
    function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

const Icu& icu() {
    // Loaded once, in a static initialiser; the libraries stay open for the process and RTLD_LOCAL
    // keeps their symbols out of the global namespace. When a function is missing, every later
    // call throws again rather than retrying the load.
    static const Icu loaded = [] {
        // The names carry the version suffix of the headers (u_charType_72, ...).
        void* common =
            dlopen("libicuuc.so." INKPRESS_TEXT(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
        void* i18n =
            dlopen("libicui18n.so." INKPRESS_TEXT(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
        Icu functions;
        find(common, INKPRESS_TEXT(unorm2_getNFCInstance), functions.getNfcInstance);
        find(common, INKPRESS_TEXT(unorm2_normalize), functions.normalize);
        find(common, INKPRESS_TEXT(u_charType), functions.charType);
        find(common, INKPRESS_TEXT(uscript_getScript), functions.getScript);
        find(i18n, INKPRESS_TEXT(utrans_openU), functions.openTransliterator);
        find(i18n, INKPRESS_TEXT(utrans_transUChars), functions.transliterate);
        return functions;
    }();
    // Without ICU a text would silently keep characters the font cannot carry: stop instead.
    if (!loaded.getNfcInstance || !loaded.normalize || !loaded.charType || !loaded.getScript ||
        !loaded.openTransliterator || !loaded.transliterate)
        throw Failure(FailureKind::Unicode, "the Unicode library (ICU " INKPRESS_TEXT(
                                                U_ICU_VERSION_MAJOR_NUM) ") could not be loaded");
    return loaded;
}

std::u16string toUtf16(const std::string& utf8) {
    std::u16string out;
    // A code point never takes more UTF-16 units than UTF-8 bytes, so the byte count is enough.
    out.reserve(utf8.size());
    for (char32_t c : decodeUtf8(utf8)) {
        if (c < 0x10000) {
            out.push_back(char16_t(c));
        } else {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::string toUtf8(const char16_t* text, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // A high surrogate followed by a low one becomes one code point: D83D DE00 gives
            // U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate, as ICU writes it in UTF-8
        }
        appendUtf8(out, c);
    }
    return out;
}

// Characters that compose with nothing and have no decomposition: a text of only these is
// already in NFC. ASCII, and the unified CJK ideographs of large fonts.
bool composesWithNothing(char32_t c) {
    return c < 0x80 || (c >= 0x4E00 && c <= 0x9FFF);
}

bool printable(char32_t c) {
    // ASCII is settled without ICU: printable from space up to, not including, DEL.
    if (c < 0x80) return c >= 0x20 && c != 0x7F;
    // Other characters go by general category: controls, format characters, separators including
    // spaces, private use, surrogates and unassigned ones are not printable, so quotedLiteral
    // escapes them.
    switch (icu().charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

}  // namespace

std::string toNfc(const std::string& utf8) {
    const std::u32string codePoints = decodeUtf8(utf8);
    // A text of only ASCII and unified CJK is returned unchanged and ICU is never loaded.
    if (std::all_of(codePoints.begin(), codePoints.end(), composesWithNothing)) return utf8;
    const Icu& functions = icu();
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = functions.getNfcInstance(&status);
    if (!nfc || U_FAILURE(status))
        throw Failure(FailureKind::Unicode, "Unicode normalisation is unavailable");
    const std::u16string text = toUtf16(utf8);
    // On overflow ICU reports the length it needs; the buffer is resized to it and the call made
    // once more, and the status of that second try decides success.
    std::vector<UChar> out(4 * text.size() + 16);
    int32_t length = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        status = U_ZERO_ERROR;
        length =
            functions.normalize(nfc, reinterpret_cast<const UChar*>(text.data()),
                                int32_t(text.size()), out.data(), int32_t(out.size()), &status);
        if (status != U_BUFFER_OVERFLOW_ERROR) break;
        out.resize(std::size_t(length));
    }
    if (U_FAILURE(status)) throw Failure(FailureKind::Unicode, "the text could not be normalised");
    return toUtf8(reinterpret_cast<const char16_t*>(out.data()), std::size_t(length));
}

bool isHebrewScript(char32_t c) {
    // ASCII and the unified CJK ideographs are other scripts: they need no ICU.
    if (composesWithNothing(c)) return false;
    UErrorCode status = U_ZERO_ERROR;
    // A failed lookup counts as not Hebrew.
    const UScriptCode script = icu().getScript(static_cast<UChar32>(c), &status);
    return U_SUCCESS(status) && script == USCRIPT_HEBREW;
}

std::string quotedLiteral(const std::string& utf8) {
    std::string out = "'";
    for (char32_t c : decodeUtf8(utf8)) {
        // Holds the longest escape, \U with eight digits, and its terminating NUL.
        char escape[16];
        switch (c) {
            case '\\':
                out += "\\\\";
                continue;
            case '\'':
                out += "\\'";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (printable(c)) {
            appendUtf8(out, c);
            continue;
        }
        if (c < 0x100)
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
        else if (c < 0x10000)
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        else
            std::snprintf(escape, sizeof escape, "\\U%08x", static_cast<unsigned>(c));
        out += escape;
    }
    return out + "'";
}

// Calls icu() first, so a missing ICU throws here rather than falling back to the input.
std::string transliterateToAscii(const std::string& utf8) {
    const Icu& functions = icu();
    // Opened once for the process and not closed here; the compound ID turns any script into
    // Latin, then Latin into ASCII. When it cannot be opened, every call returns its input
    // unchanged.
    static UTransliterator* const transliterator = [&]() -> UTransliterator* {
        const std::u16string id = u"Any-Latin; Latin-ASCII";
        UErrorCode status = U_ZERO_ERROR;
        UTransliterator* t = functions.openTransliterator(reinterpret_cast<const UChar*>(id.data()),
                                                          int32_t(id.size()), UTRANS_FORWARD,
                                                          nullptr, 0, nullptr, &status);
        return U_SUCCESS(status) ? t : nullptr;
    }();
    if (!transliterator) return utf8;
    const std::u16string text = toUtf16(utf8);
    std::vector<UChar> buffer(8 * text.size() + 16);
    for (;;) {
        // Each attempt starts from a fresh copy, since a failed call may have rewritten the
        // buffer; length and limit both start at the text's length.
        std::copy(text.begin(), text.end(), buffer.begin());
        int32_t length = int32_t(text.size()), limit = length;
        UErrorCode status = U_ZERO_ERROR;
        functions.transliterate(transliterator, buffer.data(), &length, int32_t(buffer.size()), 0,
                                &limit, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // Grows to twice the size, or to the reported length plus 16 when that is larger.
            buffer.resize(std::max(buffer.size() * 2, std::size_t(length) + 16));
            continue;
        }
        // Any other failure also returns the input unchanged.
        if (U_FAILURE(status)) return utf8;
        return toUtf8(reinterpret_cast<const char16_t*>(buffer.data()), std::size_t(length));
    }
}

}  // namespace inkpress
