/*
 * Splits a command list into contours, each opened by a moveTo, and flattens each contour to a
 * polygon by sampling every cubic at eight equal parameter steps. The shoelace sum of a polygon
 * gives its signed area. signedArea adds those areas, and reverseContours rewrites every contour
 * in the opposite direction. orientForNonzero reverses every contour when the net area is
 * negative; for evenodd it instead sets each contour's direction by how many other contours
 * enclose it, found with bounding boxes and winding numbers. Contours keep their order, and one
 * that needs no turn is copied command for command.
 */
#include "Quillmark/core/svg/fill_rule.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace quillmark::core {
namespace {

// Each cubic adds this many polygon points, the last of them its end point.
constexpr int kCurveSteps = 8;
// Beyond this many contours an evenodd shape is oriented as a nonzero one: nesting costs the
// square of the count.
constexpr std::size_t kMaxNestedContours = 2000;

// A half-open range of command indices.
struct Contour {
    std::size_t begin = 0;  // index of its moveTo
    std::size_t end = 0;    // one past its last command
};

std::vector<Contour> contoursOf(std::span<const PathCommand> commands) {
    std::vector<Contour> contours;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // A first command that is not a moveTo still opens a contour, so nothing before the first
        // moveTo is lost. Each new contour runs to the end until the next one cuts it back: M L M
        // L L gives {0,2} and {2,5}.
        if (commands[i].isMoveTo() || contours.empty()) {
            if (!contours.empty()) contours.back().end = i;
            contours.push_back({i, commands.size()});
        }
    }
    return contours;
}

// Bernstein form of the cubic Bézier at parameter t in [0, 1].
Point cubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// The contour as a closed polygon, curves cut into equal steps of their parameter.
void flatten(std::span<const PathCommand> contour, std::vector<Point>& out) {
    // The buffer is reused across contours, so it is emptied first.
    out.clear();
    Point current;
    for (const PathCommand& command : contour) {
        // closePath adds no point: area and winding both wrap from the last point back to the
        // first.
        if (command.isMoveTo() || command.isLineTo()) {
            current = command.point();
            out.push_back(current);
        } else if (command.isCurveTo()) {
            // Starts at step 1 because the curve's start is already the previous point.
            for (int step = 1; step <= kCurveSteps; ++step) {
                out.push_back(cubicAt(current, command.control1(), command.control2(),
                                      command.end(), static_cast<double>(step) / kCurveSteps));
            }
            current = command.end();
        }
    }
}

// Shoelace formula over the polygon closed by wrapping. With y down, the square (0,0), (1,0),
// (1,1), (0,1) runs clockwise on screen and gives twice = 2, area 1.
double polygonArea(const std::vector<Point>& polygon) {
    double twice = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// Winding number from signed edge crossings. Upward edges with p on the positive side of the cross
// product count +1 and downward edges on the negative side count -1. The half-open test on y
// counts a vertex lying on the ray only once. An empty polygon gives 0.
int winding(const std::vector<Point>& polygon, Point p) {
    int count = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % n];
        const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0) ++count;
        } else if (b.y <= p.y && side < 0) {
            --count;
        }
    }
    return count;
}

// Appends the reversed contour to out without clearing it, so callers can gather several contours
// in one buffer.
void reverseContour(std::span<const PathCommand> contour, std::vector<PathCommand>& out) {
    if (contour.empty()) return;
    const bool closed = std::any_of(contour.begin(), contour.end(),
                                    [](const PathCommand& c) { return c.isClosePath(); });
    // The ends of the segments, from the start point on.
    const Point start = contour.front().point();
    // Pointers into contour, valid while the caller's command list is unchanged.
    std::vector<const PathCommand*> segments;
    for (const PathCommand& command : contour) {
        if (command.isLineTo() || command.isCurveTo()) segments.push_back(&command);
    }
    Point last = segments.empty() ? start : segments.back()->point();
    // A closed contour that does not end at its start has an implied closing line. Reversed, that
    // line comes first and is drawn explicitly. M a L b L c Z becomes M a L c L b Z.
    const bool closingLine = closed && !(last == start);
    out.push_back(PathCommand::moveTo(closingLine ? start : last));
    if (closingLine) out.push_back(PathCommand::lineTo(last));
    for (std::size_t k = segments.size(); k-- > 0;) {
        // The start of segment k, which becomes the end of its reversed copy.
        const Point from = k == 0 ? start : segments[k - 1]->point();
        const PathCommand& segment = *segments[k];
        // The final line back to the start is left to the closing.
        if (k == 0 && closed && segment.isLineTo()) break;
        // A reversed cubic keeps its controls but swaps their order.
        out.push_back(segment.isCurveTo()
                          ? PathCommand::curveTo(segment.control2(), segment.control1(), from)
                          : PathCommand::lineTo(from));
    }
    if (closed) out.push_back(PathCommand::closePath());
}

}  // namespace

