/*
 * Evaluates a cubic Bézier in Bernstein form along with its first and second derivatives and
 * signed curvature. It also cuts out sub-pieces by blossoming, finds end tangents that tolerate
 * coincident control points, and bounds the curve's distance from its chord. ArcLength tabulates
 * length over 16 equal parameter intervals by Gauss-Legendre quadrature, then inverts that table
 * with Newton steps held inside a bracket.
 */
#include "Quillmark/core/svg/cubic_bezier.hpp"

#include <algorithm>
#include <initializer_list>

namespace quillmark::core {

Point CubicBezier::at(double t) const {
    const double u = 1 - t;
    // Bernstein weights: t = 0 gives p0 and t = 1 gives p3.
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Point CubicBezier::derivative(double t) const {
    const double u = 1 - t;
    return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
}

Point CubicBezier::secondDerivative(double t) const {
    return (p2 - p1 * 2 + p0) * (6 * (1 - t)) + (p3 - p2 * 2 + p1) * (6 * t);
}

// Curvature is cross(d, d'') / |d|^3. The negated test also returns 0 when the speed is NaN, not
// only where it is zero.
double CubicBezier::curvature(double t) const {
    const Point d = derivative(t);
    const double speed = length(d);
    if (!(speed > 0)) return 0;
    return cross(d, secondDerivative(t)) / (speed * speed * speed);
}

CubicBezier CubicBezier::part(double t0, double t1) const {
    // The blossom of the cubic at (a, b, c) gives the control points of any piece.
    const auto blossom = [this](double a, double b, double c) {
        const auto lerp = [](Point x, Point y, double t) { return x + (y - x) * t; };
        const Point q0 = lerp(p0, p1, a), q1 = lerp(p1, p2, a), q2 = lerp(p2, p3, a);
        const Point r0 = lerp(q0, q1, b), r1 = lerp(q1, q2, b);
        return lerp(r0, r1, c);
    };
    // With equal arguments the blossom is the curve point, and mixed arguments give the inner
    // controls. For example, part(0, 0.5) yields the left half that de Casteljau's split gives.
    CubicBezier piece{blossom(t0, t0, t0), blossom(t0, t0, t1), blossom(t0, t1, t1),
                      blossom(t1, t1, t1)};
    // Exact ends where the piece ends where the curve does.
    if (t0 == 0) piece.p0 = p0;
    if (t0 == 1) piece.p0 = p3;
    if (t1 == 0) piece.p3 = p0;
    if (t1 == 1) piece.p3 = p3;
    return piece;
}

namespace {

// The unit direction from `from` to the first of `points` that stands clear of it: points
// within rounding noise of the size of the curve give no direction.
Point directionAway(Point from, std::initializer_list<Point> points, double size) {
    for (const Point& p : points) {
        // The threshold scales with the curve, so the same rule serves tiny and huge coordinates
        // alike.
        if (length(p - from) <= 1e-9 * size) continue;
        const Point d = unit(p - from);
        if (d.x != 0 || d.y != 0) return d;
    }
    // When every point lies within the noise, any nonzero direction is still better than none, so
    // very small curves keep a tangent.
    for (const Point& p : points) {
        const Point d = unit(p - from);
        if (d.x != 0 || d.y != 0) return d;
    }
    return {};
}

// The largest of these control-point distances serves as the curve's scale for noise.
double size(const CubicBezier& c) {
    return std::max({length(c.p1 - c.p0), length(c.p2 - c.p0), length(c.p3 - c.p0),
                     length(c.p3 - c.p1), length(c.p3 - c.p2)});
}

}  // namespace

Point CubicBezier::startTangent() const {
    return directionAway(p0, {p1, p2, p3}, size(*this));
}

Point CubicBezier::endTangent() const {
    // Negated so the tangent points along the direction of travel at the end.
    return -directionAway(p3, {p2, p1, p0}, size(*this));
}

double CubicBezier::flatness() const {
    const Point chord = p3 - p0;
    const double l = length(chord);
    // A chord of zero length, or of NaN length, falls back to distances from p0.
    if (!(l > 0)) return std::max(length(p1 - p0), length(p2 - p0));
    return std::max(std::abs(cross(p1 - p0, chord)), std::abs(cross(p2 - p0, chord))) / l;
}

ArcLength::ArcLength(const CubicBezier& curve) : curve_(curve) {
    // cumulative_[0] stays 0 from its initialiser. Entry i holds the length up to t = i / 16.
    for (int i = 0; i < intervals; ++i)
        cumulative_[i + 1] =
            cumulative_[i] + lengthIn(double(i) / intervals, double(i + 1) / intervals);
}

double ArcLength::lengthIn(double t0, double t1) const {
    // Five-point Gauss-Legendre quadrature of the speed.
    static constexpr std::array<double, 5> nodes{0, -0.5384693101056831, 0.5384693101056831,
                                                 -0.9061798459386640, 0.9061798459386640};
    static constexpr std::array<double, 5> weights{0.5688888888888889, 0.4786286704993665,
                                                   0.4786286704993665, 0.2369268850561891,
                                                   0.2369268850561891};
    // Maps the nodes from [-1, 1] onto [t0, t1]. The weights sum to 2, so multiplying by half
    // gives the interval length when the speed is constant.
    const double half = (t1 - t0) / 2, middle = (t0 + t1) / 2;
    double sum = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        sum += weights[i] * length(curve_.derivative(middle + half * nodes[i]));
    return sum * half;
}

double ArcLength::parameterAt(double s) const {
    // Zero, negative and NaN lengths give t = 0.
    if (!(s > 0)) return 0;
    if (s >= total()) return 1;
    const auto upper = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
    // upper_bound finds the first entry greater than s, and the entry before it starts the
    // interval. The clamp covers s landing exactly on a table entry at the top.
    const int i = std::clamp(int(upper - cumulative_.begin()) - 1, 0, intervals - 1);
    double low = double(i) / intervals, high = double(i + 1) / intervals;
    const double rest = s - cumulative_[i];
    const double start = low;
    // Newton steps on the length within the interval, kept inside a shrinking bracket.
    double t = low + (high - low) * (rest / std::max(cumulative_[i + 1] - cumulative_[i], 1e-300));
    for (int step = 0; step < 30; ++step) {
        // Integrating only from the interval start keeps each step's quadrature short.
        const double error = lengthIn(start, t) - rest;
        if (error > 0)
            high = t;
        else
            low = t;
        if (std::abs(error) <= 1e-12 * std::max(1.0, total())) break;
        const double speed = length(curve_.derivative(t));
        // The length grows with t at the rate of the speed, which makes this a Newton step.
        // Bisection takes over when the speed is zero or the step leaves the bracket.
        double next = speed > 0 ? t - error / speed : (low + high) / 2;
        if (!(next > low && next < high)) next = (low + high) / 2;
        t = next;
    }
    return std::clamp(t, 0.0, 1.0);
}

}  // namespace quillmark::core
