#pragma once

// Cuts the segments of a subpath into the dashes of a dash pattern, by arc length.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "Quillmark/core/svg/stroke_segment.hpp"

namespace quillmark::core {

struct Dash {
    // The dash's consecutive pieces; empty for a dash of zero length, which stands at `point`
    // facing `direction` (it still gets caps).
    std::vector<StrokeSegment> segments;
    Point point;
    Point direction;
    // For a dash that begins exactly on a corner, the direction the path comes into it from:
    // the dash is joined there and its start cap faces back that way.
    std::optional<Point> before;
    // A dash that runs all the way round a closed subpath, drawn as the closed subpath.
    bool closed = false;
};

class Dasher {
  public:
    // `pattern` holds dash and gap lengths (even count, none negative, not all zero).
    Dasher(std::span<const double> pattern, double offset);

    // How many dashes the pattern cuts a subpath of this length into, at most.
    double dashCountBound(double subpathLength) const;

    // The dashes of one subpath; the pattern starts again at its first point. On a closed
    // subpath a dash that reaches its end runs on into a first dash that starts at its start.
    // Stops after `limit` dashes.
    std::vector<Dash> cut(std::span<const StrokeSegment> segments, bool closed,
                          std::size_t limit) const;

  private:
    std::vector<double> pattern_;
    double period_ = 0;
    std::size_t startIndex_ = 0;
    double startRemaining_ = 0;
};

// The arc length of a segment.
double segmentLength(const StrokeSegment& segment);

}  // namespace quillmark::core
