#pragma once

// A length as SVG attributes and style values write it: a number with an optional unit, turned
// into user units (a percentage of a viewport side, em and ex of the default font size).

#include <optional>
#include <string_view>

namespace quillmark::core {

struct SvgLength {
    enum class Unit { user, percent, em, ex };

    double value = 0;
    Unit unit = Unit::user;

    // Units per user unit for absolute units (px, pt, pc, mm, cm, in) are applied when read.
    static std::optional<SvgLength> parse(std::string_view text);

    // In user units; a percentage is of `percentBase`.
    double resolve(double percentBase) const;
};

// The size of the viewport that percentages refer to.
struct SvgViewport {
    double width = 100;
    double height = 100;

    // The base of a percentage that is neither horizontal nor vertical (a stroke width).
    double diagonal() const;
};

}  // namespace quillmark::core
