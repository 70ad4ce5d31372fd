// Reads one glyph or kerning pair of the font-data document into its typed input while the
// scanner checks its text, so the document is walked once. One reader serves every element and
// keeps its drawing buffers from glyph to glyph.
#pragma once

#include <utility>

#include "inkpress/document/font_input.hpp"
#include "inkpress/document/path_drawing.hpp"
#include "inkpress/document/raw_json_scanner.hpp"
#include "inkpress/document/text_store.hpp"

namespace inkpress {

class FontInputReader {
  public:
    // Texts are kept in texts. Without a compiler the outlines are drawn and checked, and their
    // forms stay empty.
    FontInputReader(TextStore& texts, OutlineCompiler compiler)
        : texts_(texts), compiler_(std::move(compiler)) {}

    // Both read the element that comes next; enclosing counts the objects and arrays around it.
    void readGlyph(RawJsonScanner& scanner, std::size_t enclosing, GlyphInput& glyph);
    void readPair(RawJsonScanner& scanner, std::size_t enclosing, PairInput& pair);

  private:
    void readFontPath(RawJsonScanner& scanner, std::size_t enclosing, GlyphInput& glyph);
    void readValue(RawJsonScanner& scanner, std::size_t enclosing, InputValue& value);

    TextStore& texts_;
    OutlineCompiler compiler_;
    PathDrawing drawing_;
};

}  // namespace inkpress
