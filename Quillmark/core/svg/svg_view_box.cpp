/*
 * Reads an SVG viewBox and builds the transform that places it in a viewport, following the align
 * and meet-or-slice words of preserveAspectRatio.
 */
#include "Quillmark/core/svg/svg_view_box.hpp"

#include <algorithm>

#include "Quillmark/core/svg/svg_number.hpp"

namespace quillmark::core {

// Numbers may be split by spaces or commas. Leftover text, a missing number, or a width or height
// that is not positive (NaN included) gives nothing, so a parsed box never makes fit divide by
// zero.
std::optional<SvgViewBox> SvgViewBox::parse(std::string_view text) {
    NumberReader reader(text);
    double v[4];
    reader.skipSpaces();
    for (double& value : v) {
        if (!reader.number(value)) return std::nullopt;
        reader.skipSpacesAndComma();
    }
    if (!reader.atEnd() || !(v[2] > 0) || !(v[3] > 0)) return std::nullopt;
    return SvgViewBox{v[0], v[1], v[2], v[3]};
}

AffineTransform SvgViewBox::fit(std::string_view preserveAspectRatio, double viewportX,
                                double viewportY, double viewportWidth,
                                double viewportHeight) const {
    NumberReader reader(preserveAspectRatio);
    reader.skipSpaces();
    std::string_view align = reader.identifier();
    if (align == "defer") {
        reader.skipSpaces();
        align = reader.identifier();
    }
    reader.skipSpaces();
    const bool slice = reader.identifier() == "slice";
    double sx = viewportWidth / width;
    double sy = viewportHeight / height;
    double alignX = 0.5, alignY = 0.5;
    if (align == "none") {
        return AffineTransform{sx, 0, 0, sy, viewportX - x * sx, viewportY - y * sy};
    }
    // Only an eight-letter word shaped like xMinYMax sets the alignment; anything else, empty
    // included, keeps the centre. For a 100 by 50 box in a 200 by 200 viewport, meet gives s = 2,
    // with ty = 50 when centred or 0 for YMin; slice gives s = 4 and tx = -100.
    if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
        const std::string_view ax = align.substr(1, 3), ay = align.substr(5, 3);
        alignX = ax == "Min" ? 0 : ax == "Max" ? 1 : 0.5;
        alignY = ay == "Min" ? 0 : ay == "Max" ? 1 : 0.5;
    }
    const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
    const double tx = viewportX - x * s + (viewportWidth - width * s) * alignX;
    const double ty = viewportY - y * s + (viewportHeight - height * s) * alignY;
    return AffineTransform{s, 0, 0, s, tx, ty};
}

}  // namespace quillmark::core
