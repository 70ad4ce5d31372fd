/*
 * Scans SVG number lists with a NumberReader that keeps one position, which each call moves past
 * what it took. parseNumber uses the reader to accept a whole text as one number with white space
 * around it. Numbers go through from_chars only after an explicit sign and a check that a digit or
 * point comes first, and are refused beyond single-precision range.
 */
#include "Quillmark/core/svg/svg_number.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace quillmark::core {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool isSvgSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

void NumberReader::skipSpaces() {
    while (at_ < text_.size() && isSvgSpace(text_[at_])) ++at_;
}

void NumberReader::skipSpacesAndComma() {
    skipSpaces();
    // "1 , 2" and "1,2" both stop at the 2; a second comma is left for the caller.
    if (consume(',')) skipSpaces();
}

void NumberReader::skipSpacesAndCommas() {
    while (at_ < text_.size() && (isSvgSpace(text_[at_]) || text_[at_] == ',')) ++at_;
}

bool NumberReader::consume(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
        ++at_;
        return true;
    }
    return false;
}

bool NumberReader::number(double& value) {
    std::size_t p = at_;
    bool negative = false;
    // The sign is taken only into the local index, so a failed read leaves the position before the
    // sign.
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    // from_chars would also take "inf" and "nan": a digit or a point must come first.
    if (p >= text_.size() || !(isDigit(text_[p]) || text_[p] == '.')) return false;
    const char* const first = text_.data() + p;
    const char* const last = text_.data() + text_.size();
    double magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude);
    if (end == first) return false;
    if (error == std::errc::result_out_of_range) {
        // Too small to hold reads as zero; too large is no number.
        const std::string_view digits(first, static_cast<std::size_t>(end - first));
        // "1e-400" reads as zero, while "5e400" is refused.
        const bool tiny = digits.find("e-") != std::string_view::npos ||
                          digits.find("E-") != std::string_view::npos ||
                          digits.find_first_not_of("0.") >= digits.find_first_of("eE.");
        if (!tiny) return false;
        magnitude = 0;
    } else if (error != std::errc()) {
        return false;
    }
    // "3.5e38" exceeds the float maximum of about 3.4e38, so it is refused and the position stays
    // unchanged.
    if (!(magnitude <= std::numeric_limits<float>::max())) return false;
    value = negative ? -magnitude : magnitude;
    at_ = static_cast<std::size_t>(end - text_.data());
    return true;
}

std::string_view NumberReader::identifier() {
    const std::size_t start = at_;
    while (at_ < text_.size() && (isLetter(text_[at_]) || text_[at_] == '%')) ++at_;
    return text_.substr(start, at_ - start);
}

bool parseNumber(std::string_view text, double& value) {
    NumberReader reader(text);
    reader.skipSpaces();
    if (!reader.number(value)) return false;
    reader.skipSpaces();
    return reader.atEnd();
}

}  // namespace quillmark::core
