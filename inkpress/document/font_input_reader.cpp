/*
 * Reads the raw JSON of one glyph or kerning pair into its typed input in one pass, with the
 * scanner both checking the text and reading it. readMembers walks an object and passes each
 * member to a callback by key index. The small readers record present and kind rather than judging
 * values, which leaves the checks to font building. Each nested reader passes enclosing + 1 for
 * the values it skips. Path commands are added to the shared drawing_, which is cleared for each
 * glyph, and are then compiled; any Failure is stored on the glyph instead of thrown.
 */
#include "inkpress/document/font_input_reader.hpp"

#include <array>
#include <string>
#include <string_view>

namespace inkpress {
namespace {

// The unescaped text inside a checked string token; scratch holds it when it had escapes.
std::string_view unquoted(std::string_view token, std::string& scratch) {
    // Drops the two quote marks. When escapes were decoded, the view points into scratch and lasts
    // only until scratch is next assigned.
    const std::string_view inside = token.substr(1, token.size() - 2);
    if (inside.find('\\') == std::string_view::npos) return inside;
    scratch = unescapeJsonString(token);
    return scratch;
}

// Calls onMember(i) for each member of the object that comes next whose key is keys[i] (quoted),
// or onMember(-1) for any other key, with the scanner before the member's value; onMember
// consumes the value. The keys as written are tried first, escaped forms of them after.
template <std::size_t N, typename OnMember>
void readMembers(RawJsonScanner& scanner, const std::array<std::string_view, N>& keys,
                 OnMember&& onMember) {
    scanner.expect('{');
    if (scanner.take('}')) return;
    std::string scratch;
    do {
        int found = -1;
        // The fast path matches the quoted key exactly as written and consumes it without
        // unescaping.
        for (std::size_t i = 0; i < N && found < 0; ++i)
            if (scanner.takeToken(keys[i])) found = static_cast<int>(i);
        if (found < 0) {
            const std::string_view key = unquoted(scanner.string(), scratch);
            for (std::size_t i = 0; i < N && found < 0; ++i)
                if (key == keys[i].substr(1, keys[i].size() - 2)) found = static_cast<int>(i);
        }
        scanner.expect(':');
        onMember(found);
    } while (scanner.take(','));
    scanner.expect('}');
}

// The kind of the value that comes next and its text when it is a scalar.
JsonKind readScalar(RawJsonScanner& scanner, std::size_t enclosing, std::string_view& token) {
    const JsonKind kind = jsonKindOf(scanner.peek());
    // Strings come from string() with their quotes; any other value is consumed whole by value().
    token = kind == JsonKind::String ? scanner.string() : scanner.value(enclosing);
    return kind;
}

void readCoordinate(RawJsonScanner& scanner, std::size_t enclosing, CoordinateInput& coordinate) {
    coordinate.present = true;
    // A non-number keeps its kind and is only skipped, so later checks can report what was given.
    coordinate.kind = jsonKindOf(scanner.peek());
    if (coordinate.kind == JsonKind::Number)
        coordinate.value = scanner.number();
    else
        scanner.value(enclosing);
}

constexpr std::array<std::string_view, 2> kPointKeys = {"\"x\"", "\"y\""};

void readPoint(RawJsonScanner& scanner, std::size_t enclosing, PointInput& point) {
    point.present = true;
    point.kind = jsonKindOf(scanner.peek());
    if (point.kind != JsonKind::Object) {
        scanner.value(enclosing);
        return;
    }
    readMembers(scanner, kPointKeys, [&](int key) {
        // Only the first x and the first y are read; repeats and other keys are skipped as JSON.
        CoordinateInput* target = key == 0 ? &point.x : key == 1 ? &point.y : nullptr;
        if (target && !target->present)
            readCoordinate(scanner, enclosing + 1, *target);
        else
            scanner.value(enclosing + 1);
    });
}

PathCommandInput::Type commandType(RawJsonScanner& scanner, std::size_t enclosing) {
    using Type = PathCommandInput::Type;
    // Exact unescaped tokens are tried first; escaped or non-string types fall through to
    // readScalar.
    if (scanner.takeToken("\"lineTo\"")) return Type::LineTo;
    if (scanner.takeToken("\"curveTo\"")) return Type::CurveTo;
    if (scanner.takeToken("\"moveTo\"")) return Type::MoveTo;
    if (scanner.takeToken("\"closePath\"")) return Type::ClosePath;
    std::string_view token;
    if (readScalar(scanner, enclosing, token) != JsonKind::String) return Type::None;
    std::string scratch;
    const std::string_view type = unquoted(token, scratch);
    if (type == "moveTo") return Type::MoveTo;
    if (type == "lineTo") return Type::LineTo;
    if (type == "curveTo") return Type::CurveTo;
    if (type == "closePath") return Type::ClosePath;
    return Type::None;
}

constexpr std::array<std::string_view, 4> kCommandKeys = {"\"type\"", "\"point\"", "\"control1\"",
                                                          "\"control2\""};

void readCommand(RawJsonScanner& scanner, std::size_t enclosing, PathCommandInput& command) {
    command.kind = jsonKindOf(scanner.peek());
    if (command.kind != JsonKind::Object) {
        scanner.value(enclosing);
        return;
    }
    bool hasType = false;
    readMembers(scanner, kCommandKeys, [&](int key) {
        // Index 0 is "type", so points lines up with kCommandKeys; key -1 fails key > 0 and is
        // skipped.
        PointInput* points[] = {nullptr, &command.point, &command.control1, &command.control2};
        if (key == 0 && !hasType) {
            hasType = true;
            command.type = commandType(scanner, enclosing + 1);
        } else if (key > 0 && !points[key]->present) {
            readPoint(scanner, enclosing + 1, *points[key]);
        } else {
            scanner.value(enclosing + 1);
        }
    });
}

constexpr std::array<std::string_view, 5> kGlyphKeys = {
    "\"name\"", "\"unicode\"", "\"advanceWidth\"", "\"leftSideBearing\"", "\"fontPath\""};
constexpr std::array<std::string_view, 3> kPairKeys = {"\"leftGlyph\"", "\"rightGlyph\"",
                                                       "\"value\""};

}  // namespace

void FontInputReader::readValue(RawJsonScanner& scanner, std::size_t enclosing, InputValue& value) {
    value.present = true;
    value.kind = jsonKindOf(scanner.peek());
    if (value.kind == JsonKind::Number) {
        value.setNumber(scanner.number());
    } else if (value.kind == JsonKind::String) {
        std::string scratch;
        // The text is kept in texts_, so the view outlives scratch.
        value.setText(texts_.keep(unquoted(scanner.string(), scratch)));
    } else {
        scanner.value(enclosing);
    }
}

void FontInputReader::readFontPath(RawJsonScanner& scanner, std::size_t enclosing,
                                   GlyphInput& glyph) {
    glyph.hasFontPath = true;
    glyph.fontPathKind = jsonKindOf(scanner.peek());
    // A non-array fontPath is only skipped; hasFontPath and fontPathKind let checkGlyph report it.
    if (glyph.fontPathKind != JsonKind::Array) {
        scanner.value(enclosing);
        return;
    }
    scanner.expect('[');
    if (scanner.take(']')) return;
    do {
        PathCommandInput command;
        readCommand(scanner, enclosing + 1, command);
        // After the first failure, later commands are still scanned so the JSON is checked to its
        // end, but they are not drawn.
        if (glyph.pathFailure) continue;  // the rest is only checked as JSON
        try {
            drawing_.add(command);
        } catch (const Failure& failure) {
            // Stored rather than thrown, so reading the document goes on; checkGlyph raises it in
            // this glyph's turn.
            glyph.pathFailure = failure;
        }
    } while (scanner.take(','));
    scanner.expect(']');
}

void FontInputReader::readGlyph(RawJsonScanner& scanner, std::size_t enclosing, GlyphInput& glyph) {
    glyph.kind = jsonKindOf(scanner.peek());
    if (glyph.kind != JsonKind::Object) {
        scanner.value(enclosing);
        return;
    }
    InputValue* values[] = {&glyph.name, &glyph.unicode, &glyph.advanceWidth,
                            &glyph.leftSideBearing};
    // drawing_ is shared by all glyphs, so it is cleared here; a glyph without a fontPath compiles
    // this empty drawing.
    drawing_.clear();
    readMembers(scanner, kGlyphKeys, [&](int key) {
        const std::size_t inside = enclosing + 1;
        if (key >= 0 && key < 4 && !values[key]->present)
            readValue(scanner, inside, *values[key]);
        else if (key == 4 && !glyph.hasFontPath)
            readFontPath(scanner, inside, glyph);
        else
            scanner.value(inside);
    });
    // Nothing is compiled after a drawing failure or without a compiler, and in both cases form
    // stays empty.
    if (glyph.pathFailure || !compiler_) return;
    try {
        compiler_(drawing_.outline(), glyph.form);
    } catch (const Failure& failure) {
        glyph.pathFailure = failure;
    }
}

void FontInputReader::readPair(RawJsonScanner& scanner, std::size_t enclosing, PairInput& pair) {
    pair.kind = jsonKindOf(scanner.peek());
    if (pair.kind != JsonKind::Object) {
        scanner.value(enclosing);
        return;
    }
    InputValue* values[] = {&pair.leftGlyph, &pair.rightGlyph, &pair.value};
    readMembers(scanner, kPairKeys, [&](int key) {
        // key is 0 to 2, or -1 for other keys; the first occurrence of each member wins.
        if (key >= 0 && !values[key]->present)
            readValue(scanner, enclosing + 1, *values[key]);
        else
            scanner.value(enclosing + 1);
    });
}

}  // namespace inkpress
