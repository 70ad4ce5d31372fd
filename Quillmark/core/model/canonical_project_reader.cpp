#include "Quillmark/core/model/canonical_project_reader.hpp"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Quillmark/core/model/project_file_layout.hpp"
#include "fileread/padding.hpp"

namespace quillmark::core {
namespace {

namespace ondemand = simdjson::ondemand;

// The members an object must have, each exactly once; `optional` ones may be absent.
template <std::size_t count>
class MemberSet {
  public:
    explicit constexpr MemberSet(std::array<std::string_view, count> names,
                                 std::uint32_t optional = 0)
        : names_(names), optional_(optional) {}

    // The index of `key`, or -1 when it is no member or was seen before. Members usually come in
    // the writer's order, so the one after the last is tried first.
    int take(std::string_view key) {
        std::size_t index = next_ < count && names_[next_] == key ? next_ : find(key);
        if (index == count || (seen_ >> index & 1u)) return -1;
        seen_ |= 1u << index;
        next_ = index + 1;
        return static_cast<int>(index);
    }
    bool seen(std::size_t index) const { return seen_ >> index & 1u; }
    bool complete() const { return ((seen_ | optional_) + 1) >> count == 1; }

  private:
    std::size_t find(std::string_view key) const {
        std::size_t index = 0;
        while (index < count && names_[index] != key) ++index;
        return index;
    }

