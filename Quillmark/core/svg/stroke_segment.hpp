#pragma once

// One drawn segment of a subpath as the stroke outliner walks it: a straight line or a cubic.

#include "Quillmark/core/svg/cubic_bezier.hpp"

namespace quillmark::core {

struct StrokeSegment {
    // A line keeps its ends in p0 and p3 and its controls at the thirds.
    CubicBezier curve;
    bool isLine = false;

    Point start() const { return curve.p0; }
    Point end() const { return curve.p3; }
    Point startTangent() const { return curve.startTangent(); }
    Point endTangent() const { return curve.endTangent(); }
    // The piece between parameters t0 < t1.
    StrokeSegment part(double t0, double t1) const {
        if (isLine) return {CubicBezier::line(curve.at(t0), curve.at(t1)), true};
        return {curve.part(t0, t1), false};
    }
};

}  // namespace quillmark::core
