#include "inkpress/document/raw_json_scanner.hpp"

#include <array>

#include "inkpress/document/json_error.hpp"

namespace inkpress {
namespace {

using CharSet = std::array<bool, 256>;

constexpr CharSet charSet(std::string_view members, bool controls = false) {
    CharSet set{};
    for (char c : members) set[static_cast<unsigned char>(c)] = true;
    if (controls)
        for (int c = 0; c < 0x20; ++c) set[c] = true;
    return set;
}

constexpr CharSet kStringStop = charSet("\"\\", true);
constexpr CharSet kContainerStop = charSet("\"{}[]");
constexpr CharSet kScalarStop = charSet(" \t\n\r,:{}[]\"");

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

char RawJsonScanner::peek() {
    while (at_ < end_ && isSpace(*at_)) ++at_;
    return at_ < end_ ? *at_ : '\0';
}

bool RawJsonScanner::take(char c) {
    if (peek() != c || at_ == end_) return false;
    ++at_;
    return true;
}

void RawJsonScanner::expect(char c) {
    if (!take(c))
        throwJsonError(at_ == end_ ? simdjson::INCOMPLETE_ARRAY_OR_OBJECT : simdjson::TAPE_ERROR);
}

const char* RawJsonScanner::skipString(const char* s) const {
    ++s;  // the opening quote
    for (;;) {
        while (s < end_ && !kStringStop[static_cast<unsigned char>(*s)]) ++s;
        if (s >= end_) throwJsonError(simdjson::UNCLOSED_STRING);
        if (*s == '"') return s + 1;
        if (*s != '\\') throwJsonError(simdjson::UNESCAPED_CHARS);
        if (end_ - s < 2) throwJsonError(simdjson::UNCLOSED_STRING);
        s += 2;  // the escape's own checks are the parser's
    }
}

std::string_view RawJsonScanner::string() {
    if (peek() != '"' || at_ == end_) throwJsonError(simdjson::TAPE_ERROR);
    const char* begin = at_;
    at_ = skipString(at_);
    return {begin, static_cast<std::size_t>(at_ - begin)};
}

std::string_view RawJsonScanner::value() {
    const char first = peek();
    const char* begin = at_;
    if (at_ == end_) throwJsonError(simdjson::INCOMPLETE_ARRAY_OR_OBJECT);
    if (first == '{' || first == '[') {
        std::size_t depth = 0;
        for (;;) {
            while (at_ < end_ && !kContainerStop[static_cast<unsigned char>(*at_)]) ++at_;
            if (at_ >= end_) throwJsonError(simdjson::INCOMPLETE_ARRAY_OR_OBJECT);
            const char c = *at_;
            if (c == '"') {
                at_ = skipString(at_);
                continue;
            }
            ++at_;
            if (c == '{' || c == '[') {
                ++depth;
            } else if (--depth == 0) {
                break;
            }
        }
    } else if (first == '"') {
        at_ = skipString(at_);
    } else {
        while (at_ < end_ && !kScalarStop[static_cast<unsigned char>(*at_)]) ++at_;
        if (at_ == begin) throwJsonError(simdjson::TAPE_ERROR);
    }
    return {begin, static_cast<std::size_t>(at_ - begin)};
}

}  // namespace inkpress
