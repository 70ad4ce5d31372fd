// The four display orders of the glyph grid and the display order each derives from the
// project's glyph list (which itself is never reordered).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"

namespace quillmark::ui {

enum class GlyphSortOrder { ascii, unicode, name, unicodeValue };

// Declaration order, which is the order of the sort menu.
inline constexpr std::array<GlyphSortOrder, 4> allGlyphSortOrders{
    GlyphSortOrder::ascii, GlyphSortOrder::unicode, GlyphSortOrder::name,
    GlyphSortOrder::unicodeValue};

// "ASCII", "Unicode", "Name", "Unicode Value": the menu text and the order's identity.
std::string_view rawValue(GlyphSortOrder order);
// Exactly one of the four raw values (case-sensitive), else none.
std::optional<GlyphSortOrder> glyphSortOrderFromRawValue(std::string_view text);

// The first Unicode scalar of the glyph's character; 0xFFFFFFFF when it has none (absent or
// empty), which sorts after every real scalar.
std::uint32_t firstScalar(const core::Glyph& glyph);

// All glyphs in the given order; glyphs the order does not tell apart keep their list order.
std::vector<core::Glyph> sortedGlyphs(const std::vector<core::Glyph>& glyphs, GlyphSortOrder order);

}  // namespace quillmark::ui
