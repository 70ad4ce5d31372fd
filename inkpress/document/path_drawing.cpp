#include "inkpress/document/path_drawing.hpp"

#include <cmath>
#include <cstdio>

#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

constexpr double kMinCoordinate = -32768;
constexpr double kMaxCoordinate = 32767;

std::string pointName(std::string_view key, std::size_t index) {
    return "path command " + std::to_string(index) + " \"" + std::string(key) + "\"";
}

[[noreturn]] void missingCommandPoint(std::string_view key, std::size_t index) {
    throw Failure("GlyphDataError", "path command " + std::to_string(index) + " lacks its \"" +
                                        std::string(key) + "\"");
}

[[noreturn]] void missingAxis(std::string_view key, std::size_t index, const char* axis) {
    throw Failure("GlyphDataError",
                  pointName(key, index) + " lacks its \"" + std::string(axis) + "\"");
}

[[noreturn]] void outOfRange(std::string_view key, std::size_t index, char axis, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    throw Failure("RangeError", pointName(key, index) + " has " + axis + " = " + text +
                                    ", outside the outline range -32768 to 32767");
}

double readCoordinate(JsonObject point, const char* axis, std::string_view key, std::size_t index) {
    JsonElement v;
    if (point.at_key(axis).get(v) != simdjson::SUCCESS) missingAxis(key, index, axis);
    if (!isNumber(v)) asNumber(v, pointName(key, index) + " \"" + axis + "\"");  // throws
    const double value = v.get_double().value();
    // Outlines are rounded to whole units; beyond 16 bits no outline format can hold them.
    const double r = std::floor(value + 0.5);
    if (r < kMinCoordinate || r > kMaxCoordinate) outOfRange(key, index, axis[0], value);
    return value;
}

Point readPoint(JsonObject command, std::string_view key, std::size_t index) {
    JsonElement e;
    if (command.at_key(key).get(e) != simdjson::SUCCESS) missingCommandPoint(key, index);
    JsonObject point;
    if (e.get_object().get(point) != simdjson::SUCCESS) asObject(e, pointName(key, index));
    return {readCoordinate(point, "x", key, index), readCoordinate(point, "y", key, index)};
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
        JsonObject command;
        if (element.get_object().get(command) != simdjson::SUCCESS)
            asObject(element, "path command " + std::to_string(index));  // throws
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
