// The font-data document, read piece by piece to keep memory small: the top-level values form
// one small parsed object, and each glyph and kerning pair stays raw JSON text until it is read.
#pragma once

#include <simdjson.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "inkpress/document/input_text.hpp"
#include "inkpress/document/json_values.hpp"

namespace inkpress {

class FontDocument {
  public:
    // Reads and checks the file: InputError when it cannot be read, EncodingError when it is not
    // UTF-8, JSONError when any part of it is not valid JSON.
    static std::unique_ptr<FontDocument> load(const std::string& path);
    // The same for a text held in memory.
    static std::unique_ptr<FontDocument> fromText(std::string_view text);

    bool rootIsObject() const { return rootIsObject_; }
    // The top-level members other than the arrays "glyphs" and "kerningPairs".
    JsonObject top() const { return top_; }

    // The raw elements of "glyphs" or "kerningPairs"; nullptr when absent. A member that is not
    // an array fails with a TypeError naming it.
    const std::vector<std::string_view>* elements(std::string_view key) const;

    // Parses one raw element; the result stays valid until the next call.
    JsonElement parseElement(std::string_view raw);

    // Called once every glyph is built: the glyphs' raw text is no longer needed and its memory
    // goes back to the system; "glyphs" then has no elements to parse.
    void releaseGlyphTexts();

  private:
    FontDocument() = default;
    void split();
    std::string_view unescapedKey(std::string_view token);

    InputText text_;
    std::string topText_;
    std::string key_;
    simdjson::dom::parser topParser_;
    simdjson::dom::parser elementParser_;
    JsonObject top_;
    bool rootIsObject_ = false;
    std::vector<std::string_view> glyphs_, pairs_;
    bool hasGlyphs_ = false, hasPairs_ = false;    // the first such member is an array
    bool seenGlyphs_ = false, seenPairs_ = false;  // the member occurred (later ones are ignored)
};

}  // namespace inkpress
