// Walks a JSON text and finds where each value begins and ends without parsing it, so a large
// document can be split into pieces that a parser reads one at a time. It checks what it passes
// over (balanced brackets, closed strings without raw control characters); the inside of a value
// is left to the parser that later reads it.
#pragma once

#include <string_view>

namespace inkpress {

class RawJsonScanner {
  public:
    explicit RawJsonScanner(std::string_view text)
        : at_(text.data()), end_(text.data() + text.size()) {}

    // The next character after white space, or '\0' at the end of the text.
    char peek();
    bool atEnd() { return peek() == '\0' && at_ == end_; }
    // Consumes c when it comes next (after white space).
    bool take(char c);
    // Consumes c, which must come next; a JSONError otherwise.
    void expect(char c);
    // The next string token, quotes included.
    std::string_view string();
    // The next value: a whole object or array, a string with its quotes, or one scalar token.
    std::string_view value();

  private:
    const char* skipString(const char* s) const;

    const char* at_;
    const char* end_;
};

}  // namespace inkpress
