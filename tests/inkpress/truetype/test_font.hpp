// Test helper: wraps raw tables made by inkpress into a font built by fontTools, and runs
// ots-sanitize on a font file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace inkpress::testing {

// What a test font is made of: its glyphs, character map, metrics and the raw tables it wraps.
struct TestFontRecipe {
    std::vector<std::string> glyphOrder;
    std::map<std::uint32_t, std::string> cmap;                   // code point -> glyph name
    std::map<std::string, int> advances;                         // default 600
    std::map<std::string, int> leftSideBearings;                 // default 0
    std::map<std::string, std::vector<std::uint8_t>> rawTables;  // tag -> bytes, kept verbatim
    int indexToLocFormat = 0;                                    // used with a raw glyf
    int maxPoints = 0;
    int maxContours = 0;
    int bounds[4] = {0, 0, 0, 0};
};

// Writes the font into a fresh temporary folder and returns its path; throws on failure.
std::filesystem::path buildTestFont(const TestFontRecipe& recipe, const std::string& name);

struct SanitizerResult {
    bool accepted = false;
    std::string output;  // what ots-sanitize printed on both streams
};
SanitizerResult sanitize(const std::filesystem::path& font);

}  // namespace inkpress::testing
