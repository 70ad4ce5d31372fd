// The default text form of a double in logs and generated path data: the shortest decimal that
// reads back as the same value, with ".0" after whole numbers (50.0, 100000.0, -0.5, 1e+16).
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace quillmark::core {

inline std::string shortestDecimalText(double value) {
    char buffer[64];
    // Whole numbers below 1e16 are written out in full, never as an exponent (1e+05).
    const bool wholeInFull =
        std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e16;
    const auto result =
        wholeInFull ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                    : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace quillmark::core
