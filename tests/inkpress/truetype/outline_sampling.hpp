// Test helper: polygon outlines; outlines as parametric pieces (lines, quadratics, cubics), and the
// two-way largest distance between two outlines, measured from dense samples of one to the exact
// curve of the other.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "inkpress/outline/outline.hpp"
#include "inkpress/truetype/quadratic_converter.hpp"

namespace inkpress::testing {

// A closed contour of straight lines through the corners.
inline Contour polygon(std::vector<Point> corners) {
    Contour c{corners.front(), {}};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        c.segments.push_back({Segment::Kind::Line, {}, {}, corners[i]});
    }
    return c;
}

struct Piece {
    int degree = 1;  // 1 line, 2 quadratic, 3 cubic
    Point p[4];

    Point at(double t) const {
        double u = 1 - t;
        Point r;
        if (degree == 1) {
            r = {u * p[0].x + t * p[1].x, u * p[0].y + t * p[1].y};
        } else if (degree == 2) {
            r = {u * u * p[0].x + 2 * u * t * p[1].x + t * t * p[2].x,
                 u * u * p[0].y + 2 * u * t * p[1].y + t * t * p[2].y};
        } else {
            r = {u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x +
                     t * t * t * p[3].x,
                 u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y +
                     t * t * t * p[3].y};
        }
        return r;
    }
};

// A closed cubic contour, closing line included.
inline void addPieces(const Contour& c, std::vector<Piece>& out) {
    Point current = c.start;
    for (const Segment& s : c.segments) {
        if (s.kind == Segment::Kind::Line) {
            out.push_back({1, {current, s.end}});
        } else {
            out.push_back({3, {current, s.control1, s.control2, s.end}});
        }
        current = s.end;
    }
    out.push_back({1, {current, c.start}});
}

inline std::vector<Piece> piecesOf(const Outline& outline) {
    std::vector<Piece> out;
    for (const Contour& c : outline) addPieces(c, out);
    return out;
}

// A closed quadratic contour; two off-curve points in a row imply the on-curve point halfway.
inline void addPieces(const truetype::QuadContour& contour, std::vector<Piece>& out) {
    if (contour.empty()) return;
    std::vector<truetype::QuadPoint> p(contour.begin(), contour.end());
    auto on = std::find_if(p.begin(), p.end(), [](const auto& q) { return q.onCurve; });
    if (on == p.end()) {
        p.insert(p.begin() + 1, {(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2, true});
        on = p.begin() + 1;
    }
    std::rotate(p.begin(), on, p.end());
    p.push_back(p.front());
    Point start{p[0].x, p[0].y};
    for (std::size_t i = 1; i < p.size();) {
        if (p[i].onCurve) {
            out.push_back({1, {start, {p[i].x, p[i].y}}});
            start = {p[i].x, p[i].y};
            ++i;
            continue;
        }
        bool nextOn = p[i + 1].onCurve;
        Point end = nextOn ? Point{p[i + 1].x, p[i + 1].y}
                           : Point{(p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2};
        out.push_back({2, {start, {p[i].x, p[i].y}, end}});
        start = end;
        i += nextOn ? 2 : 1;
    }
}

inline std::vector<Piece> piecesOf(const std::vector<truetype::QuadContour>& contours) {
    std::vector<Piece> out;
    for (const auto& c : contours) addPieces(c, out);
    return out;
}

inline double dist(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance from a point to the pieces: coarse samples, then a golden-section refinement around
// every local minimum of each piece's samples.
inline double distanceTo(Point q, const std::vector<Piece>& pieces) {
    constexpr int kCoarse = 64;
    double result = INFINITY;
    double d[kCoarse + 1];
    for (const Piece& piece : pieces) {
        for (int k = 0; k <= kCoarse; ++k) d[k] = dist(q, piece.at(double(k) / kCoarse));
        for (int k = 0; k <= kCoarse; ++k) {
            result = std::min(result, d[k]);
            if ((k > 0 && d[k] > d[k - 1]) || (k < kCoarse && d[k] > d[k + 1])) continue;
            double lo = std::max(0.0, (k - 1.0) / kCoarse);
            double hi = std::min(1.0, (k + 1.0) / kCoarse);
            const double g = (std::sqrt(5.0) - 1) / 2;
            for (int it = 0; it < 50; ++it) {
                double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
                if (dist(q, piece.at(a)) < dist(q, piece.at(b))) {
                    hi = b;
                } else {
                    lo = a;
                }
            }
            result = std::min(result, dist(q, piece.at((lo + hi) / 2)));
        }
    }
    return result;
}

inline double oneWayDistance(const std::vector<Piece>& from, const std::vector<Piece>& to,
                             int samplesPerPiece = 100) {
    double worst = 0;
    for (const Piece& piece : from) {
        for (int i = 0; i < samplesPerPiece; ++i) {
            worst = std::max(worst, distanceTo(piece.at(double(i) / samplesPerPiece), to));
        }
    }
    return worst;
}

// The largest distance from a point of either outline to the other outline.
inline double twoWayDistance(const std::vector<Piece>& a, const std::vector<Piece>& b) {
    return std::max(oneWayDistance(a, b), oneWayDistance(b, a));
}

// Twice the signed area enclosed by the pieces (positive when counter-clockwise, y up).
inline double signedArea(const std::vector<Piece>& pieces) {
    double area = 0;
    for (const Piece& piece : pieces) {
        for (int i = 0; i < 200; ++i) {
            Point a = piece.at(i / 200.0), b = piece.at((i + 1) / 200.0);
            area += a.x * b.y - b.x * a.y;
        }
    }
    return area / 2;
}

}  // namespace inkpress::testing
