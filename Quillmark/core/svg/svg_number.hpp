#pragma once

// A scanner over the number lists of SVG attributes and style values: numbers, names, white
// space and commas.

#include <string_view>

namespace quillmark::core {

class NumberReader {
  public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    std::string_view rest() const { return text_.substr(at_); }

    void skipSpaces();
    // White space with at most one comma in it.
    void skipSpacesAndComma();
    void skipSpacesAndCommas();
    bool consume(char c);

    // A number (sign, digits, fraction, exponent) within single-precision range; the position
    // stays where it was when there is none.
    bool number(double& value);
    // A run of letters (a function or unit name).
    std::string_view identifier();

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool isSvgSpace(char c);

// The whole text as one number, white space around it allowed.
bool parseNumber(std::string_view text, double& value);

}  // namespace quillmark::core
