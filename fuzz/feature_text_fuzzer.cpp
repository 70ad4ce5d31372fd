// The kerning feature-text parser, and the GPOS compiler on what it reads, with every glyph name
// of the rules in the glyph order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inkpress/kerning/feature_error.hpp"
#include "inkpress/kerning/feature_parser.hpp"
#include "inkpress/kerning/gpos_builder.hpp"

using namespace inkpress::kerning;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const FeatureFile features =
            parseFeatureFile(std::string_view(reinterpret_cast<const char*>(data), size));
        std::vector<std::string> glyphOrder{".notdef"};
        for (const FeatureBlock& block : features.features)
            for (const PairRule& rule : block.rules) {
                glyphOrder.emplace_back(rule.first);
                glyphOrder.emplace_back(rule.second);
            }
        buildGpos(features, glyphOrder);
    } catch (const FeatureError&) {
    }
    return 0;
}
