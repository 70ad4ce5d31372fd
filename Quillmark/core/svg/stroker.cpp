#include "Quillmark/core/svg/stroker.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "Quillmark/core/svg/cubic_bezier.hpp"
#include "Quillmark/core/svg/curve_offset.hpp"
#include "Quillmark/core/svg/dasher.hpp"
#include "Quillmark/core/svg/stroke_segment.hpp"

namespace quillmark::core {

namespace {

// A dash pattern that would cut a path into more dashes than this draws the path solid instead,
// so a pattern of tiny dashes over a long path cannot hang the import.
constexpr std::size_t maxDashes = 100000;

constexpr double pi = std::numbers::pi;

// An open or closed run of lines and cubics as it is built.
class Contour {
  public:
    explicit Contour(Point start) : start_(start), current_(start) {}

    Point start() const { return start_; }
    Point current() const { return current_; }
    void lineTo(Point p) {
        if (p == current_) return;
        edges_.push_back({true, {}, {}, p});
        current_ = p;
    }
    void curveTo(const CubicBezier& c) {
        edges_.push_back({false, c.p1, c.p2, c.p3});
        current_ = c.p3;
    }
    // Continues with another run, joined by a line when it starts elsewhere.
    void append(const Contour& other) {
        if (other.start_ != current_) lineTo(other.start_);
        edges_.insert(edges_.end(), other.edges_.begin(), other.edges_.end());
        current_ = other.current_;
    }
    // Continues with another run walked backwards, from its end to its start.
    void appendReversed(const Contour& other) {
        if (other.current_ != current_) lineTo(other.current_);
        for (std::size_t i = other.edges_.size(); i-- > 0;) {
            const Point to = i == 0 ? other.start_ : other.edges_[i - 1].end;
            const Edge& e = other.edges_[i];
            edges_.push_back({e.line, e.c2, e.c1, to});
        }
        current_ = other.start_;
    }

    bool finite() const {
        const auto ok = [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); };
        if (!ok(start_)) return false;
        return std::all_of(edges_.begin(), edges_.end(),
                           [&](const Edge& e) { return ok(e.c1) && ok(e.c2) && ok(e.end); });
    }

    // The shoelace sum of the closed contour, with each cubic's exact share (three
    // Gauss-Legendre nodes integrate the fifth-degree cross product exactly).
    double twiceArea() const {
        static constexpr double nodes[3] = {0.1127016653792583, 0.5, 0.8872983346207417};
        static constexpr double weights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
        double sum = 0;
        Point from = start_;
        for (const Edge& e : edges_) {
            if (e.line) {
                sum += cross(from, e.end);
            } else {
                const CubicBezier c{from, e.c1, e.c2, e.end};
                for (int i = 0; i < 3; ++i)
                    sum += weights[i] * cross(c.at(nodes[i]), c.derivative(nodes[i]));
            }
            from = e.end;
        }
        return sum + cross(from, start_);
    }

    // Writes the closed contour, forwards or backwards; a last line back to the start is left
    // to the closePath.
    void appendTo(std::vector<PathCommand>& out, bool backwards) const {
        std::size_t count = edges_.size();
        if (count > 0 && edges_.back().line && edges_.back().end == start_) --count;
        const auto endOf = [&](std::size_t i) { return i == 0 ? start_ : edges_[i - 1].end; };
        if (!backwards) {
            out.push_back(PathCommand::moveTo(start_));
            for (std::size_t i = 0; i < count; ++i) {
                const Edge& e = edges_[i];
                out.push_back(e.line ? PathCommand::lineTo(e.end)
                                     : PathCommand::curveTo(e.c1, e.c2, e.end));
            }
        } else {
            out.push_back(PathCommand::moveTo(endOf(count)));
            for (std::size_t i = count; i-- > 0;) {
                const Edge& e = edges_[i];
                out.push_back(e.line ? PathCommand::lineTo(endOf(i))
                                     : PathCommand::curveTo(e.c2, e.c1, endOf(i)));
            }
        }
        out.push_back(PathCommand::closePath());
    }

  private:
    struct Edge {
        bool line;
        Point c1, c2, end;
    };

