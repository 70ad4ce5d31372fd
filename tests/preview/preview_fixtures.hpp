// Small glyph sets for the preview tests: box outlines with chosen names, characters and widths.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/core/model/kerning_pair.hpp"

namespace quillmark::testing {

// A filled box from x = 10% to 90% of the advance, from the baseline up to `height`.
inline core::Glyph boxGlyph(const std::string& name, std::optional<std::string> character,
                            double advance, double height = 700) {
    core::Glyph glyph;
    glyph.name = name;
    glyph.unicode = std::move(character);
    glyph.storeMetrics({.advanceWidth = advance, .rightSideBearing = advance * 0.1});
    if (advance > 0) {
        const double left = advance * 0.1;
        const double right = advance * 0.9;
        glyph.fontPath = {
            core::PathCommand::moveTo({left, 0}),
            core::PathCommand::lineTo({right, 0}),
            core::PathCommand::lineTo({right, height}),
            core::PathCommand::lineTo({left, height}),
            core::PathCommand::closePath(),
        };
    }
    return glyph;
}

inline core::KerningPair pair(const std::string& left, const std::string& right, double value) {
    return core::KerningPair{.leftGlyph = left, .rightGlyph = right, .value = value};
}

}  // namespace quillmark::testing
