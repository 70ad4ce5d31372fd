#include "inkpress/document/path_drawing.hpp"

#include <cmath>
#include <cstdio>

#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

constexpr double kMinCoordinate = -32768;
constexpr double kMaxCoordinate = 32767;

Point readPoint(JsonObject command, std::string_view key, std::size_t index) {
    const std::string where = "path command " + std::to_string(index) + " \"" +
                              std::string(key) + "\"";
    auto e = member(command, key);
    if (!e) throw Failure("GlyphDataError", "path command " + std::to_string(index) +
                                                " lacks its \"" + std::string(key) + "\" point");
    JsonObject point = asObject(*e, where);
    Point p;
    for (const char* axis : {"x", "y"}) {
        auto v = member(point, axis);
        if (!v)
            throw Failure("GlyphDataError", where + " lacks its \"" + std::string(axis) + "\"");
        const double value = asNumber(*v, where + " \"" + axis + "\"");
        // Outlines are rounded to whole units; beyond 16 bits no outline format can hold them.
        const double r = std::floor(value + 0.5);
        if (r < kMinCoordinate || r > kMaxCoordinate) {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", value);
            throw Failure("RangeError", where + " has " + axis + " = " + text +
                                            ", outside the outline range -32768 to 32767");
        }
        (axis[0] == 'x' ? p.x : p.y) = value;
    }
    return p;
}

class OutlineRecorder {
public:
    void moveTo(Point p) {
        finish();
        contour_ = Contour{p, {}};
        open_ = true;
    }
    void lineTo(Point p) {
        ensureOpen();
        contour_.segments.push_back({Segment::Kind::Line, {}, {}, p});
    }
    void curveTo(Point c1, Point c2, Point p) {
        ensureOpen();
        contour_.segments.push_back({Segment::Kind::Cubic, c1, c2, p});
    }
    void closePath() {
        finish();
        open_ = false;
    }
    Outline take() {
        finish();
        return std::move(outline_);
    }

private:
    void ensureOpen() {
        if (open_) return;
        contour_ = Contour{contour_.start, {}};
        open_ = true;
    }
    // Closes a contour that drew something; one that only moved is dropped.
    void finish() {
        if (!open_) return;
        open_ = false;
        if (contour_.segments.empty()) return;
        const Point end = contour_.segments.back().end;
        if (end.x != contour_.start.x || end.y != contour_.start.y)
            contour_.segments.push_back({Segment::Kind::Line, {}, {}, contour_.start});
        const Point start = contour_.start;
        outline_.push_back(std::move(contour_));
        contour_ = Contour{start, {}};
    }

    Outline outline_;
    Contour contour_;
    bool open_ = false;
};

}  // namespace

Outline drawPath(JsonArray commands) {
    OutlineRecorder recorder;
    std::size_t index = 0;
    for (JsonElement element : commands) {
        JsonObject command = asObject(element, "path command " + std::to_string(index));
        std::string_view type;
        auto t = member(command, "type");
        if (!t || t->get_string().get(type) != simdjson::SUCCESS) type = {};
        if (type == "moveTo") {
            recorder.moveTo(readPoint(command, "point", index));
        } else if (type == "lineTo") {
            recorder.lineTo(readPoint(command, "point", index));
        } else if (type == "curveTo") {
            const Point c1 = readPoint(command, "control1", index);
            const Point c2 = readPoint(command, "control2", index);
            recorder.curveTo(c1, c2, readPoint(command, "point", index));
        } else if (type == "closePath") {
            recorder.closePath();
        }
        ++index;
    }
    return recorder.take();
}

}  // namespace inkpress
