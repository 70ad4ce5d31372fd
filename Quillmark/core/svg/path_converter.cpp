/*
 * Scans SVG path data once, keeping the current point, the subpath start and the last control
 * point of the previous command for the smooth commands. It appends only absolute commands:
 * quadratics are rewritten as cubics and arcs are split by arcToCubics. Numbers are parsed exactly
 * by a fast path or by std::from_chars and must fit in single precision, so later arithmetic stays
 * finite. parsePath runs the reader. convert then maps every point into font units, cuts the list
 * at the first command that maps out of range, and takes the control-polygon box.
 */
#include "Quillmark/core/svg/path_converter.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace quillmark::core {
namespace {

// Path numbers are held to single-precision range, as browsers hold them; every later sum,
// difference, square and unit mapping of such values stays finite in double precision.
constexpr double kMaxCoordinate = static_cast<double>(std::numeric_limits<float>::max());
// Mapped points stay below this so that box widths and heights cannot overflow.
constexpr double kMaxFontCoordinate = 1e300;
constexpr double kPi = 3.14159265358979323846;
// Every power of ten up to 1e22 is an exact double, which the fast number path relies on.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isDigit(char c) {
    // Characters below '0' wrap to large unsigned values, so one comparison tests both ends of the
    // range.
    return static_cast<unsigned char>(c - '0') < 10;
}
bool startsNumber(char c) {
    // A number where a command letter could stand repeats the current command.
    return isDigit(c) || c == '.' || c == '-' || c == '+';
}

bool inRange(double v, double limit) {
    return std::abs(v) <= limit;
}  // false for NaN
bool inRange(Point p) {
    return inRange(p.x, kMaxCoordinate) && inRange(p.y, kMaxCoordinate);
}

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
// The control mirrored through the point; S and T use it for their implied first control.
Point reflect(Point control, Point about) {
    return {2 * about.x - control.x, 2 * about.y - control.y};
}
Point lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

using Cubic = std::array<Point, 3>;  // first control, second control, end

