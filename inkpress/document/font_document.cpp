#include "inkpress/document/font_document.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

namespace od = simdjson::ondemand;

simdjson::padded_string readInput(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw Failure("InputError", "cannot open " + path + ": " + std::strerror(errno));
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
        // A regular file is read straight into the parser's padded buffer.
        simdjson::padded_string text(static_cast<std::size_t>(info.st_size));
        const std::size_t got = std::fread(text.data(), 1, text.size(), file);
        const bool failed = got != text.size() && std::ferror(file);
        const int error = errno;
        std::fclose(file);
        if (failed) throw Failure("InputError", "cannot read " + path + ": " + std::strerror(error));
        if (got == text.size()) return text;
        return simdjson::padded_string(text.data(), got);
    }
    std::string bytes;
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    const bool failed = std::ferror(file);
    const int error = errno;
    std::fclose(file);
    if (failed) throw Failure("InputError", "cannot read " + path + ": " + std::strerror(error));
    return simdjson::padded_string(bytes);
}

[[noreturn]] void invalid(simdjson::error_code error) {
    if (error == simdjson::UTF8_ERROR)
        throw Failure("EncodingError", "the input file is not valid UTF-8 text");
    throw Failure("JSONError",
                  std::string("the input file is not valid JSON: ") + simdjson::error_message(error));
}

void check(simdjson::error_code error) {
    if (error) invalid(error);
}

// The raw text of a value: a whole object or array, or one scalar token.
std::string_view rawValue(od::value value) {
    od::json_type type;
    check(value.type().get(type));
    std::string_view raw;
    if (type == od::json_type::object) {
        od::object o;
        check(value.get_object().get(o));
        check(o.raw_json().get(raw));
    } else if (type == od::json_type::array) {
        od::array a;
        check(value.get_array().get(a));
        check(a.raw_json().get(raw));
    } else {
        raw = value.raw_json_token();
    }
    return raw;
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
    doc->text_ = readInput(path);
    doc->split();
    return doc;
}

void FontDocument::split() {
    topText_.assign(1, '{');
    {
        od::parser parser;  // freed once the document is split into pieces
        od::document root;
        check(parser.iterate(text_).get(root));
        od::json_type type;
        check(root.type().get(type));
        if (type != od::json_type::object) {
            // Not a font document; a full parse still tells invalid JSON from a wrong root.
            simdjson::dom::element whole;
            check(topParser_.parse(text_).get(whole));
            rootIsObject_ = false;
            return;
        }
        od::object object;
        check(root.get_object().get(object));
        bool first = true;
        for (auto member : object) {
            od::field field;
            check(std::move(member).get(field));
            std::string_view key;
            check(field.unescaped_key().get(key));
            od::value value = field.value();
            const bool glyphs = key == "glyphs" && !seenGlyphs_;
            const bool pairs = key == "kerningPairs" && !seenPairs_;
            seenGlyphs_ = seenGlyphs_ || glyphs;
            seenPairs_ = seenPairs_ || pairs;
            od::json_type valueType;
            check(value.type().get(valueType));
            if ((glyphs || pairs) && valueType == od::json_type::array) {
                (glyphs ? hasGlyphs_ : hasPairs_) = true;
                std::vector<std::string_view>& target = glyphs ? glyphs_ : pairs_;
                od::array array;
                check(value.get_array().get(array));
                for (auto element : array) {
                    od::value v;
                    check(std::move(element).get(v));
                    target.push_back(rawValue(v));
                }
                continue;
            }
            // Later duplicates of the two arrays are left out, as a parsed object ignores them.
            if (!glyphs && !pairs && (key == "glyphs" || key == "kerningPairs")) continue;
            if (!first) topText_ += ",";
            first = false;
            appendJsonString(topText_, key);
            topText_ += ":";
            topText_ += rawValue(value);
        }
        const char* rest = nullptr;
        if (root.current_location().get(rest) == simdjson::SUCCESS)
            throw Failure("JSONError", "the input file is not valid JSON: content after the root object");
    }
    topText_ += "}";
    simdjson::dom::element top;
    check(topParser_.parse(topText_).get(top));
    top_ = top.get_object().value();
    rootIsObject_ = true;
}

const std::vector<std::string_view>* FontDocument::elements(std::string_view key) const {
    const bool isGlyphs = key == "glyphs";
    if (isGlyphs ? hasGlyphs_ : hasPairs_) return isGlyphs ? &glyphs_ : &pairs_;
    readArray(top_, key);  // absent, or fails naming a member that is not an array
    return nullptr;
}

JsonElement FontDocument::parseElement(std::string_view raw) {
    // The raw text lies inside the padded input, so the parser may read past its end.
    JsonElement element;
    check(elementParser_.parse(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size(), false)
              .get(element));
    return element;
}

}  // namespace inkpress

namespace inkpress {

JsonArray FontDocument::parseElements(const std::vector<std::string_view>& elements) {
    std::string text = "[";
    if (!elements.empty()) {
        // The elements lie in order in the input, separated by commas and white space only.
        const char* begin = elements.front().data();
        const char* end = elements.back().data() + elements.back().size();
        text.append(begin, end);
    }
    text += "]";
    elementsText_ = simdjson::padded_string(text);
    JsonElement array;
    check(elementParser_.parse(elementsText_).get(array));
    return array.get_array().value();
}

}  // namespace inkpress