    Point start_, current_;
    std::vector<Edge> edges_;
};

// The two edges of a piece of the path at half the width on either side, both forwards.
struct Sides {
    Contour left, right;
};

// Builds the stroke as a union of regions that each wind positively. A band sweeps a run of
// pieces that bend no tighter than the half width: its left edge forwards and its right edge
// backwards, with each corner's join on the outer side and a turn through the corner point on
// the inner side, and the caps at its ends. Sweeping the normal of a piece that bends no tighter
// than that, or turning it about a corner on the outer side, never reverses the orientation, so
// every point the band covers winds positively, however often. Tighter pieces, and the joins and
// caps beside them, are separate contours of their own. Under the nonzero rule every painted
// point then has a positive winding however the regions overlap, and unpainted points none.
class Outliner {
  public:
    Outliner(const StrokeStyle& style, double tolerance)
        : style_(style), h_(style.width / 2), tolerance_(tolerance) {}

    std::vector<PathCommand> commands;

    void stroke(std::span<const StrokeSegment> segments, bool closed) {
        closed_ = closed;
        broken_ = false;
        startCapped_ = false;
        first_ = true;
        band_.reset();
        for (std::size_t i = 0; i < segments.size(); ++i) {
            if (i > 0)
                join(segments[i].start(), segments[i - 1].endTangent(), segments[i].startTangent(),
                     style_.join);
            if (segments[i].isLine)
                addLine(segments[i].start(), segments[i].end());
            else
                addCurve(segments[i].curve);
        }
        const StrokeSegment& front = segments.front();
        const StrokeSegment& back = segments.back();
        if (closed && band_ && !broken_) {
            // One band round the whole subpath: its two edges are two loops.
            join(front.start(), back.endTangent(), front.startTangent(), style_.join);
            Contour inner(band_->right.current());
            inner.appendReversed(band_->right);
            add({&band_->left, &inner});
            band_.reset();
            return;
        }
        if (closed) {
            finishBand(false);
            join(front.start(), back.endTangent(), front.startTangent(), style_.join);
            return;
        }
        if (band_) {
            finishBand(true);
        } else {
            cap(back.end(), back.endTangent());
        }
        if (!startCapped_) cap(front.start(), -front.startTangent());
    }

    // A subpath of no length: a circle for round caps, a square facing `direction` for square.
    void drawDot(Point p, Point direction) {
        if (style_.cap == StrokeStyle::Cap::round) {
            circle(p);
        } else if (style_.cap == StrokeStyle::Cap::square) {
            const Point d = direction * h_, n = perpendicular(direction) * h_;
            Contour c(p - d - n);
            c.lineTo(p + d - n);
            c.lineTo(p + d + n);
            c.lineTo(p - d + n);
            add({&c});
        }
    }

  private:
    struct Band {
        Sides sides;
        Contour& left = sides.left;
        Contour& right = sides.right;
        Point start, startDirection;
        Point end, endDirection;
        bool capAtStart = false;

        explicit Band(Sides s) : sides(std::move(s)) {}
        Band(const Band&) = delete;
    };

    // Contours that together wind one way; turned as a whole to the positive side. A group
    // without area or with a number that is not finite is left out.
    void add(std::initializer_list<const Contour*> group) {
        double area = 0;
        for (const Contour* c : group) {
            if (!c->finite()) return;
            area += c->twiceArea();
        }
        if (!std::isfinite(area) || area == 0) return;
        for (const Contour* c : group) c->appendTo(commands, area < 0);
    }

    // Cubic arcs of at most 90 degrees around `centre` from the contour's current point, ending
    // exactly at `end`, where the arc ends up to rounding.
    void appendArc(Contour& contour, Point centre, double sweep, Point end) const {
        const Point from = contour.current() - centre;
        const double radius = length(from);
        // A quarter circle strays 2.7e-4 radii; the error falls with the sixth power of the angle.
        double pieces = std::ceil(std::abs(sweep) / (pi / 2));
        const double perQuarter = std::pow(2.7e-4 * radius / tolerance_, 1.0 / 6);
        if (perQuarter > 1) pieces = std::ceil(std::abs(sweep) / (pi / 2) * perQuarter);
        const int n = int(std::clamp(pieces, 1.0, 64.0));
        const double step = sweep / n;
        const double k = 4.0 / 3 * std::tan(step / 4);
        const double cosine = std::cos(step), sine = std::sin(step);
        Point v0 = from;
        for (int i = 0; i < n; ++i) {
            const Point v1{v0.x * cosine - v0.y * sine, v0.x * sine + v0.y * cosine};
            contour.curveTo({centre + v0, centre + v0 + perpendicular(v0) * k,
                             centre + v1 - perpendicular(v1) * k, i + 1 == n ? end : centre + v1});
            v0 = v1;
        }
    }

