/*
 * Checks json::Writer, which is driven by begin/end, key and value calls and either builds
 * pretty-printed text or streams it to a sink in pieces, along with formatNumber and appendQuoted.
 * The tests fix the exact layout, the number text for whole, fractional, huge and tiny values, and
 * the escapes. They also fix the failures: misuse, non-finite numbers and invalid UTF-8 throw
 * WriteError, and for a number the error carries the coding path of the value being written.
 */
#include "Quillmark/core/json/json_writer.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace json = quillmark::core::json;

TEST(JsonWriter, PrettyPrintsOneMemberPerLine) {
    json::Writer w;
    w.beginObject();
    w.key("a");
    w.integer(1);
    w.key("list");
    w.beginArray();
    w.number(0.5);
    w.beginObject();
    w.endObject();
    w.beginArray();
    w.endArray();
    w.boolean(true);
    w.null();
    w.endArray();
    w.key("s");
    w.string("x");
    w.endObject();
    // Empty containers stay on one line, members use the default two-space indent and the " : "
    // separator, and the text has no trailing newline.
    EXPECT_EQ(w.text(),
              "{\n"
              "  \"a\" : 1,\n"
              "  \"list\" : [\n"
              "    0.5,\n"
              "    {},\n"
              "    [],\n"
              "    true,\n"
              "    null\n"
              "  ],\n"
              "  \"s\" : \"x\"\n"
              "}");
}

TEST(JsonWriter, IndentAndSeparatorAreConfigurable) {
    // The options give the indent width and the key separator; the indent multiplies with depth,
    // so the array element gets 8 spaces.
    json::Writer w({4, ": "});
    w.beginObject();
    w.key("k");
    w.beginArray();
    w.integer(-3);
    w.endArray();
    w.endObject();
    EXPECT_EQ(w.text(), "{\n    \"k\": [\n        -3\n    ]\n}");
}

// Whole values print bare only while their magnitude is below 2^63: 9223372036854774784 is bare,
// but −2^63 and 2^64 are not. Other values use exponent form with a sign and at least two exponent
// digits. Negative zero keeps a fraction, as "-0.0".
TEST(JsonWriter, NumbersAreShortestRoundTripWithWholeValuesBare) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {600, "600"},
        {-200, "-200"},
        {0, "0"},
        {0.1, "0.1"},
        {-0.5, "-0.5"},
        {1e300, "1e+300"},
        {1e21, "1e+21"},
        {123456789, "123456789"},
        {0.001, "0.001"},
        {2.5e-8, "2.5e-08"},
        {1.0005, "1.0005"},
        // No bare integer a 64-bit reader refuses, and negative zero keeps its sign.
        {1.2345678901234568e20, "1.2345678901234568e+20"},
        {18446744073709551616.0, "1.8446744073709552e+19"},
        {-9223372036854775808.0, "-9.223372036854776e+18"},
        {9223372036854774784.0, "9223372036854774784"},
        {-0.0, "-0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::formatNumber(c.value), c.text);

    // Awkward values read back bit for bit.
    for (double v : {1.0 / 3, 0.1 + 0.2, std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::max(), -1234.5678e-100, 4503599627370497.0}) {
        std::string text = json::formatNumber(v);
        // The mantissa never ends in ".0" before the exponent.
        EXPECT_EQ(text.find(".0e"), std::string::npos);
        double back = 0;
        // Equality after from_chars shows the shortest text lost no digit.
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
    }
}

TEST(JsonWriter, NonFiniteNumberFailsNamingThePlace) {
    for (double bad : {std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), std::nan("")}) {
        json::Writer w;
        w.beginObject();
        w.key("glyphs");
        w.beginArray();
        w.beginObject();
        w.key("scale");
        w.number(1);
        w.endObject();
        w.beginObject();
        w.key("advanceWidth");
        try {
            w.number(bad);
            FAIL() << "no error for " << bad;
        } catch (const json::WriteError& error) {
            // The path combines the index of the second object in the array, 1, with the pending
            // key, so the error points at the value that could not be written.
            EXPECT_EQ(error.codingPath(), "glyphs[1].advanceWidth");
            EXPECT_NE(std::string(error.what()).find("glyphs[1].advanceWidth"), std::string::npos);
        }
    }
}

