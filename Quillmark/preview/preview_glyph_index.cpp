/*
 * Keeps a per-position copy of each glyph's and kerning pair's raw texts together with their NFC
 * forms, and lookup maps keyed by those NFC forms. update runs the glyph pass and then the pair
 * pass. Each pass compares the new list with the stored entries position by position, normalises
 * again only the texts that changed, and rebuilds or extends its maps only as far as the changes
 * require. Callers must pass NFC-composed texts to the lookups, because the keys are NFC.
 */
#include "Quillmark/preview/preview_glyph_index.hpp"

#include "Quillmark/platform/unicode.hpp"

namespace quillmark::preview {

void PreviewGlyphIndex::update(const std::vector<core::Glyph>& glyphs,
                               const std::vector<core::KerningPair>& kerningPairs) {
    updateGlyphs(glyphs);
    updatePairs(kerningPairs);
}

void PreviewGlyphIndex::updateGlyphs(const std::vector<core::Glyph>& glyphs) {
    // A change in length counts as a change of both characters and names, because positions were
    // dropped or added.
    bool charactersChanged = glyphs.size() != glyphs_.size();
    bool namesChanged = charactersChanged;
    glyphs_.resize(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const core::Glyph& glyph = glyphs[i];
        GlyphEntry& entry = glyphs_[i];
        if (entry.unicode != glyph.unicode) {
            entry.unicode = glyph.unicode;
            entry.unicodeKey = glyph.unicode ? platform::unicode::toNFC(*glyph.unicode) : "";
            charactersChanged = true;
        }
        if (entry.name != glyph.name) {
            entry.name = glyph.name;
            entry.nameKey = platform::unicode::toNFC(glyph.name);
            namesChanged = true;
        }
    }
    // Searches for ".notdef" again only when some name changed; the first match in list order
    // wins.
    if (namesChanged) {
        notdef_.reset();
        for (std::size_t i = 0; i < glyphs_.size() && !notdef_; ++i) {
            if (glyphs_[i].name == ".notdef") {
                notdef_ = i;
            }
        }
    }
    if (!charactersChanged) {
        return;
    }
    // A later glyph of the same character replaces an earlier one.
    characters_.clear();
    characters_.reserve(glyphs_.size());
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (glyphs_[i].unicode) {
            characters_[glyphs_[i].unicodeKey] = i;
        }
    }
}

void PreviewGlyphIndex::updatePairs(const std::vector<core::KerningPair>& kerningPairs) {
    // Pairs appended after unchanged ones only add their own entries.
    const std::size_t kept = std::min(kerningPairs.size(), pairs_.size());
    // A shorter list leaves map entries pointing at removed positions, so the whole map has to be
    // rebuilt.
    bool namesChanged = kerningPairs.size() < pairs_.size();
    pairs_.resize(kerningPairs.size());
    for (std::size_t i = 0; i < kerningPairs.size(); ++i) {
        const core::KerningPair& pair = kerningPairs[i];
        PairEntry& entry = pairs_[i];
        if (i >= kept || entry.left != pair.leftGlyph || entry.right != pair.rightGlyph) {
            // A change within the kept positions can alter which pair comes first for some names,
            // so it also forces a full rebuild; changes past kept are new pairs only.
            if (i < kept) {
                namesChanged = true;
            }
            entry = {pair.leftGlyph, pair.rightGlyph, platform::unicode::toNFC(pair.leftGlyph),
                     platform::unicode::toNFC(pair.rightGlyph)};
        }
    }
    // The first pair of two names wins.
    const std::size_t from = namesChanged ? 0 : kept;
    if (namesChanged) {
        kerning_.clear();
    }
    kerning_.reserve(pairs_.size());
    for (std::size_t i = from; i < pairs_.size(); ++i) {
        kerning_.try_emplace({pairs_[i].leftKey, pairs_[i].rightKey}, i);
    }
}

std::optional<std::size_t> PreviewGlyphIndex::characterPosition(const std::string& composed) const {
    // Lookup is by exact NFC bytes.
    const auto found = characters_.find(composed);
    return found == characters_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

std::optional<std::size_t> PreviewGlyphIndex::pairPosition(const std::string& composedLeft,
                                                           const std::string& composedRight) const {
    const auto found = kerning_.find({composedLeft, composedRight});
    return found == kerning_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

}  // namespace quillmark::preview
