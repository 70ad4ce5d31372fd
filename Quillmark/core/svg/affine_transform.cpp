/*
 * Builds and combines 2D affine transforms and reads SVG transform lists into one. The six fields
 * map a point (x, y) to (a·x + c·y + e, b·x + d·y + f). operator* composes two transforms, and
 * parse multiplies each step onto the result in text order, so the step written last is applied to
 * points first.
 */
#include "Quillmark/core/svg/affine_transform.hpp"

#include <cmath>

#include "Quillmark/core/svg/svg_number.hpp"

namespace quillmark::core {
namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) {
    // Reducing the angle before converting keeps large angles accurate: 450 becomes 90.
    return std::fmod(degrees, 360.0) * (kPi / 180.0);
}

}  // namespace

AffineTransform AffineTransform::rotation(double degrees) {
    const double angle = radians(degrees);
    double cosine = std::cos(angle), sine = std::sin(angle);
    // Quarter turns are exact.
    if (std::fmod(degrees, 90.0) == 0) {
        cosine = std::round(cosine);
        sine = std::round(sine);
    }
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& inner) const {
    // This is the product of the two 3×3 matrices, this one on the left. translation(5, 0) *
    // scaling(2, 2) gives {2, 0, 0, 2, 5, 0}: scale first, then shift.
    return {a * inner.a + c * inner.b,     b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,     b * inner.c + d * inner.d,
            a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
}

void AffineTransform::apply(std::span<PathCommand> commands) const {
    // The identity leaves the points untouched, so the loop is skipped.
    if (isIdentity()) return;
    for (PathCommand& command : commands) {
        for (Point& p : command.points()) p = apply(p);
    }
}

double AffineTransform::largestScale() const {
    // The square root of the larger eigenvalue of M^T M.
    const double p = a * a + b * b, q = a * c + b * d, r = c * c + d * d;
    const double mean = (p + r) / 2;
    const double spread = std::hypot((p - r) / 2, q);
    return std::sqrt(mean + spread);
}

std::optional<AffineTransform> AffineTransform::parse(std::string_view text) {
    NumberReader reader(text);
    AffineTransform result;
    reader.skipSpacesAndCommas();
    // Empty or blank text gives the identity.
    while (!reader.atEnd()) {
        const std::string_view name = reader.identifier();
        reader.skipSpaces();
        if (name.empty() || !reader.consume('(')) return std::nullopt;
        double values[6];
        int count = 0;
        reader.skipSpaces();
        while (!reader.consume(')')) {
            // count is checked before values[count] is written, so a seventh number fails instead
            // of writing past the array.
            if (count == 6 || !reader.number(values[count])) return std::nullopt;
            ++count;
            reader.skipSpacesAndComma();
        }
        AffineTransform step;
        if (name == "matrix" && count == 6) {
            step = {values[0], values[1], values[2], values[3], values[4], values[5]};
        } else if (name == "translate" && (count == 1 || count == 2)) {
            step = translation(values[0], count == 2 ? values[1] : 0);
        } else if (name == "scale" && (count == 1 || count == 2)) {
            step = scaling(values[0], count == 2 ? values[1] : values[0]);
        } else if (name == "rotate" && (count == 1 || count == 3)) {
            step = rotation(values[0]);
            if (count == 3) {
                // Rotation about the centre (cx, cy): move the centre to the origin, rotate, then
                // move it back.
                step =
                    translation(values[1], values[2]) * step * translation(-values[1], -values[2]);
            }
        } else if (name == "skewX" && count == 1) {
            step = {1, 0, std::tan(radians(values[0])), 1, 0, 0};
        } else if (name == "skewY" && count == 1) {
            step = {1, std::tan(radians(values[0])), 0, 1, 0, 0};
        } else {
            return std::nullopt;
        }
        // Multiplying on the right applies step before the earlier steps: "translate(10) scale(2)"
        // maps x to 2x + 10.
        result = result * step;
        reader.skipSpacesAndCommas();
    }
    return result;
}

}  // namespace quillmark::core
