#include "inkpress/document/raw_json_scanner.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "inkpress/document/json_error.hpp"

namespace inkpress {
namespace {

using CharSet = std::array<bool, 256>;

constexpr CharSet charSet(std::string_view members) {
    CharSet set{};
    for (char c : members) set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr CharSet kSpace = charSet(" \t\n\r");
constexpr CharSet kDigit = charSet("0123456789");
constexpr CharSet kHexDigit = charSet("0123456789abcdefABCDEF");
constexpr CharSet kEscaped = charSet("\"\\/bfnrtu");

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

char RawJsonScanner::peek() {
    at_ = skipSpace(at_);
    return at_ < end_ ? *at_ : '\0';
}

bool RawJsonScanner::take(char c) {
    if (peek() != c || at_ == end_) return false;
    ++at_;
    return true;
}

void RawJsonScanner::expect(char c) {
    if (!take(c)) fail(at_, simdjson::TAPE_ERROR);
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
        if (escaped == 'u') {
            for (int i = 0; i < 4; ++i, ++s)
                if (!kHexDigit[static_cast<unsigned char>(*s)] || s >= end_)
                    throwJsonError(simdjson::STRING_ERROR);
        }
    }
}

const char* RawJsonScanner::skipNumber(const char* s) const {
    const auto digits = [](const char* p) {
        while (kDigit[static_cast<unsigned char>(*p)]) ++p;
        return p;
    };
    if (*s == '-') ++s;
    if (*s == '0') {
        ++s;
    } else if (kDigit[static_cast<unsigned char>(*s)]) {
        s = digits(s);
    } else {
        throwJsonError(simdjson::NUMBER_ERROR);
    }
    if (*s == '.') {
        if (!kDigit[static_cast<unsigned char>(s[1])]) throwJsonError(simdjson::NUMBER_ERROR);
        s = digits(s + 1);
    }
    if (*s == 'e' || *s == 'E') {
        ++s;
        if (*s == '+' || *s == '-') ++s;
        if (!kDigit[static_cast<unsigned char>(*s)]) throwJsonError(simdjson::NUMBER_ERROR);
        s = digits(s);
    }
    if (s > end_) throwJsonError(simdjson::NUMBER_ERROR);
    return s;
}

const char* RawJsonScanner::skipLiteral(const char* s) const {
    const auto matches = [&](std::string_view word, simdjson::error_code error) {
        if (static_cast<std::size_t>(end_ - s) < word.size() ||
            std::memcmp(s, word.data(), word.size()) != 0)
            throwJsonError(error);
        return s + word.size();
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