    void circle(Point centre) {
        Contour c(centre + Point{h_, 0});
        appendArc(c, centre, 2 * pi, c.start());
        add({&c});
    }

    // The cap's outline from the contour's current point p + h n (n the left normal of
    // `direction`, which points away from the stroke) to p - h n.
    void appendCap(Contour& c, Point p, Point direction) const {
        const Point n = perpendicular(direction) * h_;
        switch (style_.cap) {
            case StrokeStyle::Cap::butt:
                break;
            case StrokeStyle::Cap::square:
                c.lineTo(p + n + direction * h_);
                c.lineTo(p - n + direction * h_);
                break;
            case StrokeStyle::Cap::round:
                appendArc(c, p, -pi, p - n);
                break;
        }
        c.lineTo(p - n);
    }

    // A cap of its own at an open end.
    void cap(Point p, Point direction) {
        if (style_.cap == StrokeStyle::Cap::butt) return;
        Contour c(p + perpendicular(direction) * h_);
        appendCap(c, p, direction);
        add({&c});
    }

    // Adds a piece that bends no tighter than the half width to the current band.
    void extendBand(Sides sides, Point start, Point startDirection, Point end, Point endDirection) {
        if (!band_) {
            band_.emplace(std::move(sides));
            band_->start = start;
            band_->startDirection = startDirection;
            band_->capAtStart = first_ && !closed_;
            if (band_->capAtStart) startCapped_ = true;
        } else {
            band_->left.append(sides.left);
            band_->right.append(sides.right);
        }
        band_->end = end;
        band_->endDirection = endDirection;
        first_ = false;
    }

    // Closes the current band: the cap or a straight end at each end.
    void finishBand(bool capAtEnd) {
        if (!band_) return;
        Contour& c = band_->left;
        if (capAtEnd)
            appendCap(c, band_->end, band_->endDirection);
        else
            c.lineTo(band_->right.current());
        c.appendReversed(band_->right);
        if (band_->capAtStart) appendCap(c, band_->start, -band_->startDirection);
        add({&c});
        band_.reset();
    }

    // A piece that is drawn on its own: the current band ends before it.
    void separatePiece() {
        finishBand(false);
        broken_ = true;
        first_ = false;
    }

    void addLine(Point a, Point b) {
        const Point t = unit(b - a);
        const Point n = perpendicular(t) * h_;
        Sides sides{Contour(a + n), Contour(a - n)};
        sides.left.lineTo(b + n);
        sides.right.lineTo(b - n);
        extendBand(std::move(sides), a, t, b, t);
    }

    // The region a corner adds on its outer side, from the end of the incoming piece's edge to
    // the start of the outgoing one's; inside a band the inner edge turns through the corner.
    void appendJoin(Contour& outer, Point vertex, Point in, Point out, double turn,
                    StrokeStyle::Join style) const {
        const double side = turn > 0 ? -h_ : h_;
        switch (style) {
            case StrokeStyle::Join::round:
                appendArc(outer, vertex, turn, vertex + perpendicular(out) * side);
                break;
            case StrokeStyle::Join::miter:
                // The miter's length over the width is 1 / sin(angle between the segments / 2).
                if (std::cos(turn / 2) * style_.miterLimit >= 1) {
                    const Point normals = perpendicular(in) + perpendicular(out);
                    outer.lineTo(vertex + normals * (side / (1 + dot(in, out))));
                }
                break;
            case StrokeStyle::Join::bevel:
                break;
        }
        outer.lineTo(vertex + perpendicular(out) * side);
    }

    void join(Point vertex, Point in, Point out, StrokeStyle::Join style) {
        const double turn = std::atan2(cross(in, out), dot(in, out));
        if (!(std::abs(turn) > 1e-9)) return;
        if (band_) {
            // Turning left, the outer side is the right.
            Contour& outer = turn > 0 ? band_->right : band_->left;
            Contour& inner = turn > 0 ? band_->left : band_->right;
            appendJoin(outer, vertex, in, out, turn, style);
            inner.lineTo(vertex);
            band_->endDirection = out;
            return;
        }
        const double side = turn > 0 ? -h_ : h_;
        Contour c(vertex);
        c.lineTo(vertex + perpendicular(in) * side);
        appendJoin(c, vertex, in, out, turn, style);
        add({&c});
    }

