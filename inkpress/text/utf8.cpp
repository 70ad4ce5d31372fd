/*
 * Converts between UTF-8 bytes and code points: decodeUtf8 takes each sequence's length from its
 * lead byte and adds six bits per continuation byte, and encodeUtf8 hands each code point to
 * appendUtf8, which chooses the one- to four-byte form from its value.
 */
#include "inkpress/text/utf8.hpp"

namespace inkpress {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count bounds the result.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        constexpr unsigned char kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
        // The mask keeps the lead byte's payload bits; for E2 82 AC, 0xE2 & 0x0F = 0x2, then (0x2
        // << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
        char32_t cp = b & kLeadMask[extra];
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    for (char32_t cp : codePoints) appendUtf8(out, cp);
    return out;
}

}  // namespace inkpress
