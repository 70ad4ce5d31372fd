// Walks a JSON text and finds where each value begins and ends, so a large document can be split
// into pieces that a parser reads one at a time. Every value it passes over is checked against
// the JSON grammar (strings, escapes, numbers, literals, matching brackets and the nesting limit),
// so a document it accepts is valid JSON as a whole. The text must be followed by zero padding.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <string_view>

namespace inkpress {

class RawJsonScanner {
  public:
    // The deepest nesting of objects and arrays the reader accepts, the document's root included.
    static constexpr std::size_t kMaxDepth = 1024;

    explicit RawJsonScanner(std::string_view text)
        : at_(text.data()), end_(text.data() + text.size()) {}

    // The next character after white space, or '\0' at the end of the text.
    char peek() {
        while (isSpace(*at_)) ++at_;
        return at_ < end_ ? *at_ : '\0';
    }
    bool atEnd() { return peek() == '\0' && at_ == end_; }
    // Consumes c when it comes next (after white space).
    bool take(char c) {
        if (peek() != c || at_ == end_) return false;
        ++at_;
        return true;
    }
    // Consumes c, which must come next; a JSONError otherwise.
    void expect(char c) {
        if (!take(c)) fail(at_, simdjson::TAPE_ERROR);
    }
    // Consumes the string token when it comes next exactly as given (quotes included).
    bool takeToken(std::string_view token) {
        if (peek() != '"' || static_cast<std::size_t>(end_ - at_) < token.size()) return false;
        // Tokens are short keys that mostly differ early: a plain loop beats a call to memcmp.
        for (std::size_t i = 1; i < token.size(); ++i)
            if (at_[i] != token[i]) return false;
        at_ += token.size();
        return true;
    }
    // Where the scanner stands: the text before it has been read.
    const char* position() const { return at_; }
    // The next string token, quotes included.
    std::string_view string();
    // The next value, checked whole: an object or array, a string with its quotes, or a scalar.
    // enclosing is the number of objects and arrays already open around it.
    std::string_view value(std::size_t enclosing);
    // The next value, which must be a number, as the nearest double.
    double number();

  private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    const char* skipSpace(const char* s) const;
    const char* skipString(const char* s) const;
    const char* skipUnicodeEscape(const char* s) const;
    const char* skipNumber(const char* s) const;
    const char* skipLiteral(const char* s) const;
    const char* readNumber(const char* s, double* value) const;
    [[noreturn]] void fail(const char* s, int error) const;

    const char* at_;
    const char* end_;
};

}  // namespace inkpress
