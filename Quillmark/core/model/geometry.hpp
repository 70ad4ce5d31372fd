#pragma once

// Points and rectangles in 64-bit floating point, as outlines and boxes are measured.

#include <algorithm>
#include <cmath>

namespace quillmark::core {

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

// A rectangle given by its origin and a size that may be negative; the edges are the
// smaller and larger of the origin and the origin plus the size.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return std::min(x, x + width); }
    double right() const { return std::max(x, x + width); }
    double bottom() const { return std::min(y, y + height); }
    double top() const { return std::max(y, y + height); }
    double absWidth() const { return std::abs(width); }
    double absHeight() const { return std::abs(height); }

    bool operator==(const Rect&) const = default;
};

}  // namespace quillmark::core
