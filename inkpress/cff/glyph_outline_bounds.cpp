/*
 * Computes a glyph outline's integer bounding box from every contour start and segment end. For a
 * cubic segment it also adds the interior extrema of each coordinate, found by solving the
 * derivative's quadratic. The exact range is then widened to whole units, with floor on the
 * minimum and ceil on the maximum.
 */
#include "inkpress/cff/glyph_outline_bounds.hpp"

#include <algorithm>
#include <cmath>

namespace inkpress {
namespace {

struct Range {
    // The zero defaults are never relied on: outlineBounds seeds both ranges from the first start
    // point, so a box lying away from the origin is not stretched to include 0.
    double lo = 0, hi = 0;
    void add(double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

// Adds the extrema of one coordinate of a cubic curve with control values p0..p3.
void addCubicExtrema(double p0, double p1, double p2, double p3, Range& r) {
    // These are the derivative's coefficients divided by 3, so B'(t)/3 = a t^2 + b t + c.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    const auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    const auto tryRoot = [&](double t) {
        // Only roots strictly inside the curve count, since the endpoints are added by the caller.
        if (t > 0 && t < 1) r.add(at(t));
    };
    // A near-zero a leaves a linear derivative with the single root -c/b; if b is near zero too,
    // there is no interior extremum.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12) tryRoot(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const double s = std::sqrt(disc);
    tryRoot((-b + s) / (2 * a));
    tryRoot((-b - s) / (2 * a));
}

}  // namespace

bool outlineBounds(const Outline& outline, GlyphBox& box) {
    if (outline.empty()) return false;
    Range x{outline[0].start.x, outline[0].start.x}, y{outline[0].start.y, outline[0].start.y};
    for (const Contour& contour : outline) {
        Point p = contour.start;
        x.add(p.x);
        y.add(p.y);
        for (const Segment& s : contour.segments) {
            if (s.kind == Segment::Kind::Cubic) {
                addCubicExtrema(p.x, s.control1.x, s.control2.x, s.end.x, x);
                addCubicExtrema(p.y, s.control1.y, s.control2.y, s.end.y, y);
            }
            x.add(s.end.x);
            y.add(s.end.y);
            p = s.end;
        }
    }
    constexpr double kSlack = 1e-9;  // keeps an extremum computed as 100.0000000001 at 100
    box = {static_cast<int>(std::floor(x.lo + kSlack)), static_cast<int>(std::floor(y.lo + kSlack)),
           static_cast<int>(std::ceil(x.hi - kSlack)), static_cast<int>(std::ceil(y.hi - kSlack))};
    return true;
}

}  // namespace inkpress
