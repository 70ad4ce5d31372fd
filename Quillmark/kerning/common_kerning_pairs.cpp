/*
 * Offers the common table entries a project can use: both glyph names must be glyphs of the
 * project, and no existing pair may already join them.
 */
#include "Quillmark/kerning/common_kerning_pairs.hpp"

#include <set>
#include <string>

namespace quillmark::kerning {

std::vector<core::KerningPair> missingCommonPairs(const core::FontProject& project) {
    // The existing keys are taken once, before any entry is added.
    std::set<std::string> existingKeys;
    for (const core::KerningPair& pair : project.kerningPairs) {
        // Keys join left and right names with "_", e.g. "T_o".
        existingKeys.insert(pair.leftGlyph + "_" + pair.rightGlyph);
    }
    // std::less<> lets contains look up the table's string_views without building a std::string.
    std::set<std::string, std::less<>> glyphNames;
    for (const core::Glyph& glyph : project.glyphs) {
        glyphNames.insert(glyph.name);
    }

    std::vector<core::KerningPair> added;
    for (const CommonKerningPair& entry : commonKerningPairs) {
        if (!glyphNames.contains(entry.left) || !glyphNames.contains(entry.right)) {
            continue;
        }
        core::KerningPair pair;
        pair.leftGlyph = std::string(entry.left);
        pair.rightGlyph = std::string(entry.right);
        // The key set is not updated here; the table itself repeats no entry.
        if (existingKeys.contains(pair.leftGlyph + "_" + pair.rightGlyph)) {
            continue;
        }
        added.push_back(std::move(pair));
    }
    return added;
}

}  // namespace quillmark::kerning
