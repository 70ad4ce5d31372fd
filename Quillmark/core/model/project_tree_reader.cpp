/*
 * Reads a whole project text that the glyph-at-a-time reader declined: simdjson parses it into a
 * document tree, and Decoder walks that tree into a FontProject, overwriting its fields in place.
 * An integer literal too long for 64 bits makes the parser fail with a number error, so the text
 * is rewritten with such literals turned into decimals and parsed once more. Each failure is
 * thrown as a ProjectFileError. A parse failure carries an empty path, and a decoding failure
 * carries the path of keys and indexes that the Scope objects keep as the walk goes down and back
 * up.
 */
#include "Quillmark/core/model/project_tree_reader.hpp"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <variant>

#include "Quillmark/core/json/json_writer.hpp"
#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/project_file_layout.hpp"
#include "fileread/padding.hpp"

namespace quillmark::core {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Names an element's type for an error text; null leaves the switch and reaches the closing
// return.
std::string_view typeName(element_type type) {
    switch (type) {
        case element_type::ARRAY:
            return "an array";
        case element_type::OBJECT:
            return "an object";
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE:
            return "a number";
        case element_type::STRING:
            return "a string";
        case element_type::BOOL:
            return "a boolean";
        case element_type::NULL_VALUE:
            break;
    }
    return "null";
}

// Quotes a text whole up to 40 bytes. A longer one is cut at 40 bytes, and the cut moves back
// while the first byte left out is a UTF-8 continuation byte (10xxxxxx), so no character is split.
// For example, if a two-byte character fills bytes 39 and 40, the cut moves to 39.
std::string quotedExcerpt(std::string_view text) {
    constexpr std::size_t limit = 40;
    if (text.size() <= limit) return "\"" + std::string(text) + "\"";
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

// Walks the parsed document, keeping the coding path for error texts. Values are assigned into
// the project given, so that its strings and lists keep their room.
class Decoder {
  public:
    // Fields are read in this order and the first failure throws, so the fields before it hold new
    // values and those after it hold old ones.
    void project(element root, FontProject& result) {
        auto object = asObject(root);
        result.id = uuid(object, "id");
        result.name.assign(string(object, "name"));
        result.designer.assign(string(object, "designer"));
        result.version.assign(string(object, "version"));
        result.copyright.assign(string(object, "copyright"));
        result.unitsPerEm = integer(object, "unitsPerEm");
        result.ascender = number(object, "ascender");
        result.descender = number(object, "descender");
        result.capHeight = number(object, "capHeight");
        result.xHeight = number(object, "xHeight");
        result.lineGap = number(object, "lineGap");
        readList(object, "glyphs", result.glyphs,
                 [&](element item, Glyph& glyph) { readGlyph(item, glyph); });
        readList(object, "kerningPairs", result.kerningPairs,
                 [&](element item, KerningPair& pair) { readKerningPair(item, pair); });
    }

  private:
    using Segment = std::variant<std::string_view, std::size_t>;

    // Keeps one key or index on the path for exactly its own lifetime, so codingPath, read when
    // fail throws, names the value being read. Copying is deleted so that no segment is popped
    // twice.
    class Scope {
      public:
        Scope(Decoder& decoder, Segment segment) : decoder_(decoder) {
            decoder_.path_.push_back(segment);
        }
        ~Scope() { decoder_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Decoder& decoder_;
    };

    // Keys are joined with dots and indexes go in brackets with no dot: the segments glyphs, 3,
    // advanceWidth give "glyphs[3].advanceWidth".
    std::string codingPath() const {
        std::string text;
        for (const auto& segment : path_) {
            if (const auto* key = std::get_if<std::string_view>(&segment)) {
                if (!text.empty()) text.push_back('.');
                text += *key;
            } else {
                text += "[" + std::to_string(std::get<std::size_t>(segment)) + "]";
            }
        }
        return text;
    }

    // Marked noreturn so that branches ending in it, like numberValue's default, need no return
    // value.
    [[noreturn]] void fail(ProjectFileError::Kind kind, std::string detail) const {
        throw ProjectFileError(kind, codingPath(), std::move(detail));
    }

    [[noreturn]] void wrongType(std::string_view expected, element value) const {
        fail(ProjectFileError::Kind::typeMismatch, "Expected " + std::string(expected) +
                                                       " but found " +
                                                       std::string(typeName(value.type())) + ".");
    }

    simdjson::dom::object asObject(element value) const {
        simdjson::dom::object object;
        if (value.get_object().get(object)) wrongType("an object", value);
        return object;
    }

    simdjson::dom::array asArray(element value) const {
        simdjson::dom::array array;
        if (value.get_array().get(array)) wrongType("an array", value);
        return array;
    }

    // The value of a required key; the key is on the path while `read` runs.
    template <typename Read>
    auto required(simdjson::dom::object object, std::string_view key, Read read) {
        element value;
        // A missing key is reported before the key is pushed, so its path names the object that
        // lacks it. From the Scope on, a null or a bad value is reported under the key itself.
        if (object.at_key(key).get(value)) {
            fail(ProjectFileError::Kind::missingKey,
                 "Missing required key \"" + std::string(key) + "\".");
        }
        Scope scope(*this, key);
        if (value.is_null()) {
            fail(ProjectFileError::Kind::nullValue, "Expected a value but found null.");
        }
        return read(value);
    }

    std::string_view stringValue(element value) const {
        std::string_view text;
        if (value.get_string().get(text)) wrongType("a string", value);
        return text;
    }

    // Both integer kinds become the nearest double, so a very large one may lose its lowest
    // digits.
    double numberValue(element value) const {
        switch (value.type()) {
            case element_type::INT64:
                return static_cast<double>(value.get_int64().value_unsafe());
            case element_type::UINT64:
                return static_cast<double>(value.get_uint64().value_unsafe());
            case element_type::DOUBLE:
                return value.get_double().value_unsafe();
            default:
                wrongType("a number", value);
        }
    }

    // Takes the first two elements and ignores any more. With fewer it fails, so [1] reports
    // "found 1". Each element's index is on the path while it is read.
    Point pointValue(element value) {
        auto array = asArray(value);
        double coordinates[2];
        std::size_t count = 0;
        for (element item : array) {
            if (count == 2) break;
            Scope scope(*this, count);
            coordinates[count++] = numberValue(item);
        }
        if (count < 2) {
            fail(ProjectFileError::Kind::invalidValue,
                 "Expected a point of two numbers but found " + std::to_string(count) + ".");
        }
        return {coordinates[0], coordinates[1]};
    }

    // Two points, origin then size, flattened in order: [[1,2],[3,4]] gives 1, 2, 3, 4.
    Rect rectValue(element value) {
        auto array = asArray(value);
        Point parts[2];
        std::size_t count = 0;
        for (element item : array) {
            if (count == 2) break;
            Scope scope(*this, count);
            parts[count++] = pointValue(item);
        }
        if (count < 2) {
            fail(ProjectFileError::Kind::invalidValue,
                 "Expected a rectangle of origin and size but found " + std::to_string(count) +
                     " parts.");
        }
        return {parts[0].x, parts[0].y, parts[1].x, parts[1].y};
    }

    // Valid while the parsed document is.
    std::string_view string(simdjson::dom::object object, std::string_view key) {
        // The view points into the parser's memory, so callers assign it into their own strings
        // before readProjectTree returns.
        return required(object, key, [&](element v) { return stringValue(v); });
    }

    double number(simdjson::dom::object object, std::string_view key) {
        return required(object, key, [&](element v) { return numberValue(v); });
    }

    // An int64 literal is taken as is. A whole double in [-2^63, 2^63) converts exactly, so 12.0
    // gives 12; the bound is open because 2^63 itself does not fit. A UINT64 element and an
    // out-of-range whole double both reach the closing "does not fit" failure, while 2.5 fails as
    // not whole.
    std::int64_t integer(simdjson::dom::object object, std::string_view key) {
        return required(object, key, [&](element v) -> std::int64_t {
            switch (v.type()) {
                case element_type::INT64:
                    return v.get_int64().value_unsafe();
                case element_type::UINT64:
                    break;
                case element_type::DOUBLE: {
                    double d = v.get_double().value_unsafe();
                    constexpr double limit = 9223372036854775808.0;  // 2^63
                    if (d == std::trunc(d) && d >= -limit && d < limit) {
                        return static_cast<std::int64_t>(d);
                    }
                    if (d == std::trunc(d)) break;
                    fail(ProjectFileError::Kind::invalidValue,
                         "Expected a whole number but found " + json::formatNumber(d) + ".");
                }
                default:
                    // Only non-number types reach here, because each exit of the DOUBLE case
                    // returns, breaks or throws.
                    wrongType("a whole number", v);
            }
            fail(ProjectFileError::Kind::invalidValue,
                 "The number does not fit a 64-bit signed integer.");
        });
    }

    Uuid uuid(simdjson::dom::object object, std::string_view key) {
        return required(object, key, [&](element v) {
            auto text = stringValue(v);
            auto parsed = Uuid::parse(text);
            if (!parsed) {
                fail(ProjectFileError::Kind::invalidValue,
                     "Expected a UUID but found " + quotedExcerpt(text) + ".");
            }
            return *parsed;
        });
    }

    Rect rect(simdjson::dom::object object, std::string_view key) {
        return required(object, key, [&](element v) { return rectValue(v); });
    }

    // Reads each element of the array at `key` into its place in `list` with `read`: elements
    // already there are overwritten, keeping their room; further ones are added one at a time
    // (the room for them is made once from the array's size), and the rest are dropped.
    template <typename List, typename Read>
    void readList(simdjson::dom::object object, std::string_view key, List& list, Read read) {
        // The lambda returns 0 only because required passes a value on. For example, a list of 5
        // read from an array of 3 has its first 3 overwritten and 2 dropped. A list of 2 read from
        // an array of 4 has 2 overwritten and 2 added, after room for 4 is reserved once.
        required(object, key, [&](element v) {
            auto array = asArray(v);
            list.reserve(array.size());
            std::size_t index = 0;
            for (element item : array) {
                if (index == list.size()) list.emplace_back();
                Scope scope(*this, index);
                read(item, list[index++]);
            }
            list.resize(index);
            return 0;
        });
    }

    void readGlyph(element value, Glyph& result) {
        auto object = asObject(value);
        result.id = uuid(object, "id");
        element unicode;
        // Unlike the required fields, an absent key and a null value both clear unicode. An
        // existing string is reused rather than emplaced anew, so it keeps its room.
        if (!object.at_key("unicode").get(unicode) && !unicode.is_null()) {
            Scope scope(*this, std::string_view("unicode"));
            if (!result.unicode) result.unicode.emplace();
            result.unicode->assign(stringValue(unicode));
        } else {
            result.unicode.reset();
        }
        result.name.assign(string(object, "name"));
        result.svgPath.assign(string(object, "svgPath"));
        result.viewBox = rect(object, "viewBox");
        // The metrics are gathered in a local, so storeMetrics runs only after all five numbers
        // are read; if any of them fails, the glyph's stored metrics stay as they were.
        GlyphMetrics metrics;
        metrics.advanceWidth = number(object, "advanceWidth");
        metrics.leftSideBearing = number(object, "leftSideBearing");
        metrics.rightSideBearing = number(object, "rightSideBearing");
        metrics.verticalOffset = number(object, "verticalOffset");
        metrics.scale = number(object, "scale");
        result.storeMetrics(metrics);
        result.boundingBox = rect(object, "boundingBox");
        // Each command is replaced whole by readCommand's result rather than reused.
        readList(object, "fontPath", result.fontPath,
                 [&](element item, PathCommand& command) { command = readCommand(item); });
    }

    // A command is an object with exactly one of the four case keys. That key holds an object of
    // points under the layout's point keys, and any other keys beside it are ignored.
    PathCommand readCommand(element value) {
        static constexpr std::pair<std::string_view, PathCommand::Kind> cases[] = {
            {"moveTo", PathCommand::Kind::moveTo},
            {"lineTo", PathCommand::Kind::lineTo},
            {"curveTo", PathCommand::Kind::curveTo},
            {"closePath", PathCommand::Kind::closePath},
        };
        auto object = asObject(value);
        // Counts every field whose key names a case, so an object with none fails, and so does one
        // with two.
        std::size_t found = 0;
        std::string_view caseKey;
        PathCommand::Kind kind{};
        for (auto field : object) {
            for (const auto& [name, k] : cases) {
                if (field.key == name) {
                    ++found;
                    caseKey = name;
                    kind = k;
                }
            }
        }
        if (found != 1) {
            fail(ProjectFileError::Kind::typeMismatch,
                 "Invalid number of keys found, expected one.");
        }
        // The payload is looked up again through required, which puts the case key on the path and
        // refuses a null payload.
        return required(object, caseKey, [&](element payloadValue) {
            auto payload = asObject(payloadValue);
            auto point = [&](std::size_t index) {
                return required(payload, projectLayout::pointKeys[index],
                                [&](element v) { return pointValue(v); });
            };
            switch (kind) {
                case PathCommand::Kind::moveTo:
                    return PathCommand::moveTo(point(0));
                case PathCommand::Kind::lineTo:
                    return PathCommand::lineTo(point(0));
                // The first two points are read in separate statements because the order in which
                // a call's arguments are evaluated is unspecified. This way _0 is read, and
                // reported if it fails, before _1.
                case PathCommand::Kind::curveTo: {
                    Point c1 = point(0);
                    Point c2 = point(1);
                    return PathCommand::curveTo(c1, c2, point(2));
                }
                // closePath reads no points, but its payload must still pass asObject above.
                case PathCommand::Kind::closePath:
                    break;
            }
            return PathCommand::closePath();
        });
    }

    void readKerningPair(element value, KerningPair& result) {
        auto object = asObject(value);
        result.id = uuid(object, "id");
        result.leftGlyph.assign(string(object, "leftGlyph"));
        result.rightGlyph.assign(string(object, "rightGlyph"));
        result.value = number(object, "value");
    }

    // Every key pushed here is a view of a string literal or of the static case table, so each one
    // outlives its Scope.
    std::vector<Segment> path_;
};

// Deeper than any project needs; bounds the work of hostile nesting.
constexpr std::size_t maxDepth = 64;

// True for an integer literal (digits with an optional minus sign) outside the 64-bit range the
// parser takes as an integer.
bool beyond64Bits(std::string_view literal) {
    // The caller passes a non-empty literal. The sign is stripped and the digits are parsed as
    // unsigned 64-bit. Any magnitude past 2^64-1 is out of range, so 18446744073709551616 counts
    // as beyond. A negative one counts as beyond only past 2^63: -9223372036854775808 is not, and
    // -9223372036854775809 is.
    const bool negative = literal.front() == '-';
    const std::string_view digits = literal.substr(negative ? 1 : 0);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) return true;
    return end == digits.data() + digits.size() && negative && value > (std::uint64_t{1} << 63);
}

// The text with ".0" after every integer literal beyond 64 bits, so that the parser reads it as
// the nearest double, as it does any other number. Strings are copied untouched.
std::string widenLongIntegers(std::string_view text) {
    // Copies the text while scanning for string and number tokens; the 64 spare bytes reserved
    // make room for appended ".0" suffixes.
    std::string out;
    out.reserve(text.size() + 64);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text.substr(i, end - i));
            i = end;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i + 1;
            bool integer = true;
            // A number runs over digits and any of . e E + -, and any of those non-digits marks it
            // as no integer. So 2.5 and 1e30 are copied unchanged, while 18446744073709551616 gets
            // ".0".
            while (end < text.size()) {
                const char d = text[end];
                if (d == '.' || d == 'e' || d == 'E' || d == '+' || d == '-') {
                    integer = false;
                } else if (d < '0' || d > '9') {
                    break;
                }
                ++end;
            }
            const std::string_view literal = text.substr(i, end - i);
            out.append(literal);
            if (integer && beyond64Bits(literal)) out += ".0";
            i = end;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace

void readProjectTree(std::string_view bytes, std::size_t spareCapacity, FontProject& into) {
    // The caller's padding must cover what simdjson needs after the text, so text with that much
    // spare room can be parsed in place.
    static_assert(fileread::padding >= simdjson::SIMDJSON_PADDING);
    // Only files that the canonical reader declines come here: the parser's buffers are freed
    // after the read rather than kept at the size of the largest such file.
    simdjson::dom::parser parser;
    // Sized for this text and a nesting depth of 64, so deeper nesting fails to parse.
    if (auto error = parser.allocate(bytes.size(), maxDepth)) {
        throw ProjectFileError(
            ProjectFileError::Kind::invalidJson, {},
            std::string("The data could not be read: ") + simdjson::error_message(error));
    }
    element root;
    // The last argument has simdjson copy the text into padded memory of its own when the caller's
    // spare room is shorter than the padding.
    auto error =
        parser.parse(bytes.data(), bytes.size(), spareCapacity < fileread::padding).get(root);
    simdjson::padded_string widened;
    // Only a number error triggers the retry, and the padded_string supplies its own padding. If
    // the widened text still fails, its error is the one reported below.
    if (error == simdjson::NUMBER_ERROR) {
        widened = simdjson::padded_string(widenLongIntegers(bytes));
        error = parser.parse(widened).get(root);
    }
    if (error) {
        throw ProjectFileError(
            ProjectFileError::Kind::invalidJson, {},
            std::string("The data is not valid JSON: ") + simdjson::error_message(error));
    }
    // Decoding errors are thrown from here with their coding path, and every string is assigned
    // into `into` before the parser is freed on return.
    Decoder().project(root, into);
}

}  // namespace quillmark::core
