/*
 * Builds an Outline of closed contours from path command inputs. add checks each command, its
 * kind, its points and their coordinates, then passes it to moveTo, lineTo, curveTo or closePath.
 * The contour under construction lives in contour_. finish adds a closing line back to the
 * contour's start when needed and moves the contour into outline_. clear keeps the old contours'
 * segment vectors in spare_ so that restart can reuse their storage, and outline() finishes any
 * open contour before returning.
 */
#include "inkpress/document/path_drawing.hpp"

#include <cmath>
#include <cstdio>

#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

constexpr double kMinCoordinate = -32768;
constexpr double kMaxCoordinate = 32767;

// For example: path command 3 "control1".
std::string pointName(std::string_view key, std::size_t index) {
    return "path command " + std::to_string(index) + " \"" + std::string(key) + "\"";
}

[[noreturn]] void missingCommandPoint(std::string_view key, std::size_t index) {
    throw Failure(FailureKind::GlyphData, "path command " + std::to_string(index) +
                                              " lacks its \"" + std::string(key) + "\"");
}

[[noreturn]] void missingAxis(std::string_view key, std::size_t index, const char* axis) {
    throw Failure(FailureKind::GlyphData,
                  pointName(key, index) + " lacks its \"" + std::string(axis) + "\"");
}

[[noreturn]] void outOfRange(std::string_view key, std::size_t index, char axis, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    throw Failure(FailureKind::Range, pointName(key, index) + " has " + axis + " = " + text +
                                          ", outside the outline range -32768 to 32767");
}

[[noreturn]] void wrongKind(const std::string& what, const char* expected, JsonKind kind) {
    throw Failure(FailureKind::Type, what + " must be " + expected + ", not " + jsonKindName(kind));
}

// The check uses the rounded value, but the value returned is the unrounded one. 32767.4 rounds to
// 32767 and passes, while 32767.5 rounds to 32768 and fails. -32768.5 rounds to -32768 and passes.
double readCoordinate(const CoordinateInput& coordinate, const char* axis, std::string_view key,
                      std::size_t index) {
    if (!coordinate.present) missingAxis(key, index, axis);
    if (coordinate.kind != JsonKind::Number)
        wrongKind(pointName(key, index) + " \"" + axis + "\"", "a number", coordinate.kind);
    const double value = coordinate.value;
    // Outlines are rounded to whole units; beyond 16 bits no outline format can hold them.
    const double r = std::floor(value + 0.5);
    if (r < kMinCoordinate || r > kMaxCoordinate) outOfRange(key, index, axis[0], value);
    return value;
}

Point readPoint(const PointInput& point, std::string_view key, std::size_t index) {
    if (!point.present) missingCommandPoint(key, index);
    if (point.kind != JsonKind::Object) wrongKind(pointName(key, index), "an object", point.kind);
    return {readCoordinate(point.x, "x", key, index), readCoordinate(point.y, "y", key, index)};
}

}  // namespace

void PathDrawing::add(const PathCommandInput& command) {
    using Type = PathCommandInput::Type;
    // The index is taken before any check, so every command, including a failing or None one, uses
    // up its own number; counting starts at 0 after clear.
    const std::size_t index = index_++;
    if (command.kind != JsonKind::Object)
        wrongKind("path command " + std::to_string(index), "an object", command.kind);
    switch (command.type) {
        case Type::MoveTo:
            moveTo(readPoint(command.point, "point", index));
            break;
        case Type::LineTo:
            lineTo(readPoint(command.point, "point", index));
            break;
        case Type::CurveTo: {
            // The points are read in the order control1, control2, point, so the first one missing
            // or bad is the one named in the failure.
            const Point c1 = readPoint(command.control1, "control1", index);
            const Point c2 = readPoint(command.control2, "control2", index);
            curveTo(c1, c2, readPoint(command.point, "point", index));
            break;
        }
        case Type::ClosePath:
            closePath();
            break;
        // A command with no recognized type only uses up its index.
        case Type::None:
            break;
    }
}

// Finishing first puts the previous contour into the outline before the new start replaces it.
void PathDrawing::moveTo(Point p) {
    finish();
    contour_.start = p;
    contour_.segments.clear();
    open_ = true;
}

// Without a moveTo, the contour starts from contour_.start as it stands. That is the previous
// contour's start after a closePath, or a default point after clear.
void PathDrawing::lineTo(Point p) {
    ensureOpen();
    contour_.segments.push_back({Segment::Kind::Line, {}, {}, p});
}

void PathDrawing::curveTo(Point c1, Point c2, Point p) {
    ensureOpen();
    contour_.segments.push_back({Segment::Kind::Cubic, c1, c2, p});
}

void PathDrawing::closePath() {
    finish();
    open_ = false;
}

// Because this finishes the open contour, drawing more after calling it begins a new contour.
const Outline& PathDrawing::outline() {
    finish();
    return outline_;
}

// The contours' segment vectors move to spare_, so later contours reuse their storage.
void PathDrawing::clear() {
    for (Contour& contour : outline_) spare_.push_back(std::move(contour));
    outline_.clear();
    contour_.start = {};
    contour_.segments.clear();
    open_ = false;
    index_ = 0;
}

// Clearing drops any segments left over if the contour was closed without being finished into the
// outline.
void PathDrawing::ensureOpen() {
    if (open_) return;
    contour_.segments.clear();
    open_ = true;
}

// Needed because the segment vector was moved into the outline; a spare vector is cleared of the
// segments it held earlier.
void PathDrawing::restart(Point start) {
    contour_.start = start;
    if (spare_.empty()) {
        contour_.segments = {};
    } else {
        contour_.segments = std::move(spare_.back().segments);
        contour_.segments.clear();
        spare_.pop_back();
    }
}

void PathDrawing::finish() {
    if (!open_) return;
    open_ = false;
    // A contour with no segments, such as a moveTo followed directly by another moveTo, is
    // dropped.
    if (contour_.segments.empty()) return;
    const Point end = contour_.segments.back().end;
    // With start (0,0) and a last segment ending at (10,0), a line back to (0,0) is added; if the
    // last segment already ends at the start, nothing is added.
    if (end.x != contour_.start.x || end.y != contour_.start.y)
        contour_.segments.push_back({Segment::Kind::Line, {}, {}, contour_.start});
    const Point start = contour_.start;
    outline_.push_back(std::move(contour_));
    restart(start);
}

}  // namespace inkpress