// The cubics of an elliptical arc as the SVG arc implementation notes define it (radii scaled
// up when too small to reach), each spanning at most 90 degrees. Returns 0 when the arc is to
// be drawn as a straight line (a zero radius, or radii too extreme to compute with).
int arcToCubics(Point from, double rx, double ry, double rotationDegrees, bool largeArc, bool sweep,
                Point to, std::array<Cubic, 4>& out) {
    // Endpoint-to-centre conversion, carried out in a frame rotated by phi and scaled by the
    // radii, where the ellipse is a unit circle.
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) return 0;
    const double phi = std::fmod(rotationDegrees, 360.0) * (kPi / 180.0);
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double hx = (from.x - to.x) / 2;
    const double hy = (from.y - to.y) / 2;
    // The start point in the ellipse's own frame, in units of the radii.
    double ux = (cosPhi * hx + sinPhi * hy) / rx;
    double uy = (-sinPhi * hx + cosPhi * hy) / ry;
    // lambda above 1 means the radii cannot reach from one end to the other. Example: from (0,0)
    // to (4,0) with rx = ry = 1 gives ux = -2 and lambda = 4. The radii become 2 and the arc is a
    // half circle centred at the midpoint (2,0).
    const double lambda = ux * ux + uy * uy;
    // lambda is 0 when the ends coincide, and not finite for extreme radii; both fall back to a
    // line.
    if (!std::isfinite(lambda) || lambda == 0) return 0;
    double centerScale = 0;
    if (lambda > 1) {
        const double root = std::sqrt(lambda);
        rx *= root;
        ry *= root;
        ux /= root;
        uy /= root;
    } else {
        // Distance from the chord midpoint to the centre, in the unit frame. Its sign picks which
        // of the two possible centres the large-arc and sweep flags select.
        centerScale = std::sqrt((1 - lambda) / lambda);
        if (largeArc == sweep) centerScale = -centerScale;
    }
    // The centre offset is perpendicular to the start vector, because the centre lies on the
    // chord's perpendicular bisector.
    const double cx = centerScale * uy;
    const double cy = -centerScale * ux;
    const double startAngle = std::atan2(uy - cy, ux - cx);
    const double ax = ux - cx, ay = uy - cy, bx = -ux - cx, by = -uy - cy;
    // The signed angle from the start vector to the end vector; the end point sits at -u in this
    // frame.
    double sweepAngle = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    // The sweep flag fixes the direction, so the angle is moved by a full turn when its sign
    // disagrees.
    if (!sweep && sweepAngle > 0) sweepAngle -= 2 * kPi;
    if (sweep && sweepAngle < 0) sweepAngle += 2 * kPi;

    // One piece per quarter turn, from 1 to 4. The small epsilon keeps an exact 90 degrees at one
    // piece, and a half turn gives two.
    const int count =
        std::clamp(static_cast<int>(std::ceil(std::abs(sweepAngle) / (kPi / 2) - 1e-9)), 1, 4);
    const double step = sweepAngle / count;
    // Standard handle length for a unit-circle arc of angle step: 4/3 tan(step/4) along the
    // tangent.
    const double handle = 4.0 / 3.0 * std::tan(step / 4);
    const double midX = (from.x + to.x) / 2;
    const double midY = (from.y + to.y) / 2;
    // From the unit frame (centre included) back to user space.
    auto place = [&](double px, double py) {
        const double ex = rx * (cx + px);
        const double ey = ry * (cy + py);
        return Point{cosPhi * ex - sinPhi * ey + midX, sinPhi * ex + cosPhi * ey + midY};
    };
    double angle = startAngle;
    for (int i = 0; i < count; ++i) {
        // The last piece ends at the exact total angle, so rounding in repeated additions of step
        // does not pile up.
        const double next = i + 1 == count ? startAngle + sweepAngle : angle + step;
        const double c0 = std::cos(angle), s0 = std::sin(angle);
        const double c1 = std::cos(next), s1 = std::sin(next);
        out[i] = {place(c0 - handle * s0, s0 + handle * c0),
                  place(c1 + handle * s1, s1 - handle * c1), place(c1, s1)};
        angle = next;
    }
    // The final end is set to `to` itself, so the next command starts from exactly the point the
    // data named.
    out[count - 1][2] = to;
    for (int i = 0; i < count; ++i) {
        for (const Point& p : out[i]) {
            // If any piece leaves single-precision range, the whole arc falls back to a straight
            // line.
            if (!inRange(p)) return 0;
        }
    }
    return count;
}

// A one-pass scanner over path data that appends absolute commands and stops at the first
// place where the data breaks the grammar.
class PathReader {
  public:
    PathReader(std::string_view text, std::vector<PathCommand>& out)
        : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

    // Data that does not begin with a moveto yields no commands at all.
    void read() {
        skipSpaces();
        if (p_ == end_ || (*p_ != 'M' && *p_ != 'm')) return;
        char command = 0;
        while (true) {
            skipSpaces();
            if (p_ == end_) return;
            const char c = *p_;
            if (isCommandLetter(c)) {
                command = c;
                ++p_;
                // A closepath takes no arguments; scanning goes on to the next token.
                if (c == 'Z' || c == 'z') {
                    closePath();
                    continue;
                }
                skipSpaces();
            } else if (!startsNumber(c) || command == 0 || command == 'Z' || command == 'z') {
                return;
            }
            // A failed group stops reading; commands already appended stay.
            if (!segment(command)) return;
            // Further pairs after a moveto are linetos.
            if (command == 'M') command = 'L';
            if (command == 'm') command = 'l';
        }
    }

