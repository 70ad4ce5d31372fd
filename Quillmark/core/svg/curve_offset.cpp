#include "Quillmark/core/svg/curve_offset.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillmark::core {

namespace {

constexpr int maxDepth = 10;

// The unit left normal at t, from the derivative or, where it vanishes, the nearby chord.
Point normalAt(const CubicBezier& c, double t) {
    Point d = unit(c.derivative(t));
    if (d.x == 0 && d.y == 0) {
        d = unit(c.at(std::min(1.0, t + 1e-6)) - c.at(std::max(0.0, t - 1e-6)));
        if (d.x == 0 && d.y == 0) d = c.startTangent();
    }
    return perpendicular(d);
}

// The distance from p to the nearest point of c, starting Newton's search at parameter t.
double distanceToCurve(const CubicBezier& c, Point p, double t) {
    for (int step = 0; step < 6; ++step) {
        const Point offset = c.at(t) - p;
        const Point d = c.derivative(t);
        const double f = dot(offset, d);
        const double slope = dot(d, d) + dot(offset, c.secondDerivative(t));
        if (!(slope > 0)) break;
        const double next = std::clamp(t - f / slope, 0.0, 1.0);
        if (std::abs(next - t) < 1e-9) {
            t = next;
            break;
        }
        t = next;
    }
    return std::min({length(c.at(t) - p), length(c.p0 - p), length(c.p3 - p)});
}

// One cubic with the offset's ends and end directions, its two handle lengths fitted to the
// offset's points at the same parameters by least squares.
CubicBezier fitOffset(const CubicBezier& c, double distance) {
    const Point t0 = c.startTangent(), t3 = c.endTangent();
    const Point q0 = c.p0 + perpendicular(t0) * distance;
    const Point q3 = c.p3 + perpendicular(t3) * distance;
    double uu = 0, uv = 0, vv = 0, ur = 0, vr = 0;
    for (int i = 1; i <= 5; ++i) {
        const double t = i / 6.0, s = 1 - t;
        const Point target = c.at(t) + normalAt(c, t) * distance;
        const Point base = q0 * (s * s * s + 3 * s * s * t) + q3 * (3 * s * t * t + t * t * t);
        const Point u = t0 * (3 * s * s * t), v = t3 * (-3 * s * t * t);
        const Point r = target - base;
        uu += dot(u, u);
        uv += dot(u, v);
        vv += dot(v, v);
        ur += dot(u, r);
        vr += dot(v, r);
    }
    const double chord = length(q3 - q0);
    double a = chord / 3, b = chord / 3;
    const double determinant = uu * vv - uv * uv;
    if (std::abs(determinant) > 1e-12 * uu * vv && determinant != 0) {
        a = (ur * vv - vr * uv) / determinant;
        b = (vr * uu - ur * uv) / determinant;
    }
    // Handles that point backwards or far past the piece would make loops: keep them in range.
    const double reach = 2 * std::max(chord, length(c.p3 - c.p0) + std::abs(distance));
    a = std::isfinite(a) ? std::clamp(a, 0.0, reach) : chord / 3;
    b = std::isfinite(b) ? std::clamp(b, 0.0, reach) : chord / 3;
    return {q0, q0 + t0 * a, q3 - t3 * b, q3};
}

// The largest distance found between the fit and the offset, or the first one past the tolerance.
double offsetError(const CubicBezier& c, const CubicBezier& fit, double distance,
                   double tolerance) {
    double error = 0;
    for (int i = 1; i <= 7; ++i) {
        const double t = i / 8.0;
        error = std::max(error, std::abs(distanceToCurve(c, fit.at(t), t) - std::abs(distance)));
        // The true offset point must lie near the fit too, so a fit that skips a stretch fails.
        const Point target = c.at(t) + normalAt(c, t) * distance;
        error = std::max(error, distanceToCurve(fit, target, t));
        if (error > tolerance) break;
    }
    return error;
}

void appendOffset(const CubicBezier& c, double distance, double tolerance, int depth,
                  std::vector<CubicBezier>& out) {
    const CubicBezier fit = fitOffset(c, distance);
    if (depth >= maxDepth || offsetError(c, fit, distance, tolerance) <= tolerance) {
        out.push_back(fit);
        return;
    }
    appendOffset(c.part(0, 0.5), distance, tolerance, depth + 1, out);
    appendOffset(c.part(0.5, 1), distance, tolerance, depth + 1, out);
}

}  // namespace

void appendOffsetCurve(const CubicBezier& piece, double distance, double tolerance,
                       std::vector<CubicBezier>& out) {
    const std::size_t first = out.size();
    appendOffset(piece, distance, tolerance, 0, out);
    // Neighbouring fits share their end points exactly, so the contour stays closed.
    for (std::size_t i = first + 1; i < out.size(); ++i) out[i].p0 = out[i - 1].p3;
}

}  // namespace quillmark::core
