// The four display orders of the glyph grid and the display order each derives from the
// project's glyph list (which itself is never reordered).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/core/model/uuid.hpp"

namespace quillmark::editing {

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

// The display order as positions in the project's glyph list, with the ids it shows. It keeps
// what it was computed from (each glyph's id, name and character, in list order) with each
// name's collation key, so an update that finds them unchanged keeps the order it has, and a
// changed name or character sorts again without collating the names that stayed.
class GlyphDisplayOrder {
  public:
    // Brings the order up to date with this list; true when it sorted again.
    bool update(const std::vector<core::Glyph>& glyphs, GlyphSortOrder order);

    // positions()[i] is the list position of the i-th glyph shown, ids()[i] its id.
    const std::vector<std::size_t>& positions() const { return positions_; }
    const std::vector<core::Uuid>& ids() const { return ids_; }
    std::size_t size() const { return ids_.size(); }
    // The glyph shown at display position i, when the list still holds it there.
    const core::Glyph* glyphAt(const std::vector<core::Glyph>& glyphs, std::size_t i) const;

  private:
    struct Key {
        core::Uuid id;
        std::string name;
        std::optional<std::string> unicode;
        std::uint32_t scalar = 0;
        // Collation keys, made when an order first needs them.
        std::optional<std::string> nameKey;
        std::optional<std::string> unicodeKey;

        bool sameAs(const core::Glyph& glyph) const {
            return id == glyph.id && name == glyph.name && unicode == glyph.unicode;
        }
    };
    void sort(GlyphSortOrder order);

    std::optional<GlyphSortOrder> order_;
    std::vector<Key> keys_;  // list order
    std::vector<std::size_t> positions_;
    std::vector<core::Uuid> ids_;
};

}  // namespace quillmark::editing
