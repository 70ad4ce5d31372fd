// Turns cubic outlines into TrueType quadratic contours within a given maximum error, reversing
// each contour's direction (cubic outer contours run counter-clockwise, TrueType ones clockwise).
#pragma once

#include <cstddef>
#include <vector>

#include "inkpress/outline/outline.hpp"

namespace inkpress::truetype {

// One point of a quadratic contour, not yet rounded to the grid.
struct QuadPoint {
    double x = 0;
    double y = 0;
    bool onCurve = true;
};

// A closed quadratic contour; two off-curve points in a row imply the on-curve point halfway.
using QuadContour = std::vector<QuadPoint>;

// The quadratic spline for one cubic from p0 to p3: the points after p0 up to and including p3
// (off-curve points, explicit on-curve joins, p3 on-curve). Every point of the spline lies within
// maxError of the cubic at the same parameter. Throws GlyphBuildError on a non-finite coordinate
// or one beyond a million units.
std::vector<QuadPoint> cubicToQuadratic(Point p0, Point p1, Point p2, Point p3,
                                        double maxError = 1.0);

// Every contour of the outline converted and reversed; each contour starts at its original start
// point and omits the closing point. Throws GlyphBuildError as cubicToQuadratic does.
std::vector<QuadContour> convertOutline(const Outline& outline, double maxError = 1.0);

// convertOutline's contours one after another at the end of points, and the index just past each
// one at the end of ends: the same points without a vector for each contour.
void appendConvertedOutline(const Outline& outline, double maxError, std::vector<QuadPoint>& points,
                            std::vector<std::size_t>& ends);

}  // namespace inkpress::truetype
