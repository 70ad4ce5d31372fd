#pragma once

// The curve at a fixed distance beside a cubic piece, as cubics within a tolerance of it.

#include <vector>

#include "Quillmark/core/svg/cubic_bezier.hpp"

namespace quillmark::core {

// Appends cubics that run from piece.p0 + distance * n0 to piece.p3 + distance * n1 (n the left
// normal) and stay within `tolerance` of the points at `distance` from the piece, measured on
// samples. The piece should turn little, have no inflection, and curve no tighter than the
// distance on the side it is offset to; otherwise the pieces get smaller until a depth bound.
void appendOffsetCurve(const CubicBezier& piece, double distance, double tolerance,
                       std::vector<CubicBezier>& out);

}  // namespace quillmark::core
