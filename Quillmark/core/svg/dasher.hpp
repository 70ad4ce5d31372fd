#pragma once

// Cuts the segments of a subpath into the dashes of a dash pattern, by arc length.

#include <cstddef>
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
};

class Dasher {
  public:
    // `pattern` holds dash and gap lengths (even count, none negative, not all zero).
    Dasher(std::span<const double> pattern, double offset);

    // How many dashes the pattern cuts a subpath of this length into, at most.
    double dashCountBound(double subpathLength) const;

    // The dashes of one subpath; the pattern starts again at its first point, and a closed
    // subpath is cut as the open run of its segments, so its first and last dash stay apart.
    // Stops after `limit` dashes.
    std::vector<Dash> cut(std::span<const StrokeSegment> segments, std::size_t limit) const;

  private:
    std::vector<double> pattern_;
    double period_ = 0;
    std::size_t startIndex_ = 0;
    double startRemaining_ = 0;
};

// The arc length of a segment.
double segmentLength(const StrokeSegment& segment);

}  // namespace quillmark::core
