// Reads feature-file text: languagesystem statements, feature blocks with "pos" (or "position")
// glyph-pair rules of one value, backslash-escaped glyph names, "#" comments. Anything else, and
// include statements (never followed), is a FeatureError with its line and column.
#pragma once

#include <string_view>

#include "inkpress/kerning/feature_file.hpp"

namespace inkpress::kerning {

// The glyph names of the rules are views into text, valid while it lives.
FeatureFile parseFeatureFile(std::string_view text);

}  // namespace inkpress::kerning