    void addCurve(const CubicBezier& curve) {
        std::vector<double> splits = splitParameters(curve);
        splits.insert(splits.begin(), 0.0);
        splits.push_back(1.0);
        Point previousEnd{};
        for (std::size_t i = 0; i + 1 < splits.size(); ++i) {
            const CubicBezier piece = curve.part(splits[i], splits[i + 1]);
            if (i > 0) cusp(piece.p0, previousEnd, piece.startTangent());
            if (collinear(piece))
                addLine(piece.p0, piece.p3);
            else
                addTurning(piece, 0);
            previousEnd = piece.endTangent();
        }
    }

    // Where the tangent jumps inside a curve (a cusp, or a straight curve turning back), the
    // stroke is rounded as browsers draw it.
    void cusp(Point p, Point in, Point out) {
        if (dot(in, out) > std::cos(pi / 180)) return;
        separatePiece();
        if (dot(in, out) < 0)
            circle(p);
        else
            join(p, in, out, StrokeStyle::Join::round);
    }

    static bool collinear(const CubicBezier& c) {
        const double scale =
            std::max({length(c.p1 - c.p0), length(c.p2 - c.p0), length(c.p3 - c.p0),
                      length(c.p2 - c.p1), length(c.p3 - c.p1), length(c.p3 - c.p2)});
        Point far = c.p3;
        for (const Point& p : {c.p1, c.p2})
            if (length(p - c.p0) > length(far - c.p0)) far = p;
        const Point u = unit(far - c.p0);
        const double deviation =
            std::max({std::abs(cross(c.p1 - c.p0, u)), std::abs(cross(c.p2 - c.p0, u)),
                      std::abs(cross(c.p3 - c.p0, u))});
        return deviation <= 1e-9 * scale;
    }

    // Parameters to cut a cubic at: its inflections, where it stops and turns back (for a
    // straight one) and a near-cusp's slowest point, so each piece curves one way.
    static std::vector<double> splitParameters(const CubicBezier& c) {
        std::vector<double> t;
        const auto keep = [&](double v) {
            if (v > 1e-6 && v < 1 - 1e-6 && std::isfinite(v)) t.push_back(v);
        };
        const auto roots = [&](double a, double b, double cc) {
            // a t^2 + b t + cc = 0
            const double scale = std::max({std::abs(a), std::abs(b), std::abs(cc)});
            if (!(scale > 0)) return;
            a /= scale;
            b /= scale;
            cc /= scale;
            if (std::abs(a) < 1e-12) {
                if (std::abs(b) > 1e-12) keep(-cc / b);
                return;
            }
            const double disc = b * b - 4 * a * cc;
            if (disc < 0) return;
            const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
            keep(q / a);
            if (q != 0) keep(cc / q);
        };
        const Point A = c.p3 - c.p0 + (c.p1 - c.p2) * 3;
        const Point B = (c.p0 - c.p1 * 2 + c.p2) * 3;
        const Point C = (c.p1 - c.p0) * 3;
        if (collinear(c)) {
            // Where the speed along the line changes sign.
            Point u = unit(c.p3 - c.p0);
            if (u.x == 0 && u.y == 0) u = c.startTangent();
            roots(3 * dot(A, u), 2 * dot(B, u), dot(C, u));
        } else {
            roots(-6 * cross(A, B), 6 * cross(C, A), 2 * cross(C, B));
            // The slowest point, when the curve nearly stops there (a cusp or close to one).
            double best = 0, slowest = INFINITY, fastest = 0;
            for (int i = 0; i <= 32; ++i) {
                const double speed = length(c.derivative(i / 32.0));
                fastest = std::max(fastest, speed);
                if (speed < slowest) slowest = speed, best = i / 32.0;
            }
            // Only a curve that slows down a lot has a slowest point worth finding exactly.
            double tm = best;
            if (slowest < 0.05 * fastest) {
                double low = std::max(0.0, best - 1 / 32.0), high = std::min(1.0, best + 1 / 32.0);
                for (int step = 0; step < 40; ++step) {
                    const double m1 = low + (high - low) / 3, m2 = high - (high - low) / 3;
                    if (length(c.derivative(m1)) < length(c.derivative(m2)))
                        high = m2;
                    else
                        low = m1;
                }
                tm = (low + high) / 2;
            }
            if (length(c.derivative(tm)) < 1e-3 * fastest) keep(tm);
        }
        std::sort(t.begin(), t.end());
        t.erase(std::unique(t.begin(), t.end(),
                            [](double x, double y) { return std::abs(x - y) < 1e-9; }),
                t.end());
        return t;
    }