TEST(JsonWriter, EscapesStrings) {
    std::string out;
    json::appendQuoted(out, "q\"b\\n\nt\tc\x01\x1f/\xC3\xA9");
    EXPECT_EQ(out, "\"q\\\"b\\\\n\\nt\\tc\\u0001\\u001f/\xC3\xA9\"");
    out.clear();
    // An explicit length of 3 lets the NUL byte reach appendQuoted instead of ending the literal.
    json::appendQuoted(out, std::string("a\0b", 3));
    EXPECT_EQ(out, "\"a\\u0000b\"");
}

TEST(JsonWriter, RefusesInvalidUtf8) {
    json::Writer w;
    w.beginArray();
    EXPECT_THROW(w.string("\xC3("), json::WriteError);
    // The first sequence breaks off a two-byte character; the second encodes a surrogate, which
    // UTF-8 does not permit.
    EXPECT_THROW(w.string("\xED\xA0\x80"), json::WriteError);  // encoded surrogate
}

TEST(JsonWriter, RejectsMisuse) {
    {
        json::Writer w;
        w.beginObject();
        EXPECT_THROW(w.integer(1), json::WriteError);  // value without a key
    }
    {
        json::Writer w;
        w.beginArray();
        // Inside an array neither closing an object nor writing a key is accepted.
        EXPECT_THROW(w.endObject(), json::WriteError);
        EXPECT_THROW(w.key("k"), json::WriteError);
    }
    {
        json::Writer w;
        w.integer(1);
        EXPECT_THROW(w.integer(2), json::WriteError);  // second top-level value
    }
}

// Streamed in pieces of any size, the pieces join to exactly the text written whole; each piece
// but the last ends a container and holds at least the piece size.
TEST(JsonWriter, StreamedPiecesJoinToTheWholeText) {
    // Five small objects and a trailing empty array give the text many container ends where a
    // piece can be cut.
    const auto write = [](json::Writer& w) {
        w.beginObject();
        w.key("glyphs");
        w.beginArray();
        for (int i = 0; i < 5; ++i) {
            w.beginObject();
            w.key("name");
            w.string("g" + std::to_string(i));
            w.key("point");
            w.beginArray();
            w.number(i * 0.5);
            w.number(-i);
            w.endArray();
            w.endObject();
        }
        w.endArray();
        w.key("empty");
        w.beginArray();
        w.endArray();
        w.endObject();
    };
    json::Writer whole;
    write(whole);
    for (const std::size_t pieceBytes : {1u, 7u, 40u, 100000u}) {
        SCOPED_TRACE(pieceBytes);
        std::vector<std::string> pieces;
        // The sink gets each piece as a string_view, so it copies the piece into a std::string;
        // the third argument is the piece size in bytes.
        json::Writer streamed(
            {}, [&](std::string_view piece) { pieces.emplace_back(piece); }, pieceBytes);
        write(streamed);
        streamed.flush();
        streamed.flush();  // nothing left: no empty piece
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_FALSE(pieces[i].empty());
            if (i + 1 < pieces.size()) {
                // Cuts happen only where a container closes after at least pieceBytes are
                // buffered, so earlier pieces may exceed the size but are never shorter.
                EXPECT_GE(pieces[i].size(), pieceBytes);
                EXPECT_TRUE(pieces[i].back() == '}' || pieces[i].back() == ']') << pieces[i];
            }
            joined += pieces[i];
        }
        EXPECT_EQ(joined, whole.text());
        // More than one piece appears exactly when the piece size is below the length of the whole
        // text; with 100000 everything arrives in one piece at flush.
        EXPECT_EQ(pieces.size() > 1, pieceBytes < whole.text().size());
        // What was sent still counts as the one top-level value.
        EXPECT_THROW(streamed.beginArray(), json::WriteError);
    }
}
