#pragma once

// How the project writer lays out a project's text. The glyph-at-a-time reader finds each glyph
// by the glyph list's lines instead of a parse of the whole, and both readers take a path
// command's points under the writer's keys.

#include <string_view>

#include "Quillmark/core/json/json_writer.hpp"

namespace quillmark::core::projectLayout {

// Two spaces per level, " : " between a key and its value: the lines below follow from these.
inline constexpr json::WriterOptions writerOptions{2, " : "};

// The keys of a path command's points, in order.
inline constexpr std::string_view pointKeys[] = {"_0", "_1", "_2"};

// The glyph list is the root's member "glyphs", each glyph an object of its own lines. A raw line
// break never stands inside a JSON string, so these lines mark where each glyph begins and ends.
// A glyph's opening and closing lines.
inline constexpr std::string_view glyphStart = "\n    {";
inline constexpr std::string_view glyphEnd = "\n    }";
// The list's key line and the first glyph's opening line.
inline constexpr std::string_view glyphsStart = "\n  \"glyphs\" : [\n    {";
// After a glyph's closing line: the next glyph's opening line.
inline constexpr std::string_view nextGlyph = ",\n    {";
// After the last glyph's closing line: the list's.
inline constexpr std::string_view glyphsEnd = "\n  ]";
static_assert(glyphsStart.ends_with(glyphStart) && nextGlyph.ends_with(glyphStart));

}  // namespace quillmark::core::projectLayout