    // Halves a piece until it turns at most 45 degrees, then adds it.
    void addTurning(const CubicBezier& piece, int depth) {
        const Point start = piece.startTangent(), end = piece.endTangent();
        Point middle = unit(piece.derivative(0.5));
        if (middle.x == 0 && middle.y == 0) middle = unit(end + start);
        const double limit = std::cos(pi / 4);
        if (depth < 12 && (dot(start, middle) < limit || dot(middle, end) < limit)) {
            addTurning(piece.part(0, 0.5), depth + 1);
            addTurning(piece.part(0.5, 1), depth + 1);
            return;
        }
        addPiece(piece);
    }

    void addPiece(const CubicBezier& piece) {
        // How tightly the piece bends against the half width, and to which side.
        double tightest = 0, bend = 0;
        const double scale = std::max(
            length(piece.p1 - piece.p0) + length(piece.p2 - piece.p1) + length(piece.p3 - piece.p2),
            1e-300);
        double slowest = INFINITY, fastest = 0;
        const auto sample = [&](double t) {
            const double speed = length(piece.derivative(t));
            const double k = piece.curvature(t);
            const double tightness = speed <= 1e-9 * scale ? INFINITY : std::abs(k) * h_;
            if (k != 0 && std::abs(k) >= std::abs(bend)) bend = k;
            tightest = std::max(tightest, tightness);
            slowest = std::min(slowest, speed);
            fastest = std::max(fastest, speed);
        };
        for (const double t : {0.0, 0.01, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 0.99, 1.0})
            sample(t);
        // Where the curve slows down, its bend can peak between those samples: look closer.
        if (slowest < 0.3 * fastest)
            for (int i = 1; i < 64; ++i) sample(i / 64.0);
        // Bending about as tightly as the half width (a round corner of that radius), the
        // inner offset stops at the centre of curvature instead: it stays within the tolerance.
        const double inside = tightest > 1 ? h_ / tightest : h_;
        const double leftDistance = bend > 0 ? inside : h_, rightDistance = bend > 0 ? h_ : inside;
        std::vector<CubicBezier> outer;
        if (h_ - inside <= tolerance_ / 2) {
            std::vector<CubicBezier> left, right;
            appendOffsetCurve(piece, leftDistance, tolerance_, left);
            appendOffsetCurve(piece, -rightDistance, tolerance_, right);
            Sides sides{Contour(left.front().p0), Contour(right.front().p0)};
            for (const CubicBezier& c : left) sides.left.curveTo(c);
            for (const CubicBezier& c : right) sides.right.curveTo(c);
            extendBand(std::move(sides), piece.p0, piece.startTangent(), piece.p3,
                       piece.endTangent());
            return;
        }
        // Bending tighter than the half width, the offset on the inner side would fold back on
        // itself: the outer half is swept exactly and the rest is covered by the rectangles of
        // short chords, which lie within the stroke.
        separatePiece();
        appendOffsetCurve(piece, bend > 0 ? -h_ : h_, tolerance_, outer);
        Contour c(outer.front().p0);
        for (const CubicBezier& o : outer) c.curveTo(o);
        c.lineTo(piece.p3);
        c.curveTo(piece.reversed());
        add({&c});
        std::vector<CubicBezier> chords;
        flatten(piece, 0, chords);
        // The end chords turn so little that their rectangles end on the curve's own normals.
        const double endTurn = std::min(tolerance_ / h_, 0.1);
        const auto turning = [](const CubicBezier& c) {
            return std::acos(std::clamp(dot(c.startTangent(), c.endTangent()), -1.0, 1.0));
        };
        for (int depth = 0; depth < 12 && turning(chords.front()) > endTurn; ++depth) {
            const CubicBezier first = chords.front();
            chords.front() = first.part(0.5, 1);
            chords.insert(chords.begin(), first.part(0, 0.5));
        }
        for (int depth = 0; depth < 12 && turning(chords.back()) > endTurn; ++depth) {
            const CubicBezier last = chords.back();
            chords.back() = last.part(0, 0.5);
            chords.push_back(last.part(0.5, 1));
        }
        for (const CubicBezier& chord : chords)
            if (chord.p3 != chord.p0) rectangle(chord.p0, chord.p3);
    }

