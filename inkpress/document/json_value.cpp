/*
 * Walks JSON text by raw pointer and relies on the text having been validated and padded, so the
 * scans stop at stop characters without bounds checks. A JsonValue is only a start pointer plus
 * the shared JsonStrings deque. string() returns a view straight into the text unless escapes
 * force an unescaped copy, which is kept in that deque. JsonObject::find moves from member to
 * member with skipJsonValue and returns the first key that matches.
 */
#include "inkpress/document/json_value.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "inkpress/document/char_set.hpp"
#include "inkpress/document/json_error.hpp"
#include "inkpress/text/utf8.hpp"

namespace inkpress {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Stops at the first byte that is not JSON whitespace; that stop is what keeps the scan inside the
// text.
const char* skipSpace(const char* s) {
    while (isSpace(*s)) ++s;
    return s;
}

constexpr CharSet kStringStop = charSet("\"\\");
constexpr CharSet kContainerStop = charSet("\"{}[]");
// The NUL is listed so that a scalar ending the text stops at a NUL byte after it.
constexpr CharSet kScalarStop = charSet(std::string_view(" \t\n\r,}]\0", 8));

// The end of the string token that starts at s (its opening quote).
const char* skipString(const char* s) {
    // A backslash stop skips two bytes, the backslash and the escaped byte, so that \" never ends
    // the string. For "a\"b", the scan stops at the backslash, jumps to b, then returns just past
    // the last quote.
    for (++s;; s += 2) {
        while (!kStringStop[static_cast<unsigned char>(*s)]) ++s;
        if (*s == '"') return s + 1;
    }
}

// Assumes four valid hex digits. OR-ing with 0x20 turns an upper-case letter into a lower-case
// one, so 'A' and 'a' both give 10, and "00e9" gives 0xE9.
unsigned hexValue(const char* s) {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = s[i];
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
}

}  // namespace

// A string is skipped whole, and a scalar runs to its first stop byte. A container counts nesting,
// and strings inside it are skipped so that brackets within them are not counted. For
// [1,{"a":"]"}] the depth goes 1, 2, then back to 1 and 0, and the scan returns just past the last
// ].
const char* skipJsonValue(const char* s) {
    if (*s == '"') return skipString(s);
    if (*s != '{' && *s != '[') {
        while (!kScalarStop[static_cast<unsigned char>(*s)]) ++s;
        return s;
    }
    std::size_t depth = 0;
    for (;;) {
        while (!kContainerStop[static_cast<unsigned char>(*s)]) ++s;
        const char c = *s;
        if (c == '"') {
            s = skipString(s);
            continue;
        }
        ++s;
        if (c == '{' || c == '[') {
            ++depth;
        } else if (--depth == 0) {
            return s;
        }
    }
}

// The token includes its quotes, so s starts after the opening quote and end sits on the closing
// one.
std::string unescapeJsonString(std::string_view token) {
    std::string out;
    out.reserve(token.size());
    const char* s = token.data() + 1;
    const char* end = token.data() + token.size() - 1;
    while (s < end) {
        if (*s != '\\') {
            out.push_back(*s++);
            continue;
        }
        const char c = s[1];
        s += 2;
        switch (c) {
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                char32_t cp = hexValue(s);
                s += 4;
                // A low surrogate can only follow a high one; standing alone, it is an error.
                if (cp >= 0xDC00 && cp <= 0xDFFF) throwJsonError(simdjson::STRING_ERROR);
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (end - s < 6 || s[0] != '\\' || s[1] != 'u')
                        throwJsonError(simdjson::STRING_ERROR);
                    const char32_t low = hexValue(s + 2);
                    if (low < 0xDC00 || low > 0xDFFF) throwJsonError(simdjson::STRING_ERROR);
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    s += 6;
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                out.push_back(c);  // '"', '\\' and '/' stand for themselves
        }
    }
    return out;
}

// from_chars fails only on range here, since the token is valid. strtod then gives zero for a
// value too small for a double, such as "1e-400", which is returned. A value too large, such as
// "1e400", is not zero and gives nullopt, which number() reports as a Json failure.
std::optional<double> jsonNumber(std::string_view token) {
    double value = 0;
    const auto [parsed, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error == std::errc()) {
        // A whole number converts as an integer does, so "-0" is zero.
        if (value == 0 && token.find_first_of(".eE") == std::string_view::npos) return 0.0;
        return value;
    }
    // Out of range: a value too small for a double is its signed zero, a larger one has none.
    const std::string copy(token);
    value = std::strtod(copy.c_str(), nullptr);
    if (value == 0) return value;
    return std::nullopt;
}

// Decides from the first byte alone; in valid JSON anything not listed is a '-' or a digit, so it
// is a number.
JsonKind jsonKindOf(char c) {
    switch (c) {
        case '{':
            return JsonKind::Object;
        case '[':
            return JsonKind::Array;
        case '"':
            return JsonKind::String;
        case 't':
        case 'f':
            return JsonKind::Boolean;
        case 'n':
            return JsonKind::Null;
        default:
            return JsonKind::Number;
    }
}

const char* jsonKindName(JsonKind kind) {
    switch (kind) {
        case JsonKind::Array:
            return "an array";
        case JsonKind::Object:
            return "an object";
        case JsonKind::Number:
            return "a number";
        case JsonKind::String:
            return "a string";
        case JsonKind::Boolean:
            return "a boolean";
        case JsonKind::Null:
            return "null";
    }
    return "a value";
}

JsonKind JsonValue::kind() const {
    return jsonKindOf(*at_);
}

// end - at_ - 2 leaves out both quotes. An escaped string is unescaped into the deque, whose
// earlier elements stay in place as it grows, so views already handed out stay valid.
std::string_view JsonValue::string() const {
    const char* end = skipString(at_);
    const std::string_view inside(at_ + 1, static_cast<std::size_t>(end - at_ - 2));
    if (std::memchr(inside.data(), '\\', inside.size()) == nullptr) return inside;
    return strings_->emplace_back(unescapeJsonString({at_, inside.size() + 2}));
}

// The token runs from at_ to the first stop byte found by skipJsonValue.
double JsonValue::number() const {
    const std::optional<double> value =
        jsonNumber({at_, static_cast<std::size_t>(skipJsonValue(at_) - at_)});
    if (!value) throwJsonError(simdjson::NUMBER_ERROR);
    return *value;
}

std::optional<JsonObject> JsonValue::object() const {
    if (*at_ != '{') return std::nullopt;
    return JsonObject(at_, strings_);
}

std::optional<JsonArray> JsonValue::array() const {
    if (*at_ != '[') return std::nullopt;
    return JsonArray(at_);
}

std::optional<JsonValue> JsonObject::find(std::string_view key) const {
    const char* s = skipSpace(at_ + 1);
    while (*s == '"') {
        const char* keyEnd = skipString(s);
        const std::string_view inside(s + 1, static_cast<std::size_t>(keyEnd - s - 2));
        const bool matches = std::memchr(inside.data(), '\\', inside.size()) == nullptr
                                 ? inside == key
                                 : unescapeJsonString({s, inside.size() + 2}) == key;
        // Skips the space before the colon, the colon, then the space before the value.
        const char* value = skipSpace(skipSpace(keyEnd) + 1);  // past the colon
        if (matches) return JsonValue(value, strings_);
        s = skipSpace(skipJsonValue(value));
        if (*s != ',') break;
        s = skipSpace(s + 1);
    }
    return std::nullopt;
}

}  // namespace inkpress
