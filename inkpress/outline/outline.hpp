// A glyph outline as inkpress draws it from the font-data document: closed contours of line and
// cubic segments in font units, y up, coordinates exactly as given (fractions included).
#pragma once

#include <vector>

namespace inkpress {

struct Point {
    double x = 0;
    double y = 0;
};

struct Segment {
    enum class Kind { Line, Cubic };
    Kind kind = Kind::Line;
    Point control1;  // cubic only
    Point control2;  // cubic only
    Point end;
};

// A contour that drew something; it is always closed (the last segment's end joins the start).
struct Contour {
    Point start;
    std::vector<Segment> segments;
};

using Outline = std::vector<Contour>;

}  // namespace inkpress
