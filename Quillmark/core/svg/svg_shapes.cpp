/*
 * Turns SVG shape elements into absolute path commands in the element's own user space.
 * shapeOutline picks a builder by element name: path data goes to PathConverter::parsePath, rect,
 * circle and ellipse are built here from lines and quarter-ellipse cubics, and polyline and
 * polygon read their point lists with NumberReader. Length attributes pass through length and
 * lengthOr, which resolve them by axis against the viewport and fall back when an attribute is
 * missing or does not parse. A shape that draws nothing yields an empty command list.
 */
#include "Quillmark/core/svg/svg_shapes.hpp"

#include <algorithm>
#include <optional>

#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/svg_number.hpp"

namespace quillmark::core {
namespace {

// The handle length of a quarter circle's cubic, as a fraction of the radius.
constexpr double kQuarterHandle = 0.5522847498307936;

// Picks the measure handed to SvgLength::resolve: viewport width for x, height for y, and
// viewport.diagonal() for other, which a circle's r uses.
enum class Axis { x, y, other };

double percentBase(Axis axis, const SvgViewport& viewport) {
    switch (axis) {
        case Axis::x:
            return viewport.width;
        case Axis::y:
            return viewport.height;
        case Axis::other:
            break;
    }
    return viewport.diagonal();
}

// Nothing when the attribute is absent or SvgLength::parse rejects it, which lets rect and ellipse
// tell a missing radius from a given one.
std::optional<double> length(const XmlDocument::Element& element, std::string_view name, Axis axis,
                             const SvgViewport& viewport) {
    const std::string* text = element.attribute(name);
    if (text == nullptr) return std::nullopt;
    const auto parsed = SvgLength::parse(*text);
    if (!parsed) return std::nullopt;
    return parsed->resolve(percentBase(axis, viewport));
}

double lengthOr(const XmlDocument::Element& element, std::string_view name, Axis axis,
                const SvgViewport& viewport, double fallback) {
    return length(element, name, axis, viewport).value_or(fallback);
}

// The quarter ellipse from `from` around `center`, ending at `to`.
PathCommand quarter(Point center, Point from, Point to) {
    // Each handle leaves its endpoint parallel to the other endpoint's offset from the center, the
    // tangent there. Example: center (0, 0), from (10, 0) and to (0, 10) give c1 (10, 5.52) and c2
    // (5.52, 10).
    const Point c1{from.x + (to.x - center.x) * kQuarterHandle,
                   from.y + (to.y - center.y) * kQuarterHandle};
    const Point c2{to.x + (from.x - center.x) * kQuarterHandle,
                   to.y + (from.y - center.y) * kQuarterHandle};
    return PathCommand::curveTo(c1, c2, to);
}

// Starts at the rightmost point and goes to the bottom, left and top points and back, which with y
// growing downward runs clockwise on screen.
void ellipse(std::vector<PathCommand>& out, double cx, double cy, double rx, double ry) {
    const Point center{cx, cy};
    const Point right{cx + rx, cy}, bottom{cx, cy + ry}, left{cx - rx, cy}, top{cx, cy - ry};
    out.push_back(PathCommand::moveTo(right));
    out.push_back(quarter(center, right, bottom));
    out.push_back(quarter(center, bottom, left));
    out.push_back(quarter(center, left, top));
    out.push_back(quarter(center, top, right));
    out.push_back(PathCommand::closePath());
}

std::vector<PathCommand> rect(const XmlDocument::Element& element, const SvgViewport& viewport) {
    const double x = lengthOr(element, "x", Axis::x, viewport, 0);
    const double y = lengthOr(element, "y", Axis::y, viewport, 0);
    const double w = lengthOr(element, "width", Axis::x, viewport, 0);
    const double h = lengthOr(element, "height", Axis::y, viewport, 0);
    if (!(w > 0 && h > 0)) return {};
    std::optional<double> rx = length(element, "rx", Axis::x, viewport);
    std::optional<double> ry = length(element, "ry", Axis::y, viewport);
    // Negative radii count as absent, and a missing radius copies the other, so rx="4" alone gives
    // 4 by 4 corners; both are then capped at half the side.
    if (rx && *rx < 0) rx.reset();
    if (ry && *ry < 0) ry.reset();
    if (!rx) rx = ry;
    if (!ry) ry = rx;
    const double cornerX = std::min(rx.value_or(0), w / 2);
    const double cornerY = std::min(ry.value_or(0), h / 2);
    std::vector<PathCommand> out;
    // If either corner size is zero, the corners are square and the plain outline from the
    // top-left corner is used.
    if (cornerX <= 0 || cornerY <= 0) {
        out = {PathCommand::moveTo({x, y}), PathCommand::lineTo({x + w, y}),
               PathCommand::lineTo({x + w, y + h}), PathCommand::lineTo({x, y + h}),
               PathCommand::closePath()};
        return out;
    }
    const double right = x + w, bottom = y + h;
    // Sides that the corners use up entirely get no line.
    const auto line = [&](Point to) {
        // Compares with the last command's end point. Example: w 10 with rx 8 caps cornerX at 5,
        // so the top side runs from x+5 to x+5 and is skipped.
        if (!(out.back().point() == to)) out.push_back(PathCommand::lineTo(to));
    };
    // At most one moveTo, four lines, four curves and a closePath.
    out.reserve(10);
    out.push_back(PathCommand::moveTo({x + cornerX, y}));
    line({right - cornerX, y});
    out.push_back(
        quarter({right - cornerX, y + cornerY}, {right - cornerX, y}, {right, y + cornerY}));
    line({right, bottom - cornerY});
    out.push_back(quarter({right - cornerX, bottom - cornerY}, {right, bottom - cornerY},
                          {right - cornerX, bottom}));
    line({x + cornerX, bottom});
    out.push_back(
        quarter({x + cornerX, bottom - cornerY}, {x + cornerX, bottom}, {x, bottom - cornerY}));
    line({x, y + cornerY});
    out.push_back(quarter({x + cornerX, y + cornerY}, {x, y + cornerY}, {x + cornerX, y}));
    out.push_back(PathCommand::closePath());
    return out;
}

// The points of a polyline or polygon; an odd last number and anything after an error are
// dropped.
std::vector<PathCommand> polyline(const XmlDocument::Element& element, bool closed) {
    const std::string* text = element.attribute("points");
    if (text == nullptr) return {};
    NumberReader reader(*text);
    std::vector<PathCommand> out;
    reader.skipSpaces();
    // Reads x, then y, each followed by optional spaces and one comma; the first pair becomes the
    // moveTo, later pairs lineTos, and the loop stops at the first number that fails to read.
    while (true) {
        Point p;
        if (!reader.number(p.x)) break;
        reader.skipSpacesAndComma();
        if (!reader.number(p.y)) break;
        reader.skipSpacesAndComma();
        out.push_back(out.empty() ? PathCommand::moveTo(p) : PathCommand::lineTo(p));
    }
    // Only polygon closes, and only once a point was read; a one-point polygon still gives moveTo
    // plus closePath.
    if (closed && !out.empty()) out.push_back(PathCommand::closePath());
    return out;
}

}  // namespace

bool isShapeElement(std::string_view name) {
    return name == "path" || name == "rect" || name == "circle" || name == "ellipse" ||
           name == "line" || name == "polyline" || name == "polygon";
}

std::vector<PathCommand> shapeOutline(const XmlDocument::Element& element,
                                      const SvgViewport& viewport) {
    const std::string_view name = element.name;
    if (name == "path") {
        const std::string* data = element.attribute("d");
        return data == nullptr ? std::vector<PathCommand>{} : PathConverter::parsePath(*data);
    }
    if (name == "rect") return rect(element, viewport);
    if (name == "circle") {
        // r uses the Axis::other base since it belongs to neither axis; a missing, malformed or
        // non-positive radius draws nothing.
        const double r = lengthOr(element, "r", Axis::other, viewport, 0);
        if (!(r > 0)) return {};
        std::vector<PathCommand> out;
        ellipse(out, lengthOr(element, "cx", Axis::x, viewport, 0),
                lengthOr(element, "cy", Axis::y, viewport, 0), r, r);
        return out;
    }
    if (name == "ellipse") {
        std::optional<double> rx = length(element, "rx", Axis::x, viewport);
        std::optional<double> ry = length(element, "ry", Axis::y, viewport);
        // As in rect, a missing radius copies the other, but negative radii are not dropped first,
        // so any non-positive radius, or both missing, draws nothing.
        if (!rx) rx = ry;
        if (!ry) ry = rx;
        if (!rx || !(*rx > 0) || !(*ry > 0)) return {};
        std::vector<PathCommand> out;
        ellipse(out, lengthOr(element, "cx", Axis::x, viewport, 0),
                lengthOr(element, "cy", Axis::y, viewport, 0), *rx, *ry);
        return out;
    }
    if (name == "line") {
        // An open two-point outline, every coordinate defaulting to 0, with no closePath even when
        // the ends coincide.
        return {PathCommand::moveTo({lengthOr(element, "x1", Axis::x, viewport, 0),
                                     lengthOr(element, "y1", Axis::y, viewport, 0)}),
                PathCommand::lineTo({lengthOr(element, "x2", Axis::x, viewport, 0),
                                     lengthOr(element, "y2", Axis::y, viewport, 0)})};
    }
    if (name == "polyline") return polyline(element, false);
    if (name == "polygon") return polyline(element, true);
    return {};
}

}  // namespace quillmark::core
