/*
 * Maps the four sort orders to and from their menu texts and computes the grid's display order as
 * a permutation of glyph-list positions. GlyphDisplayOrder::update first compares its stored keys
 * with the list and returns without sorting when the order and each glyph's id, name and character
 * match position by position. Otherwise it rebuilds the keys, reusing each surviving glyph's
 * scalar and collation keys, and sort() fills only the missing collation keys before
 * stable-sorting the positions. glyphAt checks the stored id against the list, so an order that is
 * out of date yields null rather than a different glyph.
 */
#include "Quillmark/editing/glyph_sort_order.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "Quillmark/platform/unicode.hpp"

namespace quillmark::editing {

namespace {

constexpr std::uint32_t noScalar = std::numeric_limits<std::uint32_t>::max();

template <typename G>
std::string_view unicodeKey(const G& glyph) {
    // A glyph without a character falls back to its name, so in Unicode order it is placed among
    // the characters by the same collation.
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
    // Guards the case where a non-empty string still yields no code points; both cases give
    // noScalar.
    return scalars.empty() ? noScalar : static_cast<std::uint32_t>(scalars.front());
}

std::vector<core::Glyph> sortedGlyphs(const std::vector<core::Glyph>& glyphs,
                                      GlyphSortOrder order) {
    GlyphDisplayOrder displayOrder;
    // A fresh order has no order_ set, so this update always sorts.
    displayOrder.update(glyphs, order);
    std::vector<core::Glyph> sorted;
    sorted.reserve(glyphs.size());
    for (const std::size_t position : displayOrder.positions()) {
        sorted.push_back(glyphs[position]);
    }
    return sorted;
}

bool GlyphDisplayOrder::update(const std::vector<core::Glyph>& glyphs, GlyphSortOrder order) {
    // The early exit needs the same sort order, the same count, and the same id, name and
    // character at every list position; the same glyphs in a shuffled list sort again. Returning
    // false leaves positions_ and ids_ as they were.
    if (order_ == order && keys_.size() == glyphs.size() &&
        std::equal(keys_.begin(), keys_.end(), glyphs.begin(),
                   [](const Key& key, const core::Glyph& glyph) { return key.sameAs(glyph); })) {
        return false;
    }
    // Carry over the keys of glyphs that are still there, found by position or else by id.
    std::vector<Key> next;
    next.reserve(glyphs.size());
    std::vector<bool> taken(keys_.size(), false);
    std::unordered_map<core::Uuid, std::size_t> byId;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const core::Glyph& glyph = glyphs[i];
        std::optional<std::size_t> old;
        // Fast path for the same id at the same position; taken stops one old key from being
        // handed to two glyphs when ids repeat.
        if (i < keys_.size() && keys_[i].id == glyph.id && !taken[i]) {
            old = i;
        } else if (!keys_.empty()) {
            // The id map is built only at the first mismatch, so an unchanged prefix of the list
            // costs no map; try_emplace keeps the first index for a duplicated id, so the second
            // glyph with that id finds it taken and gets a fresh key.
            if (byId.empty()) {
                for (std::size_t k = 0; k < keys_.size(); ++k) {
                    byId.try_emplace(keys_[k].id, k);
                }
            }
            const auto found = byId.find(glyph.id);
            if (found != byId.end() && !taken[found->second]) {
                old = found->second;
            }
        }
        if (!old) {
            // A new glyph gets its scalar now; its collation keys stay empty until sort() needs
            // them.
            next.push_back({glyph.id, glyph.name, glyph.unicode, firstScalar(glyph), {}, {}});
            continue;
        }
        taken[*old] = true;
        Key key = std::move(keys_[*old]);
        // Only the changed text loses its collation key: a rename keeps unicodeKey and scalar, a
        // new character keeps nameKey.
        if (key.name != glyph.name) {
            key.name = glyph.name;
            key.nameKey.reset();
        }
        if (key.unicode != glyph.unicode) {
            key.unicode = glyph.unicode;
            key.unicodeKey.reset();
            key.scalar = firstScalar(glyph);
        }
        next.push_back(std::move(key));
    }
    keys_ = std::move(next);
    order_ = order;
    sort(order);
    return true;
}

void GlyphDisplayOrder::sort(GlyphSortOrder order) {
    // Each collation key is made once, not once per comparison.
    for (Key& key : keys_) {
        // The name key is needed by every order except Unicode order for a glyph that has a
        // character; in ASCII order, glyphs with scalar below 128 are compared by scalar only and
        // skip it.
        const bool needsName = order != GlyphSortOrder::unicode || !key.unicode;
        if (needsName && !key.nameKey && (order != GlyphSortOrder::ascii || key.scalar >= 128)) {
            key.nameKey = platform::unicode::listNameSortKey(key.name);
        }
        if (order == GlyphSortOrder::unicode && key.unicode && !key.unicodeKey) {
            key.unicodeKey = platform::unicode::listNameSortKey(*key.unicode);
        }
    }
    // The collator's order, and code-point order where it calls two texts equal.
    const auto textBefore = [](const std::string& keyA, std::string_view textA,
                               const std::string& keyB, std::string_view textB) {
        // Byte comparison of the collation keys, with code-point order as the tie-break so texts
        // the collator calls equal still get a fixed order.
        const int byKey = keyA.compare(keyB);
        return byKey != 0 ? byKey < 0 : platform::unicode::compareCodePoints(textA, textB) < 0;
    };
    const auto nameBefore = [&](const Key& a, const Key& b) {
        return textBefore(*a.nameKey, a.name, *b.nameKey, b.name);
    };
    const auto before = [&](std::size_t left, std::size_t right) {
        const Key& a = keys_[left];
        const Key& b = keys_[right];
        switch (order) {
            case GlyphSortOrder::ascii: {
                // ASCII order: two ASCII glyphs by scalar, any ASCII glyph before every other
                // glyph, and the rest by name.
                const bool asciiA = a.scalar < 128;
                const bool asciiB = b.scalar < 128;
                if (asciiA && asciiB) {
                    return a.scalar < b.scalar;
                }
                if (asciiA != asciiB) {
                    return asciiA;
                }
                return nameBefore(a, b);
            }
            case GlyphSortOrder::unicode:
                return textBefore(a.unicode ? *a.unicodeKey : *a.nameKey, unicodeKey(a),
                                  b.unicode ? *b.unicodeKey : *b.nameKey, unicodeKey(b));
            case GlyphSortOrder::name:
                return nameBefore(a, b);
            case GlyphSortOrder::unicodeValue:
                // Glyphs without a character carry noScalar and so come last; equal scalars fall
                // back to the name.
                if (a.scalar != b.scalar) {
                    return a.scalar < b.scalar;
                }
                return nameBefore(a, b);
        }
        // Reached only for a value outside the four enumerators.
        return false;
    };
    positions_.resize(keys_.size());
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        positions_[i] = i;
    }
    // The sort permutes positions while keys_ stays in list order, which the positional match in
    // update relies on; stable_sort keeps list order for glyphs the comparator ties.
    std::stable_sort(positions_.begin(), positions_.end(), before);
    // ids_ records which glyph each display slot was sorted for, so glyphAt can detect a list that
    // changed since.
    ids_.resize(positions_.size());
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        ids_[i] = keys_[positions_[i]].id;
    }
}

const core::Glyph* GlyphDisplayOrder::glyphAt(const std::vector<core::Glyph>& glyphs,
                                              std::size_t i) const {
    if (i >= positions_.size()) {
        return nullptr;
    }
    const std::size_t position = positions_[i];
    // Null when the list has shrunk below that position or another glyph now sits there, for
    // example after a deletion that has not been sorted in yet.
    return position < glyphs.size() && glyphs[position].id == ids_[i] ? &glyphs[position] : nullptr;
}

}  // namespace quillmark::editing
