#include "inkpress/document/raw_json_scanner.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "inkpress/document/char_set.hpp"
#include "inkpress/document/json_error.hpp"
#include "inkpress/document/json_value.hpp"

namespace inkpress {
namespace {

constexpr CharSet kSpace = charSet(" \t\n\r");
constexpr CharSet kDigit = charSet("0123456789");
constexpr CharSet kHexDigit = charSet("0123456789abcdefABCDEF");
constexpr CharSet kEscaped = charSet("\"\\/bfnrtu");
// What may follow a number or a literal: anything else makes that scalar malformed.
constexpr CharSet kScalarEnd = charSet(" \t\n\r,:[]{}");

// Without an exponent, a number of up to this many characters is always below the largest double.
constexpr std::ptrdiff_t kLongestSafeNumber = 300;

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether any byte of w is below n (n at most 128).
constexpr bool hasByteBelow(std::uint64_t w, std::uint64_t n) {
    return ((w - kOnes * n) & ~w & kHighBits) != 0;
}

constexpr bool hasByte(std::uint64_t w, unsigned char c) {
    return hasByteBelow(w ^ (kOnes * c), 1);
}

// Whether the eight bytes hold a quote, a backslash or a control character.
bool endsPlainRun(const char* s) {
    std::uint64_t w;
    std::memcpy(&w, s, sizeof w);
    return hasByteBelow(w, 0x20) || hasByte(w, '"') || hasByte(w, '\\');
}

}  // namespace

void RawJsonScanner::fail(const char* s, int error) const {
    throwJsonError(s >= end_ ? simdjson::INCOMPLETE_ARRAY_OR_OBJECT
                             : static_cast<simdjson::error_code>(error));
}

const char* RawJsonScanner::skipSpace(const char* s) const {
    while (kSpace[static_cast<unsigned char>(*s)]) ++s;
    return s;
}

// The four hex digits of a \u escape, and the low half that must follow a high surrogate.
const char* RawJsonScanner::skipUnicodeEscape(const char* s) const {
    const auto hex = [&](const char* p) {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = p[i];
            if (!kHexDigit[static_cast<unsigned char>(c)] || p + i >= end_)
                throwJsonError(simdjson::STRING_ERROR);
            value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return value;
    };
    const unsigned unit = hex(s);
    if (unit >= 0xDC00 && unit <= 0xDFFF) throwJsonError(simdjson::STRING_ERROR);
    if (unit < 0xD800 || unit > 0xDBFF) return s + 4;
    if (s[4] != '\\' || s[5] != 'u') throwJsonError(simdjson::STRING_ERROR);
    const unsigned low = hex(s + 6);
    if (low < 0xDC00 || low > 0xDFFF) throwJsonError(simdjson::STRING_ERROR);
    return s + 10;
}

// The padding after the text is zero, so every loop stops there at a byte it refuses.
const char* RawJsonScanner::skipString(const char* s) const {
    ++s;  // the opening quote
    for (;;) {
        while (!endsPlainRun(s)) s += 8;
        while (static_cast<unsigned char>(*s) >= 0x20 && *s != '"' && *s != '\\') ++s;
        if (*s == '"') return s + 1;
        if (*s != '\\') {
            if (s >= end_) throwJsonError(simdjson::UNCLOSED_STRING);
            throwJsonError(simdjson::UNESCAPED_CHARS);
        }
        const char escaped = s[1];
        if (!kEscaped[static_cast<unsigned char>(escaped)] || s + 1 >= end_)
            throwJsonError(s + 1 >= end_ ? simdjson::UNCLOSED_STRING : simdjson::STRING_ERROR);
        s += 2;
        if (escaped == 'u') s = skipUnicodeEscape(s);
    }
}

const char* RawJsonScanner::skipNumber(const char* s) const {
    return readNumber(s, nullptr);
}

// Checks the number at s and, when value is given, converts it: up to 15 digits with at most 22
// after the point are a whole number over an exact power of ten, which one correctly rounded
// division turns into the nearest double; any other number goes to the general conversion.
const char* RawJsonScanner::readNumber(const char* s, double* value) const {
    const char* const begin = s;
    const bool negative = *s == '-';
    if (negative) ++s;
    std::uint64_t digits = 0;
    int count = 0;
    if (*s == '0') {
        ++s;
        ++count;
    } else if (kDigit[static_cast<unsigned char>(*s)]) {
        for (; kDigit[static_cast<unsigned char>(*s)]; ++s, ++count)
            digits = digits * 10 + static_cast<unsigned>(*s - '0');
    } else {
        // Only a minus sign or a digit begins a number; any other byte (NaN, +1, .5) is not
        // a value at all.
        if (!negative) fail(s, simdjson::TAPE_ERROR);
        throwJsonError(simdjson::NUMBER_ERROR);
    }
    int fraction = 0;
    const bool decimal = *s == '.';
    if (decimal) {
        if (!kDigit[static_cast<unsigned char>(s[1])]) throwJsonError(simdjson::NUMBER_ERROR);
        for (++s; kDigit[static_cast<unsigned char>(*s)]; ++s, ++fraction)
            digits = digits * 10 + static_cast<unsigned>(*s - '0');
        count += fraction;
    }
    bool general = count > 15;
    bool mayOverflow = s - begin > kLongestSafeNumber;
    if (*s == 'e' || *s == 'E') {
        ++s;
        if (*s == '+' || *s == '-') ++s;
        if (!kDigit[static_cast<unsigned char>(*s)]) throwJsonError(simdjson::NUMBER_ERROR);
        while (kDigit[static_cast<unsigned char>(*s)]) ++s;
        general = mayOverflow = true;
    }
    // 01, 1x and 1"" are one malformed number each, not a number and something else.
    if (s > end_ || (s < end_ && !kScalarEnd[static_cast<unsigned char>(*s)]))
        throwJsonError(simdjson::NUMBER_ERROR);
    if (!value && !mayOverflow) return s;
    if (!general) {
        // A whole number converts as an integer does, so "-0" is zero; "-0.0" keeps its sign.
        const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[fraction];
        *value = negative && (decimal || digits != 0) ? -magnitude : magnitude;
        return s;
    }
    // A number beyond the range of doubles is refused here, wherever it stands.
    const std::optional<double> converted =
        jsonNumber({begin, static_cast<std::size_t>(s - begin)});
    if (!converted) throwJsonError(simdjson::NUMBER_ERROR);
    if (value) *value = *converted;
    return s;
}

double RawJsonScanner::number() {
    double value = 0;
    at_ = readNumber(skipSpace(at_), &value);
    return value;
}

const char* RawJsonScanner::skipLiteral(const char* s) const {
    const auto matches = [&](std::string_view word, simdjson::error_code error) {
        if (static_cast<std::size_t>(end_ - s) < word.size() ||
            std::memcmp(s, word.data(), word.size()) != 0)
            throwJsonError(error);
        const char* after = s + word.size();
        if (after < end_ && !kScalarEnd[static_cast<unsigned char>(*after)]) throwJsonError(error);
        return after;
    };
    switch (*s) {
        case 't':
            return matches("true", simdjson::T_ATOM_ERROR);
        case 'f':
            return matches("false", simdjson::F_ATOM_ERROR);
        default:
            return matches("null", simdjson::N_ATOM_ERROR);
    }
}

std::string_view RawJsonScanner::string() {
    if (peek() != '"' || at_ == end_) fail(at_, simdjson::TAPE_ERROR);
    const char* begin = at_;
    at_ = skipString(at_);
    return {begin, static_cast<std::size_t>(at_ - begin)};
}

std::string_view RawJsonScanner::value(std::size_t enclosing) {
    const char* s = skipSpace(at_);
    const char* const begin = s;
    // The closing bracket of each container open inside the value.
    std::array<char, kMaxDepth> closers;
    std::size_t open = 0;
    for (;;) {
        // A value starts here.
        switch (*s) {
            case '{':
            case '[': {
                if (enclosing + open >= kMaxDepth) throwJsonError(simdjson::DEPTH_ERROR);
                const char closer = *s == '{' ? '}' : ']';
                s = skipSpace(s + 1);
                if (*s == closer) {
                    ++s;
                    break;
                }
                closers[open++] = closer;
                if (closer == '}') {
                    if (*s != '"') fail(s, simdjson::TAPE_ERROR);
                    s = skipSpace(skipString(s));
                    if (*s != ':') fail(s, simdjson::TAPE_ERROR);
                    s = skipSpace(s + 1);
                }
                continue;
            }
            case '"':
                s = skipString(s);
                break;
            case 't':
            case 'f':
            case 'n':
                s = skipLiteral(s);
                break;
            default:
                if (*s != '-' && !kDigit[static_cast<unsigned char>(*s)])
                    fail(s, simdjson::TAPE_ERROR);
                s = skipNumber(s);
        }
        // A value ended here: close what it completes, then move to the next member or element.
        for (;;) {
            if (open == 0) {
                at_ = s;
                return {begin, static_cast<std::size_t>(s - begin)};
            }
            s = skipSpace(s);
            if (*s == closers[open - 1]) {
                ++s;
                --open;
                continue;
            }
            if (*s != ',') fail(s, simdjson::TAPE_ERROR);
            s = skipSpace(s + 1);
            if (closers[open - 1] == '}') {
                if (*s != '"') fail(s, simdjson::TAPE_ERROR);
                s = skipSpace(skipString(s));
                if (*s != ':') fail(s, simdjson::TAPE_ERROR);
                s = skipSpace(s + 1);
            }
            break;
        }
    }
}

}  // namespace inkpress
