/*
 * Reads an SVG length and turns it into user units: parse folds absolute units into the value at
 * once and keeps percent, em and ex as a unit, which resolve later scales by a percentage base or
 * a fixed 16-unit font size.
 */
#include "Quillmark/core/svg/svg_length.hpp"

#include <cmath>

#include "Quillmark/core/svg/svg_number.hpp"

namespace quillmark::core {
namespace {

constexpr double kFontSize = 16;

}  // namespace

std::optional<SvgLength> SvgLength::parse(std::string_view text) {
    NumberReader reader(text);
    reader.skipSpaces();
    SvgLength length;
    // The unit must follow the number directly, so "12 px" fails because the space leaves "px"
    // unread.
    if (!reader.number(length.value)) return std::nullopt;
    const std::string_view unit = reader.identifier();
    reader.skipSpaces();
    if (!reader.atEnd()) return std::nullopt;
    if (unit.empty() || unit == "px") return length;
    if (unit == "%") {
        length.unit = Unit::percent;
    } else if (unit == "em") {
        length.unit = Unit::em;
    } else if (unit == "ex") {
        length.unit = Unit::ex;
    } else if (unit == "pt") {
        // 12pt becomes 16 user units.
        length.value *= 4.0 / 3.0;
    } else if (unit == "pc") {
        length.value *= 16;
    } else if (unit == "in") {
        length.value *= 96;
    } else if (unit == "cm") {
        length.value *= 96 / 2.54;
    } else if (unit == "mm") {
        length.value *= 96 / 25.4;
    } else {
        return std::nullopt;
    }
    return length;
}

double SvgLength::resolve(double percentBase) const {
    switch (unit) {
        case Unit::user:
            return value;
        case Unit::percent:
            return value / 100 * percentBase;
        case Unit::em:
            return value * kFontSize;
        case Unit::ex:
            return value * kFontSize / 2;
    }
    return value;
}

double SvgViewport::diagonal() const {
    // A 300 by 400 viewport gives about 353.6.
    return std::sqrt((width * width + height * height) / 2);
}

}  // namespace quillmark::core
