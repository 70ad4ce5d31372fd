#include "inkpress/document/long_integer_literals.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace inkpress {
namespace {

// Every integer of 19 digits or more passes through here; shorter ones always fit 64 bits.
constexpr std::ptrdiff_t kMinDigits = 19;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNumberChar(char c) {
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Writes the digits [begin, end) of a whole number as the nearest double, digits and exponent.
bool rewrite(char* begin, char* end) {
    double value = 0;
    const auto [parsed, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || parsed != end || !std::isfinite(value)) return false;
    char scientific[32];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific);
    if (written.ec != std::errc()) return false;
    // "d.ddde+XX": the significant digits, then the exponent of the last one.
    std::string digits;
    const char* c = scientific;
    for (; *c != 'e'; ++c)
        if (isDigit(*c)) digits.push_back(*c);
    int exponent = 0;
    std::from_chars(c + (c[1] == '+' ? 2 : 1), written.ptr, exponent);
    const std::string text =
        digits + "e" + std::to_string(exponent - static_cast<int>(digits.size()) + 1);
    if (static_cast<std::ptrdiff_t>(text.size()) > end - begin) return false;
    std::memcpy(begin, text.data(), text.size());
    std::memset(begin + text.size(), ' ', static_cast<std::size_t>(end - begin) - text.size());
    return true;
}

}  // namespace

bool widenLongIntegerLiterals(char* begin, char* end) {
    bool changed = false;
    for (char* at = begin; at < end;) {
        if (*at == '"') {  // strings are skipped whole
            for (++at; at < end && *at != '"'; ++at)
                if (*at == '\\') ++at;
            ++at;
            continue;
        }
        if (!isNumberChar(*at)) {
            ++at;
            continue;
        }
        char* token = at;
        while (at < end && isNumberChar(*at)) ++at;
        char* digits = token + (*token == '-' ? 1 : 0);
        bool whole = digits < at && *digits != '0';
        for (char* d = digits; whole && d < at; ++d) whole = isDigit(*d);
        if (whole && at - digits >= kMinDigits && rewrite(digits, at)) changed = true;
    }
    return changed;
}

}  // namespace inkpress