  private:
    static bool isCommandLetter(char c) {
        switch (c) {
            case 'M':
            case 'm':
            case 'L':
            case 'l':
            case 'H':
            case 'h':
            case 'V':
            case 'v':
            case 'C':
            case 'c':
            case 'S':
            case 's':
            case 'Q':
            case 'q':
            case 'T':
            case 't':
            case 'A':
            case 'a':
            case 'Z':
            case 'z':
                return true;
            default:
                return false;
        }
    }

    void skipSpaces() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }

    // After an argument: white space with at most one comma in it.
    void skipSeparator() {
        skipSpaces();
        if (p_ < end_ && *p_ == ',') {
            ++p_;
            skipSpaces();
        }
    }

    // On failure p_ does not move. On success it moves past the number and any separator after it.
    bool number(double& value) {
        const char* const start = p_;
        const char* q = p_;
        const bool negative = q < end_ && *q == '-';
        if (q < end_ && (*q == '+' || *q == '-')) ++q;
        // Up to 19 digits are gathered exactly for the fast path below.
        std::uint64_t mantissa = 0;
        int digits = 0;
        const char* const intStart = q;
        for (; q < end_ && isDigit(*q); ++q, ++digits) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        }
        const char* const intEnd = q;
        const char* fracStart = q;
        const char* fracEnd = q;
        if (q < end_ && *q == '.') {
            fracStart = ++q;
            for (; q < end_ && isDigit(*q); ++q, ++digits) {
                mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
            }
            fracEnd = q;
        }
        // A sign or dot with no digit on either side is not a number.
        if (intStart == intEnd && fracStart == fracEnd) return false;
        long exponent = 0;
        // The exponent is taken only when a digit follows it. "1e" reads as 1, leaving 'e', which
        // then ends the data.
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            const char* e = q + 1;
            bool negativeExponent = false;
            if (e < end_ && (*e == '+' || *e == '-')) negativeExponent = *e++ == '-';
            if (e < end_ && isDigit(*e)) {
                for (q = e; q < end_ && isDigit(*q); ++q) {
                    // Digits beyond the cap are still consumed. Any exponent that large is out of
                    // range either way, and the cap keeps the long from overflowing.
                    if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
                }
                if (negativeExponent) exponent = -exponent;
            }
        }
        // "12.5e1" gives mantissa 125, one fraction digit and exponent 1, so scale 0 and value
        // 125.
        const long scale = exponent - (fracEnd - fracStart);
        // Mantissas up to 2^53 are exact doubles.
        if (digits <= 19 && mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
            // Both factors are exact doubles, so one operation rounds correctly.
            const double m = static_cast<double>(mantissa);
            value = scale < 0 ? m / kPowersOfTen[-scale] : m * kPowersOfTen[scale];
            if (negative) value = -value;
        } else {
            // std::from_chars rejects a leading '+'.
            const char* const first = *start == '+' ? start + 1 : start;
            const auto [ptr, ec] = std::from_chars(first, q, value);
            if (ec == std::errc::result_out_of_range) {
                // Too small to hold reads as zero; too large ends the data.
                if (magnitude(intStart, intEnd, fracStart, fracEnd, exponent) >= 0) return false;
                value = negative ? -0.0 : 0.0;
            } else if (ec != std::errc() || ptr != q) {
                return false;
            }
        }
        // Holds every number to single-precision range, as browsers do.
        if (!inRange(value, kMaxCoordinate)) return false;
        p_ = q;
        skipSeparator();
        return true;
    }

    // The decimal exponent of the leading significant digit.
    static long magnitude(const char* intStart, const char* intEnd, const char* fracStart,
                          const char* fracEnd, long exponent) {
        while (intStart < intEnd && *intStart == '0') ++intStart;
        // For "0012.3" the leading digit is '1' with two integer digits, so the result is exponent
        // + 1. For "0.004" two zeros give exponent - 3.
        if (intStart < intEnd) return exponent + (intEnd - intStart) - 1;
        long zeros = 0;
        while (fracStart < fracEnd && *fracStart == '0') {
            ++fracStart;
            ++zeros;
        }
        return exponent - zeros - 1;
    }

    // A flag is a single character, so "11" reads as two flags with no separator between them.
    bool flag(bool& value) {
        if (p_ == end_ || (*p_ != '0' && *p_ != '1')) return false;
        value = *p_++ == '1';
        skipSeparator();
        return true;
    }

    bool pair(Point& point) { return number(point.x) && number(point.y); }

    Point absolute(Point p, bool relative) const { return relative ? current_ + p : p; }

    // One argument group of the command, emitted only when it is complete and in range.
    bool segment(char command) {
        // Lower-case letters sort after upper-case ones in ASCII, and lower case means relative.
        const bool relative = command >= 'a';
        switch (command) {
            case 'M':
            case 'm': {
                Point p;
                if (!pair(p)) return false;
                p = absolute(p, relative);
                if (!inRange(p)) return false;
                out_.push_back(PathCommand::moveTo(p));
                // A moveto sets the start that a later closepath returns to, and cancels any
                // pending implicit moveto.
                current_ = start_ = p;
                pendingMove_ = false;
                closed_ = false;
                forget();
                return true;
            }
            case 'L':
            case 'l': {
                Point p;
                if (!pair(p)) return false;
                return line(absolute(p, relative));
            }
            case 'H':
            case 'h': {
                double x;
                if (!number(x)) return false;
                return line({relative ? current_.x + x : x, current_.y});
            }
            case 'V':
            case 'v': {
                double y;
                if (!number(y)) return false;
                return line({current_.x, relative ? current_.y + y : y});
            }
            case 'C':
            case 'c': {
                Point c1, c2, p;
                if (!pair(c1) || !pair(c2) || !pair(p)) return false;
                return cubic(absolute(c1, relative), absolute(c2, relative), absolute(p, relative));
            }
            case 'S':
            case 's': {
                Point c2, p;
                if (!pair(c2) || !pair(p)) return false;
                // Without a cubic just before it, the first control is the current point.
                const Point c1 = hasCubicControl_ ? reflect(cubicControl_, current_) : current_;
                return cubic(c1, absolute(c2, relative), absolute(p, relative));
            }
            case 'Q':
            case 'q': {
                Point q, p;
                if (!pair(q) || !pair(p)) return false;
                return quadratic(absolute(q, relative), absolute(p, relative));
            }
            case 'T':
            case 't': {
                Point p;
                if (!pair(p)) return false;
                const Point q = hasQuadControl_ ? reflect(quadControl_, current_) : current_;
                return quadratic(q, absolute(p, relative));
            }
            case 'A':
            case 'a': {
                double rx, ry, rotation;
                bool largeArc, sweep;
                Point p;
                if (!number(rx) || !number(ry) || !number(rotation) || !flag(largeArc) ||
                    !flag(sweep) || !pair(p)) {
                    return false;
                }
                return arc(rx, ry, rotation, largeArc, sweep, absolute(p, relative));
            }
            default:
                return false;
        }
    }

    // A smooth command reflects a control only from the command directly before it, so every other
    // command clears both.
    void forget() {
        hasCubicControl_ = false;
        hasQuadControl_ = false;
    }

    // A drawing command after a closepath starts its subpath at the closed one's start.
    void beginDrawing() {
        if (pendingMove_) {
            out_.push_back(PathCommand::moveTo(start_));
            pendingMove_ = false;
        }
        // Anything drawn allows the next closepath to be emitted.
        closed_ = false;
    }

    bool line(Point p) {
        if (!inRange(p)) return false;
        beginDrawing();
        out_.push_back(PathCommand::lineTo(p));
        current_ = p;
        forget();
        return true;
    }

    bool cubic(Point c1, Point c2, Point p) {
        if (!inRange(c1) || !inRange(c2) || !inRange(p)) return false;
        beginDrawing();
        out_.push_back(PathCommand::curveTo(c1, c2, p));
        current_ = p;
        forget();
        hasCubicControl_ = true;
        cubicControl_ = c2;
        return true;
    }

    // The exact cubic of a quadratic: controls two thirds of the way to the quadratic control.
    bool quadratic(Point q, Point p) {
        if (!inRange(q) || !inRange(p)) return false;
        const Point from = current_;
        if (!cubic(lerp(from, q, 2.0 / 3.0), lerp(p, q, 2.0 / 3.0), p)) return false;
        // cubic recorded a cubic control, so it is cleared; a following S then does not reflect
        // the quadratic's derived control.
        forget();
        hasQuadControl_ = true;
        quadControl_ = q;
        return true;
    }

    bool arc(double rx, double ry, double rotation, bool largeArc, bool sweep, Point p) {
        if (!inRange(p)) return false;
        // Nothing is appended, not even a pending moveto.
        if (p == current_) {  // an arc to its own start draws nothing
            forget();
            return true;
        }
        std::array<Cubic, 4> pieces;
        const int count = arcToCubics(current_, rx, ry, rotation, largeArc, sweep, p, pieces);
        // A degenerate arc becomes a straight line to its end.
        if (count == 0) return line(p);
        beginDrawing();
        for (int i = 0; i < count; ++i) {
            out_.push_back(PathCommand::curveTo(pieces[i][0], pieces[i][1], pieces[i][2]));
        }
        current_ = p;
        forget();
        return true;
    }

    void closePath() {
        // Repeated closepaths with nothing drawn between them emit one closePath.
        if (!closed_) out_.push_back(PathCommand::closePath());
        closed_ = true;
        pendingMove_ = true;
        // Relative coordinates after a closepath measure from the subpath start.
        current_ = start_;
        forget();
    }

    const char* p_;
    const char* const end_;
    std::vector<PathCommand>& out_;
    Point current_;
    Point start_;
    bool pendingMove_ = false;
    bool closed_ = false;  // nothing drawn since the last closepath
    bool hasCubicControl_ = false;
    bool hasQuadControl_ = false;
    Point cubicControl_;
    Point quadControl_;
};

}  // namespace

