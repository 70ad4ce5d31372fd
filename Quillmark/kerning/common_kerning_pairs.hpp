// The fixed table of letter pairs that most fonts kern, and which of them a project still lacks.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "Quillmark/core/model/font_project.hpp"
#include "Quillmark/core/model/kerning_pair.hpp"

namespace quillmark::kerning {

struct CommonKerningPair {
    std::string_view left;
    std::string_view right;
};

inline constexpr std::array<CommonKerningPair, 53> commonKerningPairs{{
    {"A", "v"},      {"A", "w"},      {"A", "y"},      {"T", "a"},      {"T", "e"},
    {"T", "o"},      {"V", "a"},      {"V", "e"},      {"V", "o"},      {"W", "a"},
    {"W", "e"},      {"W", "o"},      {"Y", "a"},      {"Y", "e"},      {"Y", "o"},
    {"A", "V"},      {"A", "W"},      {"A", "Y"},      {"A", "T"},      {"L", "T"},
    {"L", "V"},      {"L", "W"},      {"L", "Y"},      {"T", "A"},      {"V", "A"},
    {"W", "A"},      {"Y", "A"},      {"r", "a"},      {"r", "e"},      {"r", "o"},
    {"v", "a"},      {"v", "e"},      {"v", "o"},      {"w", "a"},      {"w", "e"},
    {"w", "o"},      {"y", "a"},      {"y", "e"},      {"y", "o"},      {"A", "period"},
    {"A", "comma"},  {"F", "period"}, {"F", "comma"},  {"P", "period"}, {"P", "comma"},
    {"T", "period"}, {"T", "comma"},  {"V", "period"}, {"V", "comma"},  {"W", "period"},
    {"W", "comma"},  {"Y", "period"}, {"Y", "comma"},
}};

// The new pairs (fresh ids, value 0) for the table entries whose two glyphs the project has and
// whose names no pair of the project already joins, in table order.
std::vector<core::KerningPair> missingCommonPairs(const core::FontProject& project);

}  // namespace quillmark::kerning
