// Reading and writing the texts of the number fields the way the C library does in the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark::ui {

// An optional "+" or "-" and one or more ASCII digits, nothing else, within the 64-bit range.
std::optional<std::int64_t> parseInt64Text(std::string_view text);

// strtod in the C locale over the whole text; empty texts and texts starting with NUL or a
// space character (tab, line feed, vertical tab, form feed, carriage return, space) fail.
std::optional<double> parseDecimalText(const std::string& text);

// "%.0f" (exact halves go to the even neighbour).
std::string formatDecimalText(double value);

}  // namespace quillmark::ui