double signedArea(std::span<const PathCommand> commands) {
    std::vector<Point> polygon;
    double area = 0;
    for (const Contour& contour : contoursOf(commands)) {
        flatten(commands.subspan(contour.begin, contour.end - contour.begin), polygon);
        area += polygonArea(polygon);
    }
    return area;
}

void reverseContours(std::vector<PathCommand>& commands) {
    std::vector<PathCommand> out;
    out.reserve(commands.size() + 4);
    const std::span<const PathCommand> all(commands);
    for (const Contour& contour : contoursOf(all)) {
        reverseContour(all.subspan(contour.begin, contour.end - contour.begin), out);
    }
    commands = std::move(out);
}

void orientForNonzero(std::vector<PathCommand>& commands, bool evenOdd) {
    const std::span<const PathCommand> all(commands);
    const std::vector<Contour> contours = contoursOf(all);
    std::vector<std::vector<Point>> polygons(contours.size());
    std::vector<double> areas(contours.size());
    double total = 0;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        flatten(all.subspan(contours[i].begin, contours[i].end - contours[i].begin), polygons[i]);
        areas[i] = polygonArea(polygons[i]);
        total += areas[i];
    }
    // For nonzero, for a single contour, or when nesting would be too costly, the whole shape
    // turns as one, only when its net area is negative.
    if (!evenOdd || contours.size() > kMaxNestedContours || contours.size() < 2) {
        if (total < 0) reverseContours(commands);
        return;
    }
    // Boxes first: a contour outside another's box is not inside it.
    struct Box {
        double minX, minY, maxX, maxY;
    };
    std::vector<Box> boxes(contours.size());
    for (std::size_t i = 0; i < contours.size(); ++i) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        Box box{inf, inf, -inf, -inf};
        for (const Point& p : polygons[i]) {
            box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x),
                   std::max(box.maxY, p.y)};
        }
        boxes[i] = box;
    }
    std::vector<PathCommand> out;
    out.reserve(commands.size() + 4);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const std::span<const PathCommand> contour =
            all.subspan(contours[i].begin, contours[i].end - contours[i].begin);
        // A contour that flattens to no point at all, such as a lone closePath, is left out of the
        // output.
        if (polygons[i].empty()) continue;
        // Depth counts the other contours whose polygon winds around this contour's first point.
        const Point sample = polygons[i].front();
        int depth = 0;
        for (std::size_t j = 0; j < contours.size(); ++j) {
            if (j == i || polygons[j].empty()) continue;
            const Box& box = boxes[j];
            if (sample.x < box.minX || sample.x > box.maxX || sample.y < box.minY ||
                sample.y > box.maxY) {
                continue;
            }
            if (winding(polygons[j], sample) != 0) ++depth;
        }
        // For a ring, the outer contour has depth 0 and must be positive, and the hole has depth 1
        // and must be negative.
        const bool wantPositive = depth % 2 == 0;
        // A contour of zero area has no direction to fix and is copied as it is.
        if (areas[i] != 0 && (areas[i] > 0) != wantPositive) {
            reverseContour(contour, out);
        } else {
            out.insert(out.end(), contour.begin(), contour.end());
        }
    }
    commands = std::move(out);
}

}  // namespace quillmark::core
