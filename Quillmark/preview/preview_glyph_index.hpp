// What the text preview looks up for the characters of its text: the glyph each composed
// character maps to, the ".notdef" glyph and the first kerning pair of two composed names. It
// keeps the raw texts it was made from, so bringing it up to date with the lists costs one
// comparison per glyph and pair while no name or character changed, and composes again only the
// texts that did change.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/core/model/kerning_pair.hpp"

namespace quillmark::preview {

class PreviewGlyphIndex {
  public:
    PreviewGlyphIndex() = default;
    PreviewGlyphIndex(const std::vector<core::Glyph>& glyphs,
                      const std::vector<core::KerningPair>& kerningPairs) {
        update(glyphs, kerningPairs);
    }

    // Brings the index up to date with these lists; until the next update it answers for them.
    void update(const std::vector<core::Glyph>& glyphs,
                const std::vector<core::KerningPair>& kerningPairs);

    // The list position of the last glyph whose character is this composed text.
    std::optional<std::size_t> characterPosition(const std::string& composed) const;
    // The list position of the first glyph named ".notdef".
    std::optional<std::size_t> notdefPosition() const { return notdef_; }
    // The composed name of the glyph at this list position.
    const std::string& composedName(std::size_t position) const {
        return glyphs_[position].nameKey;
    }
    // The list position of the first pair of these composed names.
    std::optional<std::size_t> pairPosition(const std::string& composedLeft,
                                            const std::string& composedRight) const;

  private:
    struct GlyphEntry {
        std::optional<std::string> unicode;
        std::string name;
        std::string unicodeKey;
        std::string nameKey;
    };
    struct PairEntry {
        std::string left;
        std::string right;
        std::string leftKey;
        std::string rightKey;
    };
    struct NamePairHash {
        std::size_t operator()(const std::pair<std::string, std::string>& names) const {
            const std::size_t left = std::hash<std::string>{}(names.first);
            return left ^ (std::hash<std::string>{}(names.second) + 0x9e3779b97f4a7c15ULL +
                           (left << 6) + (left >> 2));
        }
    };

    void updateGlyphs(const std::vector<core::Glyph>& glyphs);
    void updatePairs(const std::vector<core::KerningPair>& kerningPairs);

    std::vector<GlyphEntry> glyphs_;  // list order
    std::unordered_map<std::string, std::size_t> characters_;
    std::optional<std::size_t> notdef_;
    std::vector<PairEntry> pairs_;  // list order
    std::unordered_map<std::pair<std::string, std::string>, std::size_t, NamePairHash> kerning_;
};

}  // namespace quillmark::preview
