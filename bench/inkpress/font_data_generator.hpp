// Synthetic font-data documents for the inkpress benchmarks: glyphs of about fifty outline
// commands each, with characters, and distinct non-zero kerning pairs.
#pragma once

#include <cstddef>
#include <string>

namespace inkpress::bench {

std::string makeFontData(std::size_t glyphCount, std::size_t pairCount, unsigned seed = 1);

}  // namespace inkpress::bench
