#include "Quillmark/editing/glyph_sort_order.hpp"

#include <algorithm>
#include <limits>

#include "Quillmark/platform/unicode.hpp"

namespace quillmark::ui {

namespace {

constexpr std::uint32_t noScalar = std::numeric_limits<std::uint32_t>::max();

bool nameBefore(const core::Glyph& a, const core::Glyph& b) {
    return platform::unicode::compareListNames(a.name, b.name) < 0;
}

std::string_view unicodeKey(const core::Glyph& glyph) {
    return glyph.unicode ? std::string_view(*glyph.unicode) : std::string_view(glyph.name);
}

}  // namespace

std::string_view rawValue(GlyphSortOrder order) {
    switch (order) {
        case GlyphSortOrder::ascii:
            return "ASCII";
        case GlyphSortOrder::unicode:
            return "Unicode";
        case GlyphSortOrder::name:
            return "Name";
        case GlyphSortOrder::unicodeValue:
            return "Unicode Value";
    }
    return {};
}

std::optional<GlyphSortOrder> glyphSortOrderFromRawValue(std::string_view text) {
    for (GlyphSortOrder order : allGlyphSortOrders) {
        if (rawValue(order) == text) {
            return order;
        }
    }
    return std::nullopt;
}

std::uint32_t firstScalar(const core::Glyph& glyph) {
    if (!glyph.unicode || glyph.unicode->empty()) {
        return noScalar;
    }
    const std::vector<char32_t> scalars = platform::unicode::codePoints(*glyph.unicode);
    return scalars.empty() ? noScalar : static_cast<std::uint32_t>(scalars.front());
}

std::vector<core::Glyph> sortedGlyphs(const std::vector<core::Glyph>& glyphs,
                                      GlyphSortOrder order) {
    // Decode each first scalar once, not once per comparison.
    struct Entry {
        const core::Glyph* glyph;
        std::uint32_t scalar;
    };
    std::vector<Entry> entries;
    entries.reserve(glyphs.size());
    for (const core::Glyph& glyph : glyphs) {
        entries.push_back({&glyph, firstScalar(glyph)});
    }

    auto before = [order](const Entry& a, const Entry& b) {
        switch (order) {
            case GlyphSortOrder::ascii: {
                const bool asciiA = a.scalar < 128;
                const bool asciiB = b.scalar < 128;
                if (asciiA && asciiB) {
                    return a.scalar < b.scalar;
                }
                if (asciiA != asciiB) {
                    return asciiA;
                }
                return nameBefore(*a.glyph, *b.glyph);
            }
            case GlyphSortOrder::unicode:
                return platform::unicode::compareListNames(unicodeKey(*a.glyph),
                                                           unicodeKey(*b.glyph)) < 0;
            case GlyphSortOrder::name:
                return nameBefore(*a.glyph, *b.glyph);
            case GlyphSortOrder::unicodeValue:
                if (a.scalar != b.scalar) {
                    return a.scalar < b.scalar;
                }
                return nameBefore(*a.glyph, *b.glyph);
        }
        return false;
    };
    std::stable_sort(entries.begin(), entries.end(), before);

    std::vector<core::Glyph> sorted;
    sorted.reserve(entries.size());
    for (const Entry& entry : entries) {
        sorted.push_back(*entry.glyph);
    }
    return sorted;
}

}  // namespace quillmark::ui
