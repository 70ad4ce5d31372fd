// Font building: turns the parsed font-data document into a font file of the given format
// ("otf", "ttf", "woff" or "woff2") and prints its progress lines.
#pragma once

#include <ostream>
#include <string>

#include "inkpress/document/font_document.hpp"

namespace inkpress {

// Throws Failure for invalid glyph data, values a font cannot hold, and failures while saving;
// the kerning step handles its own compilation failures.
void createFont(FontDocument& document, const std::string& outputPath, const std::string& format,
                std::ostream& out, std::ostream& err);

}  // namespace inkpress