std::vector<PathCommand> PathConverter::parsePath(std::string_view pathData) {
    std::vector<PathCommand> commands;
    // Capacity is only a guess from the text length.
    commands.reserve(pathData.size() / 16 + 1);
    PathReader(pathData, commands).read();
    return commands;
}

PathConverter::Conversion PathConverter::convert(std::string_view pathData, const Rect& viewBox,
                                                 double unitsPerEm) {
    Conversion result;
    result.commands = parsePath(pathData);
    // unitsPerEm 1000 gives k = 10. With left 0 and bottom 100, the point (10, 20) maps to (100,
    // 800).
    const double k = unitsPerEm / 100;
    const double left = viewBox.left();
    const double bottom = viewBox.top();  // the larger y: the bottom edge in y-down coordinates
    std::size_t kept = 0;
    for (PathCommand& command : result.commands) {
        bool finite = true;
        for (Point& p : command.points()) {
            p = {k * (p.x - left), k * (bottom - p.y)};
            finite = finite && inRange(p.x, kMaxFontCoordinate) && inRange(p.y, kMaxFontCoordinate);
        }
        // The command that failed, partly mapped, and everything after it are cut off by the
        // resize below.
        if (!finite) break;
        ++kept;
    }
    result.commands.resize(kept);
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Rect box = controlPolygonBounds(result.commands).value_or(Rect{inf, inf, -inf, -inf});
    result.boundingBox = box;
    return result;
}

std::optional<Rect> PathConverter::controlPolygonBounds(const std::vector<PathCommand>& commands) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    for (const PathCommand& command : commands) {
        for (const Point& p : command.points()) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // minX stays infinite only when no command has a point.
    if (minX == inf) return std::nullopt;
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace quillmark::core
