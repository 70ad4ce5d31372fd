/*
 * Checks that decodeProject turns malformed or mistyped project JSON into a ProjectFileError with
 * a kind, a coding path and a description, and that corrupted files never fail any other way.
 * Inputs are ordered member lists rendered to compact JSON, so each case changes one member of a
 * valid glyph, kerning pair or project through with and without. The project always holds the
 * untouched glyph first and the changed one second, so glyph errors report glyphs[1]. Paths are
 * empty for syntax errors and top-level checks, and for a missing key they name the object that
 * lacks it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Quillmark/core/model/project_file.hpp"

using namespace quillmark::core;
using Kind = ProjectFileError::Kind;

namespace {

// An object as ordered (key, raw JSON value) members, so a case can change one of them.
using Members = std::vector<std::pair<std::string, std::string>>;

// A comma goes before every member after the first, detected by the text being longer than the
// opening brace. Values are pasted raw, so they must already be JSON text.
std::string render(const Members& members) {
    std::string text = "{";
    for (const auto& [key, value] : members) {
        if (text.size() > 1) text += ",";
        text += "\"" + key + "\":" + value;
    }
    return text + "}";
}

// Replaces the first member with this key in place, keeping the order, or appends a new member
// when none matches.
Members with(Members members, const std::string& key, const std::string& value) {
    for (auto& member : members) {
        if (member.first == key) {
            member.second = value;
            return members;
        }
    }
    members.emplace_back(key, value);
    return members;
}

// Removes every member with this key. The list is taken by value, so the shared constants stay
// unchanged.
Members without(Members members, const std::string& key) {
    std::erase_if(members, [&](const auto& member) { return member.first == key; });
    return members;
}

// A valid glyph. Each fontPath command is an object whose single key names the command and whose
// payload holds positional fields _0, _1 and so on. Points, viewBox and boundingBox are written as
// two-number arrays.
const Members glyph = {
    {"id", R"("0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9")"},
    {"unicode", R"("a")"},
    {"name", R"("a")"},
    {"svgPath", R"("M0 0")"},
    {"viewBox", "[[0,0],[10,10]]"},
    {"advanceWidth", "600"},
    {"leftSideBearing", "50"},
    {"rightSideBearing", "50"},
    {"verticalOffset", "0"},
    {"scale", "1"},
    {"boundingBox", "[[50,0],[500,700]]"},
    {"fontPath", R"([{"moveTo":{"_0":[50,0]}},{"closePath":{}}])"},
};

// Both glyph names refer to the glyph named "a".
const Members pair = {
    {"id", R"("12345678-9ABC-4DEF-8123-456789ABCDEF")"},
    {"leftGlyph", R"("a")"},
    {"rightGlyph", R"("a")"},
    {"value", "-10"},
};

// A top member with an empty value is removed, and any other value replaces or adds that member,
// so {"lineGap", ""} drops lineGap.
std::string projectWith(const Members& glyphMembers = glyph, const Members& pairMembers = pair,
                        const Members& top = {}) {
    Members project = {
        {"id", R"("6F1C2B9A-0D3E-4A5B-8C7D-112233445566")"},
        {"name", R"("F")"},
        {"designer", R"("")"},
        {"version", R"("1.0")"},
        {"copyright", R"("")"},
        {"unitsPerEm", "1000"},
        {"ascender", "800"},
        {"descender", "-200"},
        {"capHeight", "700"},
        {"xHeight", "500"},
        {"lineGap", "200"},
        {"glyphs", "[" + render(glyph) + "," + render(glyphMembers) + "]"},
        {"kerningPairs", "[" + render(pairMembers) + "]"},
    };
    for (const auto& [key, value] : top) {
        project = value.empty() ? without(project, key) : with(project, key, value);
    }
    return render(project);
}

// A valid lineTo comes first, so the command under test sits at fontPath[1] of glyphs[1].
std::string withCommand(const std::string& command) {
    return projectWith(with(glyph, "fontPath", "[{\"lineTo\":{\"_0\":[1,1]}}," + command + "]"));
}

// Adds an unknown member holding depth nested empty arrays. Decoding skips it at depth 50 but
// reports depth 100000 as invalid JSON.
std::string nested(int depth) {
    return projectWith(glyph, pair, {{"extra", std::string(depth, '[') + std::string(depth, ']')}});
}

// One malformed input with the error kind and coding path it must produce.
struct BadCase {
    const char* what;
    std::string json;
    Kind kind;
    const char* codingPath;
};

}  // namespace

TEST(ProjectFileErrors, BaseDocumentIsValid) {
    FontProject p = decodeProject(projectWith());
    ASSERT_EQ(p.glyphs.size(), 2u);
    EXPECT_EQ(p.kerningPairs.size(), 1u);
    EXPECT_EQ(decodeProject(nested(50)).glyphs.size(), 2u);  // ignored, within the depth limit
}

TEST(ProjectFileErrors, MalformedInputFailsCleanly) {
    // Syntax, encoding, number range and nesting failures are invalidJson with an empty path,
    // while a non-object top level is typeMismatch. unitsPerEm must be whole and fit a signed
    // 64-bit integer, so 1000.5, 1e19 and 2^63 are invalidValue. A flat rectangle fails at its
    // first element because a number stands where an array is required.
    const BadCase cases[] = {
        {"empty", "", Kind::invalidJson, ""},
        {"not JSON", "hello", Kind::invalidJson, ""},
        {"truncated", projectWith().substr(0, 200), Kind::invalidJson, ""},
        {"trailing garbage", projectWith() + "x", Kind::invalidJson, ""},
        {"top level array", "[]", Kind::typeMismatch, ""},
        {"top level null", "null", Kind::typeMismatch, ""},
        {"invalid UTF-8", projectWith(with(glyph, "name", "\"a\xC0\xAF\"")), Kind::invalidJson, ""},
        {"lone surrogate escape", projectWith(with(glyph, "name", R"("\ud800")")),
         Kind::invalidJson, ""},
        {"number too large", projectWith(with(glyph, "scale", "1e400")), Kind::invalidJson, ""},
        {"deep nesting", nested(100000), Kind::invalidJson, ""},
        {"missing lineGap", projectWith(glyph, pair, {{"lineGap", ""}}), Kind::missingKey, ""},
        {"missing glyphs", projectWith(glyph, pair, {{"glyphs", ""}}), Kind::missingKey, ""},
        {"null name", projectWith(glyph, pair, {{"name", "null"}}), Kind::nullValue, "name"},
        {"null glyphs", projectWith(glyph, pair, {{"glyphs", "null"}}), Kind::nullValue, "glyphs"},
        {"number as text", projectWith(glyph, pair, {{"designer", "5"}}), Kind::typeMismatch,
         "designer"},
        {"text as number", projectWith(glyph, pair, {{"ascender", R"("800")"}}), Kind::typeMismatch,
         "ascender"},
        {"boolean as number", projectWith(glyph, pair, {{"xHeight", "true"}}), Kind::typeMismatch,
         "xHeight"},
        {"glyphs an object", projectWith(glyph, pair, {{"glyphs", "{}"}}), Kind::typeMismatch,
         "glyphs"},
        {"fractional unitsPerEm", projectWith(glyph, pair, {{"unitsPerEm", "1000.5"}}),
         Kind::invalidValue, "unitsPerEm"},
        {"unitsPerEm beyond 64 bits", projectWith(glyph, pair, {{"unitsPerEm", "1e19"}}),
         Kind::invalidValue, "unitsPerEm"},
        {"unitsPerEm unsigned beyond 64 bits",
         projectWith(glyph, pair, {{"unitsPerEm", "9223372036854775808"}}), Kind::invalidValue,
         "unitsPerEm"},
        {"unitsPerEm as text", projectWith(glyph, pair, {{"unitsPerEm", R"("1000")"}}),
         Kind::typeMismatch, "unitsPerEm"},
        {"bad project id", projectWith(glyph, pair, {{"id", R"("not-a-uuid")"}}),
         Kind::invalidValue, "id"},
        {"id as number", projectWith(glyph, pair, {{"id", "7"}}), Kind::typeMismatch, "id"},
        {"glyph not an object", projectWith(glyph, pair, {{"glyphs", "[1]"}}), Kind::typeMismatch,
         "glyphs[0]"},
        {"glyph missing scale", projectWith(without(glyph, "scale")), Kind::missingKey,
         "glyphs[1]"},
        {"glyph null advance", projectWith(with(glyph, "advanceWidth", "null")), Kind::nullValue,
         "glyphs[1].advanceWidth"},
        {"glyph bad id",
         projectWith(with(glyph, "id", R"("0A1B2C3D-4E5F-4061-8273-8495A6B7C8DZ")")),
         Kind::invalidValue, "glyphs[1].id"},
        {"unicode a number", projectWith(with(glyph, "unicode", "65")), Kind::typeMismatch,
         "glyphs[1].unicode"},
        {"point too short", projectWith(with(glyph, "viewBox", "[[0],[1,1]]")), Kind::invalidValue,
         "glyphs[1].viewBox[0]"},
        {"point with text", projectWith(with(glyph, "boundingBox", R"([[0,0],[1,"1"]])")),
         Kind::typeMismatch, "glyphs[1].boundingBox[1][1]"},
        {"rectangle too short", projectWith(with(glyph, "boundingBox", "[[0,0]]")),
         Kind::invalidValue, "glyphs[1].boundingBox"},
        {"rectangle flat", projectWith(with(glyph, "boundingBox", "[0,0,1,1]")), Kind::typeMismatch,
         "glyphs[1].boundingBox[0]"},
        {"two case keys", withCommand(R"({"moveTo":{"_0":[0,0]},"lineTo":{"_0":[0,0]}})"),
         Kind::typeMismatch, "glyphs[1].fontPath[1]"},
        {"no case key", withCommand(R"({"other":{}})"), Kind::typeMismatch,
         "glyphs[1].fontPath[1]"},
        {"empty command", withCommand("{}"), Kind::typeMismatch, "glyphs[1].fontPath[1]"},
        {"command not an object", withCommand("[]"), Kind::typeMismatch, "glyphs[1].fontPath[1]"},
        {"curve without _2", withCommand(R"({"curveTo":{"_0":[0,0],"_1":[0,0]}})"),
         Kind::missingKey, "glyphs[1].fontPath[1].curveTo"},
        {"moveTo without _0", withCommand(R"({"moveTo":{"_1":[0,0]}})"), Kind::missingKey,
         "glyphs[1].fontPath[1].moveTo"},
        {"payload an array", withCommand(R"({"lineTo":[[0,0]]})"), Kind::typeMismatch,
         "glyphs[1].fontPath[1].lineTo"},
        {"closePath null", withCommand(R"({"closePath":null})"), Kind::nullValue,
         "glyphs[1].fontPath[1].closePath"},
        {"point null", withCommand(R"({"lineTo":{"_0":null}})"), Kind::nullValue,
         "glyphs[1].fontPath[1].lineTo._0"},
        {"pair missing value", projectWith(glyph, without(pair, "value")), Kind::missingKey,
         "kerningPairs[0]"},
        {"pair bad id", projectWith(glyph, with(pair, "id", R"("12345678")")), Kind::invalidValue,
         "kerningPairs[0].id"},
        {"pair name a number", projectWith(glyph, with(pair, "leftGlyph", "1")), Kind::typeMismatch,
         "kerningPairs[0].leftGlyph"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A successful decode is itself a failure, and any exception other than ProjectFileError
        // escapes and fails the test.
        try {
            FontProject p = decodeProject(c.json);
            ADD_FAILURE() << "decoded with " << p.glyphs.size() << " glyphs";
        } catch (const ProjectFileError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
            EXPECT_EQ(error.codingPath(), c.codingPath) << error.what();
            // Every error carries a non-empty detail, including those with an empty coding path.
            EXPECT_FALSE(error.detail().empty());
        }
    }
}

TEST(ProjectFileErrors, DescriptionsSayWhatAndWhere) {
    // Returns the thrown description, or a marker text when decoding succeeds, so the comparison
    // fails visibly.
    auto message = [](const std::string& json) {
        try {
            decodeProject(json);
        } catch (const ProjectFileError& error) {
            return std::string(error.what());
        }
        return std::string("(no error)");
    };
    EXPECT_EQ(message(withCommand("{}")),
              "glyphs[1].fontPath[1]: Invalid number of keys found, expected one.");
    // With an empty coding path the description is just the detail, with no path or colon in
    // front.
    EXPECT_EQ(message(projectWith(glyph, pair, {{"lineGap", ""}})),
              "Missing required key \"lineGap\".");
    EXPECT_EQ(message(projectWith(without(glyph, "scale"))),
              "glyphs[1]: Missing required key \"scale\".");
    EXPECT_EQ(message(projectWith(with(glyph, "advanceWidth", R"("600")"))),
              "glyphs[1].advanceWidth: Expected a number but found a string.");
    EXPECT_EQ(message(projectWith(glyph, pair, {{"unitsPerEm", "1000.5"}})),
              "unitsPerEm: Expected a whole number but found 1000.5.");
    EXPECT_NE(message("{").find("not valid JSON"), std::string::npos);
}

// Every prefix and many one-byte corruptions of a valid file either decode or fail with a
// ProjectFileError; nothing else escapes and nothing crashes.
TEST(ProjectFileErrors, CorruptedBytesNeverEscapeAsOtherFailures) {
    const std::string valid = projectWith();
    // Every proper prefix, from the empty string up to all but the final brace, must be refused.
    for (std::size_t length = 0; length < valid.size(); ++length) {
        EXPECT_THROW(decodeProject(valid.substr(0, length)), ProjectFileError) << length;
    }
    // The replacements are a NUL, a byte never valid in UTF-8, structural characters, and
    // characters that start numbers and literals.
    const char replacements[] = {'\0', '"', '{', ']', '9', '-', ',', '\xFF', 'e', 'n'};
    std::size_t decoded = 0;
    for (std::size_t at = 0; at < valid.size(); ++at) {
        for (char r : replacements) {
            // A replacement equal to the byte already there leaves the file valid, so some decodes
            // are expected.
            std::string spoiled = valid;
            spoiled[at] = r;
            try {
                decodeProject(spoiled);
                ++decoded;
            } catch (const ProjectFileError&) {
            }
        }
    }
    // Each position gets 10 replacements, so fewer decodes than the file length means that under
    // one corruption in ten may decode.
    EXPECT_LT(decoded, valid.size());  // most corruptions must be refused
}
