// The font-data document, read in one pass over its text: the top-level values form one small
// object, and the glyphs and kerning pairs become typed inputs for font building, each glyph's
// outline already compiled. The inputs are held in blocks that never move, so reading a large
// document copies none of them.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "inkpress/document/font_input.hpp"
#include "inkpress/document/input_text.hpp"
#include "inkpress/document/json_values.hpp"
#include "inkpress/document/text_store.hpp"

namespace inkpress {

class FontDocument {
  public:
    // Reads and checks the file: InputError when it cannot be read, EncodingError when it is not
    // UTF-8, JSONError when any part of it is not valid JSON. The compiler gives each glyph its
    // form as the glyph is read.
    static std::unique_ptr<FontDocument> load(const std::string& path,
                                              const OutlineCompiler& compiler = {});
    // The same for a text held in memory.
    static std::unique_ptr<FontDocument> fromText(std::string_view text,
                                                  const OutlineCompiler& compiler = {});

    bool rootIsObject() const { return rootIsObject_; }
    // The top-level members other than the arrays "glyphs" and "kerningPairs".
    JsonObject top() const { return top_; }

    // The elements of "glyphs" or "kerningPairs"; nullptr when absent. A member that is not an
    // array fails with a TypeError naming it.
    const std::deque<GlyphInput>* glyphs() const;
    std::deque<GlyphInput>* glyphs() {
        return const_cast<std::deque<GlyphInput>*>(std::as_const(*this).glyphs());
    }
    const std::deque<PairInput>* kerningPairs() const;
    std::deque<PairInput>* kerningPairs() {
        return const_cast<std::deque<PairInput>*>(std::as_const(*this).kerningPairs());
    }

    // Called once every glyph is built: their inputs are no longer needed and are let go.
    void releaseGlyphs();

  private:
    FontDocument() = default;
    void split(const OutlineCompiler& compiler);
    std::string_view unescapedKey(std::string_view token);

    InputText text_;
    std::string topText_;
    std::string key_;
    JsonStrings strings_;
    TextStore texts_;  // the inputs' texts
    JsonObject top_;
    bool rootIsObject_ = false;
    std::deque<GlyphInput> glyphs_;
    std::deque<PairInput> pairs_;
    bool hasGlyphs_ = false, hasPairs_ = false;    // the first such member is an array
    bool seenGlyphs_ = false, seenPairs_ = false;  // the member occurred (later ones are ignored)
};

}  // namespace inkpress
