// The parsed form of the feature-file text that inkpress writes: language systems and feature
// blocks of glyph-pair positioning rules. The rules' glyph names are views into the parsed text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inkpress::kerning {

struct SourcePlace {
    int line = 0;
    int column = 0;
};

struct LanguageSystem {
    std::string script;    // e.g. "DFLT", "latn"
    std::string language;  // e.g. "dflt"
    SourcePlace place;
};

// "pos first second value;": adjusts the advance of first by value when second follows it.
struct PairRule {
    std::string_view first;
    std::string_view second;
    std::int16_t value = 0;
    SourcePlace firstPlace;
    SourcePlace secondPlace;
};

struct FeatureBlock {
    std::string tag;  // e.g. "kern"
    std::vector<PairRule> rules;
    SourcePlace place;
};

struct FeatureFile {
    std::vector<LanguageSystem> languageSystems;
    std::vector<FeatureBlock> features;
};

}  // namespace inkpress::kerning
