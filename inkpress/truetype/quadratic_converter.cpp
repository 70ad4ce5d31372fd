#include "inkpress/truetype/quadratic_converter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "inkpress/truetype/glyph_build_error.hpp"

namespace inkpress::truetype {
namespace {

struct Vec {
    double x = 0;
    double y = 0;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s};
}
Vec lerp(Vec a, Vec b, double t) {
    return a + (b - a) * t;
}
double length(Vec a) {
    return std::hypot(a.x, a.y);
}
// The length of a for comparing with limit: on the same side of limit as length(a). A plain
// square root decides all but near ties, whose errors are far below its margin; hypot decides
// those, and the cases where squaring could underflow or the result is not a number.
double lengthAgainst(Vec a, double limit) {
    const double square = a.x * a.x + a.y * a.y;
    if (square >= 1e-280) {
        const double root = std::sqrt(square);
        if (root < limit * (1 - 1e-9) || root > limit * (1 + 1e-9)) return root;
    }
    return length(a);
}
// A distance limit with the squared lengths that are surely inside and surely beyond it, so that
// most comparisons need no square root; the rest compare lengthAgainst as before.
class Reach {
  public:
    explicit Reach(double limit) : limit_(limit) {
        const double low = limit * (1 - 1e-9), high = limit * (1 + 1e-9);
        if (low >= 1e-135 && high <= 1e150) {  // squares neither underflow nor overflow
            sureInside_ = low * low * (1 - 1e-12);
            sureBeyond_ = high * high * (1 + 1e-12);
        }
    }
    double limit() const { return limit_; }
    // lengthAgainst(a, limit) <= limit
    bool reaches(Vec a) const {
        const double square = a.x * a.x + a.y * a.y;
        if (square < sureInside_) return true;
        if (square > sureBeyond_) return false;
        return lengthAgainst(a, limit_) <= limit_;
    }
    // lengthAgainst(a, limit) > limit
    bool exceeds(Vec a) const {
        const double square = a.x * a.x + a.y * a.y;
        if (square < sureInside_) return false;
        if (square > sureBeyond_) return true;
        return lengthAgainst(a, limit_) > limit_;
    }

  private:
    double limit_;
    double sureInside_ = -1;
    double sureBeyond_ = std::numeric_limits<double>::infinity();
};

double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}

// Whether the cross product of a and b is below 1e-12 of the product of their lengths (by hypot):
// plain square roots decide all but near ties, which hypot decides as before.
bool nearlyParallel(double crossProduct, Vec a, Vec b) {
    const double magnitude = std::abs(crossProduct);
    const double squareA = a.x * a.x + a.y * a.y, squareB = b.x * b.x + b.y * b.y;
    if (squareA >= 1e-280 && squareB >= 1e-280) {
        const double limit = 1e-12 * (std::sqrt(squareA) * std::sqrt(squareB) + 1e-300);
        if (magnitude < limit * (1 - 1e-9)) return true;
        if (magnitude > limit * (1 + 1e-9)) return false;
    }
    return magnitude < 1e-12 * (length(a) * length(b) + 1e-300);
}

Vec toVec(Point p) {
    return {p.x, p.y};
}

struct Cubic {
    Vec p0, p1, p2, p3;
};

// The part of the cubic between parameters t0 and t1.
Cubic subCubic(const Cubic& c, double t0, double t1) {
    auto at = [&](double t) {
        Vec a = lerp(c.p0, c.p1, t), b = lerp(c.p1, c.p2, t), d = lerp(c.p2, c.p3, t);
        Vec e = lerp(a, b, t), f = lerp(b, d, t);
        return lerp(e, f, t);
    };
    // Derivative at t, scaled to the piece's parameter range.
    auto derivative = [&](double t) {
        Vec a = lerp(c.p1 - c.p0, c.p2 - c.p1, t), b = lerp(c.p2 - c.p1, c.p3 - c.p2, t);
        return lerp(a, b, t) * 3.0;
    };
    double h = t1 - t0;
    Vec s = at(t0), e = at(t1);
    return {s, s + derivative(t0) * (h / 3.0), e - derivative(t1) * (h / 3.0), e};
}

