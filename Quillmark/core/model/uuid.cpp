/*
 * Generates, parses and prints the 16-byte identifier, and hashes it for std::hash. generate fills
 * the bytes from a per-thread 64-bit Mersenne Twister, then sets the version and variant bits.
 * parse and toString convert between the bytes and the 36-character hyphenated text, byte 0 first
 * and the high nibble before the low. The hash folds the bytes in order with FNV-1a.
 */
#include "Quillmark/core/model/uuid.hpp"

#include <random>

namespace quillmark::core {
namespace {

// Each thread gets its own engine, seeded once on first use from eight random_device values, so
// generate needs no lock.
std::mt19937_64& generator() {
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(),
                           device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// These are positions in the 36-character text: 8 digits, hyphen, 4, hyphen, 4, hyphen, 4, hyphen,
// 12.
bool isHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

Uuid Uuid::generate() {
    std::array<std::uint8_t, 16> bytes{};
    auto& engine = generator();
    for (std::size_t half = 0; half < 2; ++half) {
        std::uint64_t word = engine();
        for (std::size_t i = 0; i < 8; ++i) {
            // Each word is split lowest byte first: word 0 fills bytes 0 to 7 and word 1 fills
            // bytes 8 to 15.
            bytes[half * 8 + i] = static_cast<std::uint8_t>(word >> (8 * i));
        }
    }
    // Keeping the low nibble of byte 6 and the low six bits of byte 8 leaves 122 of the 128 bits
    // random.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int value = hexValue(text[i]);
        if (value < 0) return std::nullopt;
        // nibble counts only digits, not hyphens, so the 32 digits fill 16 bytes; even counts go
        // into the high half of the zeroed byte. For example, "E6" gives 0xE0 and then 0xE6.
        bytes[nibble / 2] |= static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : value);
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::toString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 digit groups that parse expects,
        // so parse always reads toString's output back.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes_[i] >> 4]);
        text.push_back(digits[bytes_[i] & 0x0F]);
    }
    return text;
}

bool Uuid::isNil() const {
    for (auto byte : bytes_) {
        if (byte != 0) return false;
    }
    return true;
}

}  // namespace quillmark::core

std::size_t std::hash<quillmark::core::Uuid>::operator()(
    const quillmark::core::Uuid& uuid) const noexcept {
    // Each byte is XORed in and then multiplied by the 64-bit FNV prime; where size_t is narrower,
    // the cast keeps only the low bits.
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (auto byte : uuid.bytes()) {
        hash = (hash ^ byte) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}
