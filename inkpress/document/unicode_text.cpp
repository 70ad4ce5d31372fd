/*
 * Converts UTF-8 text to its composed (NFC) form through ICU's normalizer and renders a text as a
 * single-quoted literal for notices. In that literal, backslash, quote, newline, return and tab
 * get short escapes. Every character ICU classes as control, format, surrogate, private use,
 * unassigned or separator gets a hex escape.
 */
#include "inkpress/document/unicode_text.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdio>

#include "inkpress/document/utf8.hpp"
#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

// The plain space is printable, but ICU classes it as a space separator, so it must be caught
// before the switch; any other space separator, such as a no-break space, is escaped.
bool printable(char32_t c) {
    if (c == ' ') return true;
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR: return false;
        default: return true;
    }
}

}  // namespace

std::string toNfc(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // The normalizer instance comes from ICU and can fail to load, so its status is checked before
    // any text is touched.
    if (U_FAILURE(status)) throw Failure("UnicodeError", "Unicode normalisation is unavailable");
    icu::UnicodeString out = nfc->normalize(icu::UnicodeString::fromUTF8(utf8), status);
    if (U_FAILURE(status)) throw Failure("UnicodeError", "the text could not be normalised");
    std::string result;
    out.toUTF8String(result);
    return result;
}

std::string quotedLiteral(const std::string& utf8) {
    std::string out = "'";
    for (char32_t c : decodeUtf8(utf8)) {
        char escape[16];
        switch (c) {
            // The backslash and the quote are escaped first, so a quote inside the text cannot end
            // the literal and a backslash in it cannot be read as the start of an escape.
            case '\\': out += "\\\\"; continue;
            case '\'': out += "\\'"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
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

}  // namespace inkpress