// differenceWithin for a curve whose end vectors are already known to be within tolerance.
bool innerWithin(Vec d0, Vec d1, Vec d2, Vec d3, const Reach& tolerance, int depth) {
    if (tolerance.reaches(d1) && tolerance.reaches(d2)) return true;  // convex hull inside
    Vec a = (d0 + d1) * 0.5, b = (d1 + d2) * 0.5, c = (d2 + d3) * 0.5;
    Vec e = (a + b) * 0.5, f = (b + c) * 0.5, mid = (e + f) * 0.5;
    if (tolerance.exceeds(mid) || depth >= 16) return false;
    return innerWithin(d0, a, e, mid, tolerance, depth + 1) &&
           innerWithin(mid, f, c, d3, tolerance, depth + 1);
}

// Whether the cubic difference curve with these control vectors stays within tolerance of zero.
bool differenceWithin(Vec d0, Vec d1, Vec d2, Vec d3, const Reach& tolerance) {
    if (tolerance.exceeds(d0) || tolerance.exceeds(d3)) return false;
    return innerWithin(d0, d1, d2, d3, tolerance, 0);
}

// Whether the quadratic (q0, q1, q2) follows the cubic within tolerance at every parameter.
bool quadraticWithin(const Cubic& c, Vec q0, Vec q1, Vec q2, const Reach& tolerance) {
    Vec e1 = q0 + (q1 - q0) * (2.0 / 3.0);
    Vec e2 = q2 + (q1 - q2) * (2.0 / 3.0);
    return differenceWithin(c.p0 - q0, c.p1 - e1, c.p2 - e2, c.p3 - q2, tolerance);
}

// Whether p lies within limit of the chord from a to b.
bool nearChord(Vec p, Vec a, Vec b, const Reach& limit) {
    Vec d = b - a;
    double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0, 1.0) : 0;
    return limit.reaches(p - (a + d * t));
}

// The quadratic whose control point is where the end tangents meet: it keeps both tangents, so
// pieces joined this way stay smooth. None when the tangents are parallel or the error too large.
bool tangentQuadratic(const Cubic& c, const Reach& tolerance, Vec& control) {
    Vec t0 = c.p1 - c.p0, t1 = c.p3 - c.p2;
    double denominator = cross(t0, t1);
    if (nearlyParallel(denominator, t0, t1)) return false;
    double s = cross(c.p3 - c.p0, t1) / denominator;
    control = c.p0 + t0 * s;
    return quadraticWithin(c, c.p0, control, c.p3, tolerance);
}

// The control point that matches the cubic's midpoint; its largest error has a closed form.
Vec midpointControl(const Cubic& c) {
    return (c.p1 * 3.0 + c.p2 * 3.0 - c.p0 - c.p3) * 0.25;
}

// Rejects numbers no TrueType glyph can hold before they reach the arithmetic below; points
// this far out put the curve itself beyond the 16-bit grid.
void checkCoordinate(Point p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        throw GlyphBuildError("outline coordinate is not a finite number");
    }
    if (std::abs(p.x) > 1e6 || std::abs(p.y) > 1e6) {
        throw GlyphBuildError(
            "outline coordinate is far outside the 16-bit range of TrueType outlines");
    }
}

// The number of equal pieces whose midpoint quadratics are sure to be within maxError. Splitting
// into n pieces divides the error bound by n^3: max |cubic - quadratic| = |p3 - 3 p2 + 3 p1 - p0|
// * sqrt(3) / 36 for one piece.
int uniformPieceCount(const Cubic& c, double maxError) {
    Vec third = c.p3 - c.p2 * 3.0 + c.p1 * 3.0 - c.p0;
    double bound = length(third) * std::sqrt(3.0) / 36.0;
    // The smallest count that passes the check below; the cube root only saves a long count-up.
    int count = bound / maxError > 512
                    ? std::max(1, int(std::ceil(std::cbrt(bound / maxError) - 1e-9)))
                    : 1;
    while (bound / (double(count) * count * count) > maxError) ++count;
    return count;
}