    void rectangle(Point a, Point b) {
        const Point n = perpendicular(unit(b - a)) * h_;
        Contour c(a + n);
        c.lineTo(b + n);
        c.lineTo(b - n);
        c.lineTo(a - n);
        add({&c});
    }

    void flatten(const CubicBezier& c, int depth, std::vector<CubicBezier>& out) const {
        if (depth >= 10 || c.flatness() <= tolerance_ / 2) {
            out.push_back(c);
            return;
        }
        flatten(c.part(0, 0.5), depth + 1, out);
        flatten(c.part(0.5, 1), depth + 1, out);
    }

    const StrokeStyle& style_;
    double h_;
    double tolerance_;
    std::optional<Band> band_;
    bool closed_ = false;
    // Whether a piece of the subpath was drawn apart from the bands.
    bool broken_ = false;
    // Whether no piece of the subpath has been added yet.
    bool first_ = true;
    bool startCapped_ = false;
};

struct Subpath {
    std::vector<StrokeSegment> segments;
    Point start;
    bool closed = false;
};

std::vector<Subpath> readSubpaths(std::span<const PathCommand> path) {
    std::vector<Subpath> subpaths;
    Subpath current;
    bool drawn = false;
    Point at{};
    const auto finish = [&] {
        if (drawn) subpaths.push_back(std::move(current));
        current = Subpath{{}, current.start, false};
        drawn = false;
    };
    for (const PathCommand& command : path) {
        const auto points = command.points();
        if (!std::all_of(points.begin(), points.end(),
                         [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
            continue;
        switch (command.kind()) {
            case PathCommand::Kind::moveTo:
                finish();
                current.start = at = command.point();
                break;
            case PathCommand::Kind::lineTo:
                if (command.point() != at)
                    current.segments.push_back({CubicBezier::line(at, command.point()), true});
                at = command.point();
                drawn = true;
                break;
            case PathCommand::Kind::curveTo: {
                const CubicBezier c{at, command.control1(), command.control2(), command.end()};
                if (c.p1 != c.p0 || c.p2 != c.p0 || c.p3 != c.p0)
                    current.segments.push_back({c, false});
                at = command.end();
                drawn = true;
                break;
            }
            case PathCommand::Kind::closePath:
                if (at != current.start)
                    current.segments.push_back({CubicBezier::line(at, current.start), true});
                current.closed = true;
                drawn = true;
                at = current.start;
                finish();
                break;
        }
    }
    finish();
    return subpaths;
}

}  // namespace

std::vector<PathCommand> outlineStroke(std::span<const PathCommand> path, const StrokeStyle& style,
                                       double tolerance) {
    if (!(style.width > 0) || !std::isfinite(style.width)) return {};
    const double h = style.width / 2;
    if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = h / 500;
    // Far below any visible size, the curve and arc fits would only hit their depth bounds.
    tolerance = std::max(tolerance, h * 1e-7);

    const std::vector<Subpath> subpaths = readSubpaths(path);
    Outliner outliner(style, tolerance);

    double period = 0;
    bool dashed = !style.dashes.empty() && std::isfinite(style.dashOffset);
    for (const double d : style.dashes) {
        if (!(d >= 0) || !std::isfinite(d)) dashed = false;
        period += d;
    }
    dashed = dashed && style.dashes.size() % 2 == 0 && period > 0 && std::isfinite(period);
    std::optional<Dasher> dasher;
    if (dashed) {
        dasher.emplace(style.dashes, style.dashOffset);
        double bound = 0;
        for (const Subpath& s : subpaths) {
            double total = 0;
            for (const StrokeSegment& segment : s.segments) total += segmentLength(segment);
            bound += dasher->dashCountBound(total);
        }
        if (!(bound <= double(maxDashes))) dasher.reset();
    }

    std::size_t dashes = 0;
    for (const Subpath& s : subpaths) {
        if (s.segments.empty()) {
            outliner.drawDot(s.start, {1, 0});
        } else if (dasher) {
            for (const Dash& dash : dasher->cut(s.segments, maxDashes - dashes)) {
                ++dashes;
                if (dash.segments.empty())
                    outliner.drawDot(dash.point, dash.direction);
                else
                    outliner.stroke(dash.segments, false);
            }
        } else {
            outliner.stroke(s.segments, s.closed);
        }
    }
    return std::move(outliner.commands);
}

}  // namespace quillmark::core
