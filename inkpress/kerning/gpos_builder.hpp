// Compiles a parsed feature file into a GPOS table (version 1.0) for a font's glyph order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inkpress/kerning/feature_file.hpp"

namespace inkpress::kerning {

// Glyph names resolve against glyphOrder (the first occurrence of a name gives its glyph id); a
// name not in it is a FeatureError at the name's place. Each feature block becomes one PairPos
// lookup (format 1 subtables, split before a 16-bit offset would overflow; Extension lookups when
// the table outgrows 16-bit offsets), registered for every language system of the file
// (DFLT dflt when it names none).
std::vector<std::uint8_t> buildGpos(const FeatureFile& features,
                                    const std::vector<std::string>& glyphOrder);

}  // namespace inkpress::kerning