    std::array<std::string_view, count> names_;
    std::uint32_t optional_;
    std::uint32_t seen_ = 0;
    std::size_t next_ = 0;
};

// The text of a key between its quotes; false when it holds an escape.
bool plainKey(const ondemand::raw_json_string& raw, std::string_view& key) {
    const char* begin = raw.raw();
    const char* end = begin;
    while (*end != '"') {
        if (*end == '\\') return false;
        ++end;
    }
    key = {begin, static_cast<std::size_t>(end - begin)};
    return true;
}

// Calls `member(key, value)` for each member of `object`, in order, while it returns true.
template <typename Member>
bool forEachMember(ondemand::object object, Member member) {
    for (auto result : object) {
        ondemand::field field;
        std::string_view key;
        if (std::move(result).get(field) || !plainKey(field.key(), key) ||
            !member(key, field.value())) {
            return false;
        }
    }
    return true;
}

template <typename Member>
bool forEachMember(ondemand::value value, Member member) {
    ondemand::object object;
    return !value.get_object().get(object) && forEachMember(object, member);
}

// True when the number literal at `literal` has at most 17 significant digits, as every double
// the writer writes: the one-pass parser misreads some longer fractions (as 0), so those are
// left to the full reader. A literal always ends before the text does.
bool shortSignificand(const char* literal) {
    int digits = 0;
    for (;; ++literal) {
        const char c = *literal;
        if (c >= '0' && c <= '9') {
            digits += digits > 0 || c != '0';
        } else if (c != '-' && c != '.') {
            return digits <= 17;
        }
    }
}

// Any JSON number as the full reader gives it: integer literals through their 64-bit value.
bool number(ondemand::value value, double& out) {
    const char* literal = value.raw_json_token().data();
    ondemand::number parsed;
    if (value.get_number().get(parsed)) return false;
    switch (parsed.get_number_type()) {
        case ondemand::number_type::signed_integer:
            out = static_cast<double>(parsed.get_int64());
            return true;
        case ondemand::number_type::unsigned_integer:
            out = static_cast<double>(parsed.get_uint64());
            return true;
        case ondemand::number_type::floating_point_number:
            out = parsed.get_double();
            return shortSignificand(literal);
    }
    return false;
}

bool wholeNumber(ondemand::value value, std::int64_t& out) {
    const char* literal = value.raw_json_token().data();
    ondemand::number parsed;
    if (value.get_number().get(parsed)) return false;
    switch (parsed.get_number_type()) {
        case ondemand::number_type::signed_integer:
            out = parsed.get_int64();
            return true;
        case ondemand::number_type::floating_point_number: {
            const double d = parsed.get_double();
            if (!shortSignificand(literal)) return false;
            constexpr double limit = 9223372036854775808.0;  // 2^63
            if (d != std::trunc(d) || d < -limit || d >= limit) return false;
            out = static_cast<std::int64_t>(d);
            return true;
        }
        case ondemand::number_type::unsigned_integer:
            break;
    }
    return false;
}

// A string's text. One without escapes (most are) is taken straight from the file rather than
// first unescaped into the parser's buffer: stage 1 has checked its UTF-8 and control characters.
// Its closing quote is the first quote after the opening one.
bool stringValue(ondemand::value value, std::string_view& out) {
    const std::string_view token = value.raw_json_token();
    if (!token.empty() && token.front() == '"') {
        const char* const begin = token.data() + 1;
        const void* const quote = std::memchr(begin, '"', token.size() - 1);
        if (quote != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(quote) - begin);
            if (std::memchr(begin, '\\', length) == nullptr) {
                ondemand::raw_json_string raw;
                if (value.get_raw_json_string().get(raw)) return false;
                out = {begin, length};
                return true;
            }
        }
    }
    return !value.get_string().get(out);
}

bool text(ondemand::value value, std::string& out) {
    std::string_view parsed;
    if (!stringValue(value, parsed)) return false;
    out.assign(parsed);
    return true;
}

bool uuid(ondemand::value value, Uuid& out) {
    std::string_view parsed;
    if (!stringValue(value, parsed)) return false;
    const auto id = Uuid::parse(parsed);
    if (!id) return false;
    out = *id;
    return true;
}

// Exactly `count` elements, each read by `element(index, value)`.
template <typename Element>
bool fixedArray(ondemand::value value, std::size_t count, Element element) {
    ondemand::array array;
    if (value.get_array().get(array)) return false;
    std::size_t index = 0;
    for (auto result : array) {
        ondemand::value item;
        if (std::move(result).get(item) || index == count || !element(index, item)) return false;
        ++index;
    }
    return index == count;
}

bool point(ondemand::value value, Point& out) {
    double coordinates[2];
    if (!fixedArray(value, 2,
                    [&](std::size_t i, ondemand::value v) { return number(v, coordinates[i]); })) {
        return false;
    }
    out = {coordinates[0], coordinates[1]};
    return true;
}

bool rect(ondemand::value value, Rect& out) {
    Point parts[2];
    if (!fixedArray(value, 2,
                    [&](std::size_t i, ondemand::value v) { return point(v, parts[i]); })) {
        return false;
    }
    out = {parts[0].x, parts[0].y, parts[1].x, parts[1].y};
    return true;
}

// Reads each element into its place in `list`, keeping the room of the elements there. An empty
// list first gets room for the whole array, so that it never moves while it grows.
template <typename List, typename Read>
bool list(ondemand::value value, List& out, Read read) {
    ondemand::array array;
    if (value.get_array().get(array)) return false;
    if (out.empty()) {
        std::size_t size = 0;
        if (array.count_elements().get(size)) return false;
        out.reserve(size);
    }
    std::size_t index = 0;
    for (auto result : array) {
        ondemand::value item;
        if (std::move(result).get(item)) return false;
        if (index == out.size()) out.emplace_back();
        if (!read(item, out[index++])) return false;
    }
    out.resize(index);
    return true;
}

bool command(ondemand::value value, PathCommand& out) {
    using projectLayout::pointKeys;
    bool found = false;
    return forEachMember(
               value,
               [&](std::string_view key, ondemand::value payload) {
                   PathCommand::Kind kind;
                   if (found) return false;
                   if (key == "moveTo") {
                       kind = PathCommand::Kind::moveTo;
                   } else if (key == "lineTo") {
                       kind = PathCommand::Kind::lineTo;
                   } else if (key == "curveTo") {
                       kind = PathCommand::Kind::curveTo;
                   } else if (key == "closePath") {
                       kind = PathCommand::Kind::closePath;
                   } else {
                       return false;
                   }
                   found = true;
                   const std::size_t count = kind == PathCommand::Kind::curveTo     ? 3
                                             : kind == PathCommand::Kind::closePath ? 0
                                                                                    : 1;
                   Point points[3];
                   std::uint32_t seen = 0;
                   if (!forEachMember(payload, [&](std::string_view name, ondemand::value v) {
                           std::size_t i = 0;
                           while (i < count && pointKeys[i] != name) ++i;
                           if (i == count || (seen >> i & 1u)) return false;
                           seen |= 1u << i;
                           return point(v, points[i]);
                       })) {
                       return false;
                   }
                   if (seen + 1 != 1u << count) return false;
                   switch (kind) {
                       case PathCommand::Kind::moveTo:
                           out = PathCommand::moveTo(points[0]);
                           break;
                       case PathCommand::Kind::lineTo:
                           out = PathCommand::lineTo(points[0]);
                           break;
                       case PathCommand::Kind::curveTo:
                           out = PathCommand::curveTo(points[0], points[1], points[2]);
                           break;
                       case PathCommand::Kind::closePath:
                           out = PathCommand::closePath();
                           break;
                   }
                   return true;
               }) &&
           found;
}

bool glyphMembers(ondemand::object object, Glyph& out) {
    enum : std::uint32_t {
        id,
        unicode,
        name,
        svgPath,
        viewBox,
        advanceWidth,
        leftSideBearing,
        rightSideBearing,
        verticalOffset,
        scale,
        boundingBox,
        fontPath
    };
    MemberSet<12> members(
        {"id", "unicode", "name", "svgPath", "viewBox", "advanceWidth", "leftSideBearing",
         "rightSideBearing", "verticalOffset", "scale", "boundingBox", "fontPath"},
        1u << unicode);
    GlyphMetrics metrics;
    const bool read = forEachMember(object, [&](std::string_view key, ondemand::value v) {
        switch (members.take(key)) {
            case id:
                return uuid(v, out.id);
            case unicode: {
                bool isNull = false;
                if (v.is_null().get(isNull)) return false;
                if (isNull) {
                    out.unicode.reset();
                    return true;
                }
                if (!out.unicode) out.unicode.emplace();
                return text(v, *out.unicode);
            }
            case name:
                return text(v, out.name);
            case svgPath:
                return text(v, out.svgPath);
            case viewBox:
                return rect(v, out.viewBox);
            case advanceWidth:
                return number(v, metrics.advanceWidth);
            case leftSideBearing:
                return number(v, metrics.leftSideBearing);
            case rightSideBearing:
                return number(v, metrics.rightSideBearing);
            case verticalOffset:
                return number(v, metrics.verticalOffset);
            case scale:
                return number(v, metrics.scale);
            case boundingBox:
                return rect(v, out.boundingBox);
            case fontPath:
                return list(v, out.fontPath, command);
        }
        return false;
    });
    if (!read || !members.complete()) return false;
    if (!members.seen(unicode)) out.unicode.reset();
    out.storeMetrics(metrics);
    return true;
}

bool glyph(ondemand::value value, Glyph& out) {
    ondemand::object object;
    return !value.get_object().get(object) && glyphMembers(object, out);
}

bool kerningPair(ondemand::value value, KerningPair& out) {
    enum : std::uint32_t { id, leftGlyph, rightGlyph, pairValue };
    MemberSet<4> members({"id", "leftGlyph", "rightGlyph", "value"});
    return forEachMember(value,
                         [&](std::string_view key, ondemand::value v) {
                             switch (members.take(key)) {
                                 case id:
                                     return uuid(v, out.id);
                                 case leftGlyph:
                                     return text(v, out.leftGlyph);
                                 case rightGlyph:
                                     return text(v, out.rightGlyph);
                                 case pairValue:
                                     return number(v, out.value);
                             }
                             return false;
                         }) &&
           members.complete();
}

// `glyphsRead`: the glyphs were read already, and the text holds an empty list in their place.
bool project(ondemand::object object, FontProject& out, bool glyphsRead) {
    enum : std::uint32_t {
        id,
        name,
        designer,
        version,
        copyright,
        unitsPerEm,
        ascender,
        descender,
        capHeight,
        xHeight,
        lineGap,
        glyphs,
        kerningPairs
    };
    MemberSet<13> members({"id", "name", "designer", "version", "copyright", "unitsPerEm",
                           "ascender", "descender", "capHeight", "xHeight", "lineGap", "glyphs",
                           "kerningPairs"});
    return forEachMember(object,
                         [&](std::string_view key, ondemand::value v) {
                             switch (members.take(key)) {
                                 case id:
                                     return uuid(v, out.id);
                                 case name:
                                     return text(v, out.name);
                                 case designer:
                                     return text(v, out.designer);
                                 case version:
                                     return text(v, out.version);
                                 case copyright:
                                     return text(v, out.copyright);
                                 case unitsPerEm:
                                     return wholeNumber(v, out.unitsPerEm);
                                 case ascender:
                                     return number(v, out.ascender);
                                 case descender:
                                     return number(v, out.descender);
                                 case capHeight:
                                     return number(v, out.capHeight);
                                 case xHeight:
                                     return number(v, out.xHeight);
                                 case lineGap:
                                     return number(v, out.lineGap);
                                 case glyphs: {
                                     if (!glyphsRead) return list(v, out.glyphs, glyph);
                                     ondemand::array array;
                                     bool empty = false;
                                     return !v.get_array().get(array) &&
                                            !array.is_empty().get(empty) && empty;
                                 }
                                 case kerningPairs:
                                     return list(v, out.kerningPairs, kerningPair);
                             }
                             return false;
                         }) &&
           members.complete();
}

static_assert(fileread::padding >= simdjson::SIMDJSON_PADDING);

// Parser memory kept for the next file at most, in bytes of text it can take: a glyph of usual
// size needs far less, and a parser grown for a huge glyph is given back after its file.
constexpr std::size_t keptParserCapacity = 1 << 20;

// A parser with room for `size` bytes of text, kept while in proportion to the texts it reads
// (at least `minimum` bytes, so that glyphs of usual sizes share one allocation).
bool fitParser(ondemand::parser& parser, std::size_t size) {
    constexpr std::size_t minimum = 64 * 1024;
    const std::size_t wanted = std::max(size, minimum);
    if (parser.capacity() < size || parser.capacity() / 2 > wanted + 4096) {
        if (parser.allocate(wanted)) {
            parser = ondemand::parser();
            return false;
        }
    }
    return true;
}

}  // namespace

