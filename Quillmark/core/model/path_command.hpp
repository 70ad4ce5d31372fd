#pragma once

// One outline command of a glyph: moveTo(point), lineTo(point),
// curveTo(first control, second control, end) or closePath.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "Quillmark/core/model/geometry.hpp"

namespace quillmark::core {

class PathCommand {
  public:
    enum class Kind : std::uint8_t { moveTo, lineTo, curveTo, closePath };

    // A closePath.
    PathCommand() = default;

    static PathCommand moveTo(Point point) { return {Kind::moveTo, point, {}, {}}; }
    static PathCommand lineTo(Point point) { return {Kind::lineTo, point, {}, {}}; }
    static PathCommand curveTo(Point control1, Point control2, Point end) {
        return {Kind::curveTo, control1, control2, end};
    }
    static PathCommand closePath() { return {}; }

    Kind kind() const { return kind_; }
    bool isMoveTo() const { return kind_ == Kind::moveTo; }
    bool isLineTo() const { return kind_ == Kind::lineTo; }
    bool isCurveTo() const { return kind_ == Kind::curveTo; }
    bool isClosePath() const { return kind_ == Kind::closePath; }

    // The points the case carries, in order: 1 for moveTo/lineTo, 3 for curveTo
    // (control1, control2, end), 0 for closePath.
    std::size_t pointCount() const;
    std::span<const Point> points() const { return {points_.data(), pointCount()}; }
    std::span<Point> points() { return {points_.data(), pointCount()}; }

    // moveTo/lineTo: their point; curveTo: the end point; closePath: (0, 0).
    Point point() const;
    // curveTo only (other cases give (0, 0)).
    Point control1() const { return kind_ == Kind::curveTo ? points_[0] : Point{}; }
    Point control2() const { return kind_ == Kind::curveTo ? points_[1] : Point{}; }
    Point end() const { return point(); }

    // Points not carried by the case are always (0, 0), so equality compares what matters.
    bool operator==(const PathCommand&) const = default;

  private:
    PathCommand(Kind kind, Point a, Point b, Point c) : kind_(kind), points_{a, b, c} {}

    Kind kind_ = Kind::closePath;
    std::array<Point, 3> points_{};
};

// "moveTo", "lineTo", "curveTo", "closePath": the case names used in stored files.
std::string_view caseName(PathCommand::Kind kind);

inline std::size_t PathCommand::pointCount() const {
    switch (kind_) {
        case Kind::moveTo:
        case Kind::lineTo:
            return 1;
        case Kind::curveTo:
            return 3;
        case Kind::closePath:
            break;
    }
    return 0;
}

inline Point PathCommand::point() const {
    switch (kind_) {
        case Kind::moveTo:
        case Kind::lineTo:
            return points_[0];
        case Kind::curveTo:
            return points_[2];
        case Kind::closePath:
            break;
    }
    return {};
}

}  // namespace quillmark::core
