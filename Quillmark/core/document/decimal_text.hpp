// The default text form of a double in logs and generated path data: the shortest decimal that
// reads back as the same value, with ".0" after whole numbers (50.0, -0.5, 1e+300).
#pragma once

#include <charconv>
#include <string>

namespace quillmark::core {

inline std::string shortestDecimalText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace quillmark::core