struct CanonicalProjectReader::Parsers {
    ondemand::parser glyph;  // for one glyph at a time
    ondemand::parser rest;   // for the rest of the file, or a text read whole
};

namespace {

// Reads `text` (followed by `readable` bytes in all) as one document whose root object `read`
// takes; false when it is no such document or anything follows the object. The parser's second
// pass trusts the index of its first, so `text` must stay as it is meanwhile.
template <typename Read>
bool readDocument(ondemand::parser& parser, std::string_view text, std::size_t readable,
                  Read read) {
    ondemand::document document;
    ondemand::object root;
    if (parser.capacity() < text.size() ||
        parser.iterate(text.data(), text.size(), readable).get(document) ||
        document.get_object().get(root)) {
        return false;
    }
    return read(root) && document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

// The offset just after the first `mark` in `text` that ends after `from` and at most at
// `limit`, found by its last byte; npos when there is none. Reads on as needed, keeping what is
// in view from `keepFrom` (a mark that would begin before it is not looked for).
std::size_t findMark(fileread::FileWindow& text, std::string_view mark, std::size_t from,
                     std::size_t keepFrom, std::size_t limit = std::string_view::npos) {
    std::size_t searched = from;
    for (;;) {
        const std::string_view view = text.from(searched);
        const std::size_t length = std::min(view.size(), limit - std::min(limit, searched));
        const void* found = length == 0 ? nullptr : std::memchr(view.data(), mark.back(), length);
        if (found == nullptr) {
            searched += length;
            if (searched >= limit || !text.readMore(keepFrom)) return std::string_view::npos;
            continue;
        }
        const std::size_t end = searched + (static_cast<const char*>(found) - view.data()) + 1;
        if (end >= keepFrom + mark.size() && text.from(end - mark.size()).starts_with(mark)) {
            return end;
        }
        searched = end;
    }
}

// The writer puts each glyph between its opening and closing line (project_file_layout.hpp), so
// those lines show where each glyph's text begins and ends without a parse of the whole. Each
// glyph is read as a document of its own, in place, so that the parser's index of the text and
// the text in view stay the size of one glyph rather than of the file; the rest is read with an
// empty list in place of the glyphs. The whole reads only if every part does and the parts join
// exactly.
constexpr std::size_t glyphsStartSearched = 64 * 1024;

bool readGlyphByGlyph(fileread::FileWindow& text, FontProject& into,
                      CanonicalProjectReader::Parsers& parsers) {
    using namespace projectLayout;
    std::size_t begin = findMark(text, glyphsStart, 0, 0, glyphsStartSearched);
    if (begin == std::string_view::npos) return false;
    --begin;  // at the first glyph's "{"
    // The text before the list, and the list's opening without the glyphs: the rest's document
    // begins with them.
    std::string head(text.from(0).substr(0, begin + 1 - glyphsStart.size()));
    head.append(glyphsStart.substr(0, glyphsStart.size() - glyphStart.size()));
    std::size_t count = 0;
    for (;;) {
        // Just after the glyph's closing line.
        const std::size_t end = findMark(text, glyphEnd, begin + 1, begin);
        if (end == std::string_view::npos) return false;
        const std::string_view glyphText = text.padded(begin, end);
        if (!fitParser(parsers.glyph, glyphText.size())) return false;
        auto& glyphs = into.glyphs;
        if (count == glyphs.size()) {
            // Room for as many glyphs of this one's size as the rest of the text could hold.
            if (glyphs.empty()) glyphs.reserve((text.size() - begin) / glyphText.size() + 1);
            glyphs.emplace_back();
        }
        if (!readDocument(
                parsers.glyph, glyphText, glyphText.size() + fileread::padding,
                [&](ondemand::object object) { return glyphMembers(object, glyphs[count]); })) {
            return false;
        }
        ++count;
        text.show(end, nextGlyph.size());
        const std::string_view after = text.from(end);
        if (after.starts_with(nextGlyph)) {
            begin = end + nextGlyph.size() - 1;
        } else if (after.starts_with(glyphsEnd)) {
            into.glyphs.resize(count);
            // From the list's "]" on, read after the head in the window's own memory: the tail
            // (the kerning pairs) is held once.
            const std::string_view rest = text.restAfter(head, end + glyphsEnd.size() - 1);
            if (text.failed() || !fitParser(parsers.rest, rest.size())) return false;
            return readDocument(
                parsers.rest, rest, rest.size() + fileread::padding,
                [&](ondemand::object object) { return project(object, into, true); });
        } else {
            return false;
        }
    }
}

}  // namespace

CanonicalProjectReader::CanonicalProjectReader() : parsers_(std::make_unique<Parsers>()) {}

CanonicalProjectReader::~CanonicalProjectReader() = default;

CanonicalRead CanonicalProjectReader::read(fileread::FileWindow& text, FontProject& into) {
    if (readGlyphByGlyph(text, into, *parsers_)) return CanonicalRead::read;
    return text.failed() ? CanonicalRead::readFailed : CanonicalRead::notInLayout;
}

bool CanonicalProjectReader::read(std::string_view bytes, std::size_t spareCapacity,
                                  FontProject& into) {
    fileread::FileWindow text;
    text.showBytes(bytes, spareCapacity);
    if (readGlyphByGlyph(text, into, *parsers_)) return true;
    const std::string_view whole = text.padded(0, bytes.size());
    return fitParser(parsers_->rest, whole.size()) &&
           readDocument(parsers_->rest, whole, whole.size() + fileread::padding,
                        [&](ondemand::object root) { return project(root, into, false); });
}

void CanonicalProjectReader::trim() {
    for (ondemand::parser* parser : {&parsers_->glyph, &parsers_->rest}) {
        if (parser->capacity() > keptParserCapacity) *parser = ondemand::parser();
    }
}

std::size_t CanonicalProjectReader::heldCapacity() const {
    return parsers_->glyph.capacity() + parsers_->rest.capacity();
}

bool readCanonicalProject(std::string_view bytes, std::size_t spareCapacity, FontProject& into) {
    return CanonicalProjectReader().read(bytes, spareCapacity, into);
}

}  // namespace quillmark::core
