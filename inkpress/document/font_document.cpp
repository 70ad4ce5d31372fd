#include "inkpress/document/font_document.hpp"

#include <algorithm>
#include <cstdio>

#include "inkpress/document/json_error.hpp"
#include "inkpress/document/long_integer_literals.hpp"
#include "inkpress/document/raw_json_scanner.hpp"
#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

// Parses [data, data + size), which is followed by readable padding. A number the parser refuses
// may be an integer literal beyond 64 bits: those are rewritten as doubles and parsed again.
simdjson::error_code parseValue(simdjson::dom::parser& parser, char* data, std::size_t size,
                                JsonElement& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    simdjson::error_code error = parser.parse(bytes, size, false).get(value);
    if (error == simdjson::NUMBER_ERROR && widenLongIntegerLiterals(data, data + size))
        error = parser.parse(bytes, size, false).get(value);
    return error;
}

void appendJsonString(std::string& out, std::string_view s) {
    out.push_back('"');
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

}  // namespace

std::unique_ptr<FontDocument> FontDocument::load(const std::string& path) {
    std::unique_ptr<FontDocument> doc(new FontDocument);
    doc->text_.read(path);
    doc->text_.readChecked([&] { doc->split(); });
    return doc;
}

std::unique_ptr<FontDocument> FontDocument::fromText(std::string_view text) {
    std::unique_ptr<FontDocument> doc(new FontDocument);
    doc->text_.assign(text);
    doc->split();
    return doc;
}

std::string_view FontDocument::unescapedKey(std::string_view token) {
    const std::string_view inside = token.substr(1, token.size() - 2);
    if (inside.find('\\') == std::string_view::npos) return inside;
    // The token lies inside the padded input, so the parser may read past its end.
    JsonElement key;
    checkJson(parseValue(elementParser_, text_.data() + (token.data() - text_.data()), token.size(),
                         key));
    key_ = std::string_view(key.get_string().value());
    return key_;
}

// One pass over the text: the two arrays become lists of raw elements, every other top-level
// member is copied into a small object that is parsed at once.
void FontDocument::split() {
    if (!simdjson::validate_utf8(text_.data(), text_.size())) throwJsonError(simdjson::UTF8_ERROR);
    RawJsonScanner scanner(std::string_view(text_.data(), text_.size()));
    if (scanner.peek() != '{') {
        // Not a font document; a full parse still tells invalid JSON from a wrong root.
        JsonElement whole;
        checkJson(parseValue(topParser_, text_.data(), text_.size(), whole));
        rootIsObject_ = false;
        return;
    }
    scanner.expect('{');
    // The other members, in order; their text is gathered once its whole size is known, so a
    // huge member is copied once and never regrown.
    std::vector<std::pair<std::string, std::string_view>> members;
    std::size_t largest = 0;
    if (!scanner.take('}')) {
        do {
            const std::string_view key = unescapedKey(scanner.string());
            scanner.expect(':');
            const bool glyphs = key == "glyphs" && !seenGlyphs_;
            const bool pairs = key == "kerningPairs" && !seenPairs_;
            seenGlyphs_ = seenGlyphs_ || glyphs;
            seenPairs_ = seenPairs_ || pairs;
            if ((glyphs || pairs) && scanner.peek() == '[') {
                (glyphs ? hasGlyphs_ : hasPairs_) = true;
                std::vector<std::string_view>& target = glyphs ? glyphs_ : pairs_;
                scanner.expect('[');
                if (!scanner.take(']')) {
                    do {
                        target.push_back(scanner.value(2));
                        largest = std::max(largest, target.back().size());
                    } while (scanner.take(','));
                    scanner.expect(']');
                }
                continue;
            }
            std::string member;
            appendJsonString(member, key);
            const std::string_view value = scanner.value(1);
            // Later duplicates of the two arrays are left out, as a parsed object ignores them.
            if (!glyphs && !pairs && (key == "glyphs" || key == "kerningPairs")) continue;
            members.emplace_back(std::move(member), value);
        } while (scanner.take(','));
        scanner.expect('}');
    }
    if (!scanner.atEnd())
        throw Failure("JSONError",
                      "the input file is not valid JSON: content after the root object");
    std::size_t topSize = 2;
    for (const auto& [key, value] : members) topSize += key.size() + 1 + value.size() + 1;
    topText_.reserve(topSize + simdjson::SIMDJSON_PADDING);
    topText_.assign(1, '{');
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) topText_ += ",";
        topText_ += members[i].first;
        topText_ += ":";
        topText_ += members[i].second;
    }
    topText_ += "}";
    topSize = topText_.size();
    topText_.resize(topSize + simdjson::SIMDJSON_PADDING);
    JsonElement top;
    checkJson(parseValue(topParser_, topText_.data(), topSize, top));
    top_ = top.get_object().value();
    rootIsObject_ = true;
    // One allocation that fits every element, instead of regrowing as larger ones come.
    // A failure here leaves the parser to grow as it goes.
    if (largest > 0 && elementParser_.allocate(largest) != simdjson::SUCCESS) return;
}

const std::vector<std::string_view>* FontDocument::elements(std::string_view key) const {
    const bool isGlyphs = key == "glyphs";
    if (isGlyphs ? hasGlyphs_ : hasPairs_) return isGlyphs ? &glyphs_ : &pairs_;
    readArray(top_, key);  // absent, or fails naming a member that is not an array
    return nullptr;
}

JsonElement FontDocument::parseElement(std::string_view raw) {
    // The raw text lies inside the padded input, so the parser may read past its end.
    return text_.readChecked([&] {
        JsonElement element;
        checkJson(parseValue(elementParser_, text_.data() + (raw.data() - text_.data()),
                             raw.size(), element));
        return element;
    });
}

void FontDocument::releaseGlyphTexts() {
    if (glyphs_.empty()) return;
    text_.release(glyphs_.front().data(), glyphs_.back().data() + glyphs_.back().size());
    glyphs_.clear();
    glyphs_.shrink_to_fit();
}

}  // namespace inkpress
