#pragma once

// A cubic Bézier piece and the vector arithmetic the stroke outliner measures it with:
// evaluation, derivatives, splitting, tangents and arc length.

#include <array>
#include <cmath>

#include "Quillmark/core/model/geometry.hpp"

namespace quillmark::core {

inline Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
inline Point operator-(Point a) {
    return {-a.x, -a.y};
}
inline Point operator*(Point a, double k) {
    return {a.x * k, a.y * k};
}
inline Point operator*(double k, Point a) {
    return {a.x * k, a.y * k};
}
inline double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
inline double cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}
inline double length(Point a) {
    // The plain root, and the careful one where the squares would overflow or underflow.
    const double squares = a.x * a.x + a.y * a.y;
    return squares > 1e-290 && squares < 1e290 ? std::sqrt(squares) : std::hypot(a.x, a.y);
}
// The left normal of a direction: turned a quarter towards positive cross products.
inline Point perpendicular(Point a) {
    return {-a.y, a.x};
}
// The unit vector along a, or (0, 0) when a has no length.
inline Point unit(Point a) {
    const double l = length(a);
    return l > 0 && std::isfinite(l) ? Point{a.x / l, a.y / l} : Point{};
}

struct CubicBezier {
    Point p0, p1, p2, p3;

    // The straight segment from a to b as a cubic with its controls at the thirds.
    static CubicBezier line(Point a, Point b) {
        return {a, a + (b - a) * (1.0 / 3), a + (b - a) * (2.0 / 3), b};
    }

    Point at(double t) const;
    Point derivative(double t) const;
    Point secondDerivative(double t) const;
    // Signed curvature: positive where the curve turns towards its left normal.
    double curvature(double t) const;
    // The piece between parameters t0 and t1 (t0 may exceed t1: the piece runs backwards).
    CubicBezier part(double t0, double t1) const;
    CubicBezier reversed() const { return {p3, p2, p1, p0}; }
    // Unit tangents at the ends, taken from the first control point that differs from the end,
    // so coincident control points still give the direction the curve leaves in; (0, 0) when
    // all four points coincide.
    Point startTangent() const;
    Point endTangent() const;
    // The largest distance of a control point from the chord p0-p3 (or from p0 when the chord
    // has no length): a bound on how far the curve strays from the chord.
    double flatness() const;
};

// Arc length along one cubic, tabulated once, and the parameter at a given length.
class ArcLength {
  public:
    explicit ArcLength(const CubicBezier& curve);

    double total() const { return cumulative_.back(); }
    // The parameter at which the length from the start reaches s (clamped to the curve).
    double parameterAt(double s) const;

  private:
    static constexpr int intervals = 16;
    double lengthIn(double t0, double t1) const;

    CubicBezier curve_;
    std::array<double, intervals + 1> cumulative_{};
};

}  // namespace quillmark::core
