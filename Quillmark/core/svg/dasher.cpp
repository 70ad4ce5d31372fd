/*
 * Cuts a subpath of stroke segments into dashes following a dash pattern whose even entries are
 * dashes and odd entries gaps. The constructor sums the pattern into a period and turns the offset
 * into a starting entry and the length left in it. Each call to cut starts again from that state.
 * It walks the segments by arc length, cutting a segment piece at each pattern boundary and
 * collecting pieces into the open dash, and stops once `limit` dashes are made.
 */
#include "Quillmark/core/svg/dasher.hpp"

#include <cmath>
#include <optional>

namespace quillmark::core {

double segmentLength(const StrokeSegment& segment) {
    if (segment.isLine) return length(segment.end() - segment.start());
    return ArcLength(segment.curve).total();
}

Dasher::Dasher(std::span<const double> pattern, double offset)
    : pattern_(pattern.begin(), pattern.end()) {
    for (const double d : pattern_) period_ += d;
    // Where the pattern stands at the start of a subpath: a negative offset wraps around.
    double phase = std::fmod(offset, period_);
    // A non-finite offset, or a NaN from the period, starts the pattern at its beginning.
    if (!std::isfinite(phase)) phase = 0;
    if (phase < 0) phase += period_;
    if (phase >= period_) phase = 0;
    for (std::size_t step = 0; step < pattern_.size(); ++step) {
        // The loop runs at most once per entry and stops inside the entry that holds the phase.
        if (phase == 0 || phase < pattern_[startIndex_]) break;
        phase -= pattern_[startIndex_];
        startIndex_ = (startIndex_ + 1) % pattern_.size();
    }
    startRemaining_ = pattern_[startIndex_] - phase;
}

double Dasher::dashCountBound(double subpathLength) const {
    // Dashes per period times periods, with 2 more for partial periods at the ends. For example,
    // length 20, period 6 and two entries give about 5.33.
    return (subpathLength / period_ + 2) * double(pattern_.size() / 2);
}

std::vector<Dash> Dasher::cut(std::span<const StrokeSegment> segments, std::size_t limit) const {
    std::vector<Dash> dashes;
    std::size_t index = startIndex_;
    double remaining = startRemaining_;
    std::optional<Dash> current;
    const auto on = [&] { return index % 2 == 0; };
    const auto direction = [](const StrokeSegment& s, double t) {
        const Point d = unit(s.curve.derivative(t));
        // Where the derivative vanishes, the end tangent nearer to t is used instead.
        return d.x != 0 || d.y != 0 ? d : (t < 0.5 ? s.startTangent() : s.endTangent());
    };
    // Needs at least one segment. A subpath that starts inside a dash opens that dash at the first
    // segment's start.
    if (on()) current = Dash{{}, segments.front().start(), segments.front().startTangent()};
    for (const StrokeSegment& segment : segments) {
        std::optional<ArcLength> arc;
        if (!segment.isLine) arc.emplace(segment.curve);
        const double total = arc ? arc->total() : length(segment.end() - segment.start());
        const auto parameterAt = [&](double s) {
            if (arc) return arc->parameterAt(s);
            return total > 0 ? std::min(1.0, s / total) : 1.0;
        };
        double position = 0, t = 0;
        while (dashes.size() < limit) {
            // Advances by the rest of the current entry or the rest of the segment, whichever is
            // shorter.
            const double step = std::min(remaining, total - position);
            // Snaps to 1 at the segment's end, so rounding in parameterAt cannot leave the end
            // short.
            const double nextT = position + step >= total ? 1.0 : parameterAt(position + step);
            // A sliver left by rounding at a segment's end has no direction worth joining.
            if (current && nextT > t && step > 1e-9 * total)
                current->segments.push_back(segment.part(t, nextT));
            position += step;
            t = nextT;
            remaining -= step;
            // The entry goes on into the next segment.
            if (remaining > 0) break;
            // This dash or gap ends here: the next entry of the pattern begins.
            if (current) {
                dashes.push_back(std::move(*current));
                current.reset();
            }
            index = (index + 1) % pattern_.size();
            // A zero-length dash entry closes on the next pass with no segments, leaving only its
            // point and direction.
            remaining = pattern_[index];
            if (on()) current = Dash{{}, segment.curve.at(t), direction(segment, t)};
        }
        if (dashes.size() >= limit) return dashes;
    }
    // A dash still open at the end of the subpath closes there.
    if (current) dashes.push_back(std::move(*current));
    return dashes;
}

}  // namespace quillmark::core
