#pragma once

// A typical 24-unit outline icon of our own, as its strokes' centre lines: a rounded frame, lines,
// small corners of the half width's radius, a circle and dots; stroked 2 wide with round caps and
// joins, within 1/1000 of its size.

#include <array>
#include <string_view>

namespace quillmark::testing {

inline constexpr std::array<std::string_view, 7> outlineIconPaths{
    "M5 4 H19 A2 2 0 0 1 21 6 V20 A2 2 0 0 1 19 22 H5 A2 2 0 0 1 3 20 V6 A2 2 0 0 1 5 4 Z",
    "M16 2 V6",
    "M8 2 V6",
    "M3 10 H21",
    "M15 21 V17 A1 1 0 0 0 14 16 H10 A1 1 0 0 0 9 17 V21",
    "M9 13 A3 3 0 1 0 15 13 A3 3 0 1 0 9 13",
    "M8 14h.01 M12 14h.01 M16 14h.01",
};
inline constexpr double outlineIconStrokeWidth = 2;
inline constexpr double outlineIconTolerance = 0.024;

}  // namespace quillmark::testing
