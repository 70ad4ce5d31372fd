#pragma once

// A 2D affine transform as SVG writes it, matrix(a b c d e f), and the reader of the
// `transform` attribute's list.

#include <optional>
#include <span>
#include <string_view>

#include "Quillmark/core/model/geometry.hpp"
#include "Quillmark/core/model/path_command.hpp"

namespace quillmark::core {

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static AffineTransform rotation(double degrees);

    // The transform that applies `inner` first, then this one.
    AffineTransform operator*(const AffineTransform& inner) const;

    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    void apply(std::span<PathCommand> commands) const;

    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
    // The largest factor by which the transform stretches a length (its largest singular value).
    double largestScale() const;

    bool operator==(const AffineTransform&) const = default;

    // A transform list (matrix, translate, scale, rotate with an optional centre, skewX, skewY,
    // separated by white space or commas); nothing when the text breaks the grammar.
    static std::optional<AffineTransform> parse(std::string_view text);
};

}  // namespace quillmark::core
