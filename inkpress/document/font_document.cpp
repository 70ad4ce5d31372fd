#include "inkpress/document/font_document.hpp"

#include <cstdio>
#include <cstring>

#include "inkpress/document/font_input_reader.hpp"
#include "inkpress/document/json_error.hpp"
#include "inkpress/document/raw_json_scanner.hpp"
#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

// How much read text is let go at a time.
constexpr std::ptrdiff_t kReleaseStep = 1 << 20;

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

std::unique_ptr<FontDocument> FontDocument::load(const std::string& path,
                                                 const OutlineCompiler& compiler) {
    std::unique_ptr<FontDocument> doc(new FontDocument);
    doc->text_.read(path);
    doc->text_.readChecked([&] { doc->split(compiler); });
    doc->text_.close();
    return doc;
}

std::unique_ptr<FontDocument> FontDocument::fromText(std::string_view text,
                                                     const OutlineCompiler& compiler) {
    std::unique_ptr<FontDocument> doc(new FontDocument);
    doc->text_.assign(text);
    doc->split(compiler);
    return doc;
}

std::string_view FontDocument::unescapedKey(std::string_view token) {
    const std::string_view inside = token.substr(1, token.size() - 2);
    if (inside.find('\\') == std::string_view::npos) return inside;
    key_ = unescapeJsonString(token);
    return key_;
}

// One pass over the text: the two arrays become lists of raw elements, every other top-level
// member is copied into a small object that is parsed at once.
void FontDocument::split(const OutlineCompiler& compiler) {
    if (!simdjson::validate_utf8(text_.data(), text_.size())) throwJsonError(simdjson::UTF8_ERROR);
    RawJsonScanner scanner(std::string_view(text_.data(), text_.size()));
    if (scanner.atEnd()) throwJsonError(simdjson::EMPTY);
    if (scanner.peek() != '{') {
        // Not a font document; the whole check still tells invalid JSON from a wrong root.
        scanner.value(0);
        if (!scanner.atEnd()) throwJsonError(simdjson::TAPE_ERROR);
        rootIsObject_ = false;
        return;
    }
    scanner.expect('{');
    FontInputReader reader(texts_, compiler);
    // The other members, in order, copied as they come, since the text read so far is given
    // back to the system while the glyphs are read.
    topText_.assign(1, '{');
    const char* released = text_.data();
    const auto releaseRead = [&] {
        if (scanner.position() - released < kReleaseStep) return;
        text_.release(released, scanner.position());
        released = scanner.position();
    };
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
                scanner.expect('[');
                if (!scanner.take(']')) {
                    do {
                        if (glyphs)
                            reader.readGlyph(scanner, 2, glyphs_.emplace_back());
                        else
                            reader.readPair(scanner, 2, pairs_.emplace_back());
                        releaseRead();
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
            if (topText_.size() > 1) topText_ += ",";
            topText_ += member;
            topText_ += ":";
            topText_ += value;
            releaseRead();
        } while (scanner.take(','));
        scanner.expect('}');
    }
    if (!scanner.atEnd())
        throw Failure(FailureKind::Json,
                      "the input file is not valid JSON: content after the root object");
    topText_ += "}";
    topText_.resize(topText_.size() + simdjson::SIMDJSON_PADDING);
    top_ = JsonObject(topText_.data(), &strings_);
    rootIsObject_ = true;
    // Everything is read: the text's pages go back to the system.
    text_.release(text_.data(), text_.data() + text_.size());
}

const std::deque<GlyphInput>* FontDocument::glyphs() const {
    if (hasGlyphs_) return &glyphs_;
    readArray(top_, "glyphs");  // absent, or fails naming a member that is not an array
    return nullptr;
}

const std::deque<PairInput>* FontDocument::kerningPairs() const {
    if (hasPairs_) return &pairs_;
    readArray(top_, "kerningPairs");
    return nullptr;
}

void FontDocument::releaseGlyphs() {
    glyphs_ = {};
}

}  // namespace inkpress
