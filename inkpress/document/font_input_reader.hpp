// Reads one glyph or kerning pair of the font-data document into its typed input while the
// scanner checks its text, so the document is walked once.
#pragma once

#include "inkpress/document/font_input.hpp"
#include "inkpress/document/raw_json_scanner.hpp"

namespace inkpress {

// Both read the element that comes next; enclosing counts the objects and arrays around it.
void readGlyphInput(RawJsonScanner& scanner, std::size_t enclosing, GlyphInput& glyph);
void readPairInput(RawJsonScanner& scanner, std::size_t enclosing, PairInput& pair);

}  // namespace inkpress
