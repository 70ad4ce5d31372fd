/*
 * Converts number text to and from C-locale form: integers by hand, with from_chars for the
 * digits, and decimals through strtod_l and snprintf.
 */
#include "Quillmark/ui/number_text.hpp"

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace quillmark::ui {

std::optional<std::int64_t> parseInt64Text(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The check for all digits rejects inner signs, spaces and an empty magnitude before
    // from_chars runs.
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    // Read the magnitude as unsigned so that the most negative value still fits.
    std::uint64_t magnitude = 0;
    // More digits than uint64 can hold make from_chars fail with out of range, and the result is
    // nullopt.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > maxPositive + 1) {
            return std::nullopt;
        }
        // For "-9223372036854775808" the magnitude is 2^63, which is maxPositive + 1, so INT64_MIN
        // is returned directly instead of negating a value that does not fit.
        return magnitude == maxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > maxPositive) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(magnitude);
}

namespace {

locale_t cLocale() {
    // The C locale is created once and reused, so '.' is the decimal point whatever the user's
    // locale is.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

std::optional<double> parseDecimalText(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    switch (text.front()) {
        case '\0':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case ' ':
            // strtod skips leading whitespace, so without this test " 5" would be read as 5.
            return std::nullopt;
        default:
            break;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, cLocale());
    // The text must be consumed entirely: "1.5x" fails, and so does a text with a NUL inside,
    // because c_str ends at that NUL.
    if (end != begin + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string formatDecimalText(double value) {
    // The largest finite double printed with "%.0f" has 309 digits, which fits with its sign and
    // terminator.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

}  // namespace quillmark::ui