// cubicToQuadratic's points appended to out.
void appendQuadratic(Point p0, Point p1, Point p2, Point p3, double maxError,
                     std::vector<QuadPoint>& out) {
    if (!(maxError > 0)) throw std::invalid_argument("the maximum error must be positive");
    for (Point p : {p0, p1, p2, p3}) checkCoordinate(p);
    Cubic c{toVec(p0), toVec(p1), toVec(p2), toVec(p3)};

    // Control points this close to the chord keep the whole curve within reach of it, and the
    // curve runs from end to end, so the chord itself is within the error both ways.
    const Reach reach(maxError);
    if (nearChord(c.p1, c.p0, c.p3, reach) && nearChord(c.p2, c.p0, c.p3, reach)) {
        out.push_back({c.p3.x, c.p3.y, true});
        return;
    }
    // The fewest equal pieces for which every piece has a quadratic within the error: the
    // tangent quadratic when it qualifies, else the midpoint one. With uniformPieces pieces the
    // midpoint quadratic always qualifies, so the search ends there.
    // Each piece's control and join go straight to out; a round that fails takes them back.
    const std::size_t start = out.size();
    // Worked out only when a round needs it: most curves take one tangent quadratic.
    int uniformPieces = 0;
    const auto pieces = [&] {
        if (uniformPieces == 0) uniformPieces = uniformPieceCount(c, maxError);
        return uniformPieces;
    };
    for (int n = 1; n == 1 || n <= pieces(); ++n) {
        out.resize(start);
        bool complete = true;
        for (int i = 0; i < n; ++i) {
            Cubic piece = n == 1 ? c : subCubic(c, double(i) / n, double(i + 1) / n);
            const Vec join = i == n - 1 ? c.p3 : piece.p3;
            Vec control;
            if (!tangentQuadratic(piece, reach, control)) {
                control = midpointControl(piece);
                if (n < pieces() && !quadraticWithin(piece, piece.p0, control, piece.p3, reach)) {
                    complete = false;
                    break;
                }
            }
            // Joins lie on the cubic; the glyph builder leaves out those that land exactly
            // halfway between their neighbours on the grid.
            out.push_back({control.x, control.y, false});
            out.push_back({join.x, join.y, true});
        }
        if (complete) return;
    }
    // not reached: the last round always succeeds
}

}  // namespace

std::vector<QuadPoint> cubicToQuadratic(Point p0, Point p1, Point p2, Point p3, double maxError) {
    std::vector<QuadPoint> out;
    appendQuadratic(p0, p1, p2, p3, maxError, out);
    return out;
}

void appendConvertedOutline(const Outline& outline, double maxError, std::vector<QuadPoint>& points,
                            std::vector<std::size_t>& ends) {
    for (const Contour& contour : outline) {
        checkCoordinate(contour.start);
        for (const Segment& s : contour.segments) {
            checkCoordinate(s.end);
        }
        // Walk the contour backwards from its start: the closing line first (when the last
        // segment does not end at the start), then each segment reversed.
        points.push_back({contour.start.x, contour.start.y, true});
        Point current = contour.start;
        const auto& segs = contour.segments;
        if (segs.empty()) {
            ends.push_back(points.size());
            continue;
        }
        Point last = segs.back().end;
        if (last.x != contour.start.x || last.y != contour.start.y) {
            points.push_back({last.x, last.y, true});
            current = last;
        }
        for (std::size_t k = segs.size(); k-- > 0;) {
            Point target = k == 0 ? contour.start : segs[k - 1].end;
            if (segs[k].kind == Segment::Kind::Line) {
                points.push_back({target.x, target.y, true});
            } else {
                appendQuadratic(current, segs[k].control2, segs[k].control1, target, maxError,
                                points);
            }
            current = target;
        }
        points.pop_back();  // back at the start, which is the contour's first point
        ends.push_back(points.size());
    }
}

std::vector<QuadContour> convertOutline(const Outline& outline, double maxError) {
    std::vector<QuadPoint> points;
    std::vector<std::size_t> ends;
    appendConvertedOutline(outline, maxError, points, ends);
    std::vector<QuadContour> result;
    result.reserve(ends.size());
    std::size_t begin = 0;
    for (std::size_t end : ends) {
        result.emplace_back(points.begin() + std::ptrdiff_t(begin),
                            points.begin() + std::ptrdiff_t(end));
        begin = end;
    }
    return result;
}

}  // namespace inkpress::truetype
