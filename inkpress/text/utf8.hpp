// Conversions between UTF-8 text (already validated by the JSON reader) and code points.
#pragma once

#include <string>
#include <string_view>

namespace inkpress {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view codePoints);
void appendUtf8(std::string& out, char32_t cp);

}  // namespace inkpress
