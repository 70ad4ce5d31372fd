#include "inkpress/cff/charstring_builder.hpp"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "inkpress/bytes/byte_writer.hpp"
#include "inkpress/cff/cff_integer.hpp"
#include "inkpress/cff/glyph_outline_bounds.hpp"
#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

constexpr int kRMoveTo = 21;
constexpr int kRLineTo = 5;
constexpr int kRRCurveTo = 8;
constexpr int kEndChar = 14;
constexpr std::size_t kMaxArgs = 48;
constexpr int kMaxOperand = 32767;
constexpr std::size_t kMaxCharstringBytes = 65535;  // readers refuse longer charstrings

Point rounded(Point p) {
    return {roundCoordinate(p.x), roundCoordinate(p.y)};
}

Point mid(Point a, Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

bool fits(Point from, Point to) {
    return std::abs(to.x - from.x) <= kMaxOperand && std::abs(to.y - from.y) <= kMaxOperand;
}

class Encoder {
  public:
    // Starts a charstring with room for a typical outline's bytes and a full operand stack.
    void start(std::size_t expectedBytes) {
        w_.clear();
        w_.reserve(expectedBytes);
        pending_.clear();
        pending_.reserve(kMaxArgs);
        pendingOp_ = 0;
    }

    void number(int v) { writeCffInteger(w_, v); }

    // Queues one segment's deltas, flushing when the operator changes or the stack is full.
    void segment(int op, std::initializer_list<int> deltas) {
        if (op != pendingOp_ || pending_.size() + deltas.size() > kMaxArgs) flush();
        pendingOp_ = op;
        pending_.insert(pending_.end(), deltas);
    }

    void flush() {
        if (pending_.empty()) return;
        for (int v : pending_) number(v);
        w_.u8(pendingOp_);
        pending_.clear();
    }

    void op(int code) {
        flush();
        w_.u8(code);
    }

    // The bytes at their exact size: every glyph keeps its charstring until the font is built,
    // while the room for writing it serves the next glyph.
    Bytes exactBytes() const { return Bytes(w_.bytes().begin(), w_.bytes().end()); }

  private:
    ByteWriter w_;
    std::vector<int> pending_;
    int pendingOp_ = 0;
};

class ContourWriter {
  public:
    explicit ContourWriter(Encoder& e) : e_(e) {}

    void moveTo(Point p) {
        // A very long jump becomes several moves; only the last one starts the contour.
        while (!fits(current_, p)) {
            const Point step = rounded(mid(current_, p));
            emitMove(step);
        }
        emitMove(p);
    }

    void lineTo(Point p) {
        if (!fits(current_, p)) {
            const Point m = rounded(mid(current_, p));
            lineTo(m);
            lineTo(p);
            return;
        }
        e_.segment(kRLineTo, {delta(p.x, current_.x), delta(p.y, current_.y)});
        current_ = p;
    }

    void curveTo(Point c1, Point c2, Point p) {
        if (!fits(current_, c1) || !fits(c1, c2) || !fits(c2, p)) {
            // Split at the middle (de Casteljau) until every step fits an operand.
            const Point a = mid(current_, c1), b = mid(c1, c2), c = mid(c2, p);
            const Point d = mid(a, b), e = mid(b, c), m = mid(d, e);
            const Point rm = rounded(m);
            curveTo(rounded(a), rounded(d), rm);
            curveTo(rounded(e), rounded(c), p);
            return;
        }
        e_.segment(kRRCurveTo, {delta(c1.x, current_.x), delta(c1.y, current_.y), delta(c2.x, c1.x),
                                delta(c2.y, c1.y), delta(p.x, c2.x), delta(p.y, c2.y)});
        current_ = p;
    }

  private:
    static int delta(double to, double from) { return static_cast<int>(to - from); }

    void emitMove(Point p) {
        e_.flush();
        e_.number(delta(p.x, current_.x));
        e_.number(delta(p.y, current_.y));
        e_.op(kRMoveTo);
        current_ = p;
    }

    Encoder& e_;
    Point current_;
};

// Buffers kept from one glyph to the next, so that building a charstring allocates only its bytes.
struct Scratch {
    Outline round;
    Encoder encoder;
};

}  // namespace

double roundCoordinate(double v) {
    return std::floor(v + 0.5);
}

Charstring buildCharstring(const Outline& outline) {
    thread_local Scratch scratch;
    Outline& round = scratch.round;
    round.resize(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Contour& c = outline[i];
        Contour& r = round[i];
        r.start = rounded(c.start);
        r.segments.clear();
        for (const Segment& s : c.segments)
            r.segments.push_back(
                {s.kind, rounded(s.control1), rounded(s.control2), rounded(s.end)});
        // The closing line back to the start is implied by the charstring.
        if (!r.segments.empty() && r.segments.back().kind == Segment::Kind::Line &&
            r.segments.back().end.x == r.start.x && r.segments.back().end.y == r.start.y)
            r.segments.pop_back();
    }

    Charstring result;
    result.hasInk = outlineBounds(round, result.box);
    std::size_t segments = 0;
    for (const Contour& c : round) segments += 1 + c.segments.size();
    Encoder& encoder = scratch.encoder;
    encoder.start(8 + 8 * segments);
    ContourWriter writer(encoder);
    for (const Contour& c : round) {
        writer.moveTo(c.start);
        for (const Segment& s : c.segments) {
            if (s.kind == Segment::Kind::Line)
                writer.lineTo(s.end);
            else
                writer.curveTo(s.control1, s.control2, s.end);
        }
    }
    encoder.op(kEndChar);
    result.bytes = encoder.exactBytes();
    if (result.bytes.size() > kMaxCharstringBytes)
        throw Failure(FailureKind::GlyphData,
                      "outline takes " + std::to_string(result.bytes.size()) +
                          " bytes as a CFF charstring; a charstring holds at most 65535 "
                          "(TrueType flavours hold up to 65535 points)");
    return result;
}

}  // namespace inkpress
