#pragma once

// Turns the contours of a filled shape so that the nonzero rule, which fonts fill with, paints
// what the shape's own fill rule paints, and so that shapes laid over each other add up rather
// than cancel: positive contours (positive signed area with y down) for ink.

#include <span>
#include <vector>

#include "Quillmark/core/model/path_command.hpp"

namespace quillmark::core {

// The signed area of the contours (closed implicitly), curves measured along a fine polygon;
// positive when they run clockwise on screen with y down.
double signedArea(std::span<const PathCommand> commands);

// evenodd: each contour turned by its nesting, the outermost positive, holes negative, and so
// on. nonzero: every contour reversed when the shape's net area is negative.
void orientForNonzero(std::vector<PathCommand>& commands, bool evenOdd);

// The same contours, each run the other way round.
void reverseContours(std::vector<PathCommand>& commands);

}  // namespace quillmark::core
