/*
 * Compares glyphs with a relative tolerance and hashes a whole project into 64 bits. The near
 * overloads descend from numbers to points, rectangles, commands, metrics and glyphs, requiring
 * ids and texts to match exactly. projectFingerprint feeds every field in a fixed order into
 * Fingerprint, which mixes one 64-bit word at a time; counts and lengths go in ahead of lists and
 * texts so that differently split contents give different words.
 */
#include "Quillmark/core/model/project_equivalence.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace quillmark::core {

namespace {

// Far below any step an editor makes, far above what a round trip of a few operations rounds.
constexpr double relativeRounding = 1e-9;

// The margin scales with the larger magnitude but never drops below 1e-9 absolute: near(1000,
// 1000.0000005) holds, as does near(0, 5e-10), while near(0, 2e-9) does not.
bool near(double a, double b) {
    if (a == b) {
        return true;
    }
    const double magnitude = std::max({1.0, std::abs(a), std::abs(b)});
    return std::abs(a - b) <= relativeRounding * magnitude;
}

bool near(const Point& a, const Point& b) {
    return near(a.x, b.x) && near(a.y, b.y);
}

bool near(const Rect& a, const Rect& b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height);
}

bool near(const PathCommand& a, const PathCommand& b) {
    if (a.kind() != b.kind()) {
        return false;
    }
    // Equal kinds give equal point counts, so pb can be indexed alongside pa.
    const auto pa = a.points();
    const auto pb = b.points();
    for (std::size_t i = 0; i < pa.size(); ++i) {
        if (!near(pa[i], pb[i])) {
            return false;
        }
    }
    return true;
}

bool near(const GlyphMetrics& a, const GlyphMetrics& b) {
    return near(a.advanceWidth, b.advanceWidth) && near(a.leftSideBearing, b.leftSideBearing) &&
           near(a.rightSideBearing, b.rightSideBearing) &&
           near(a.verticalOffset, b.verticalOffset) && near(a.scale, b.scale);
}

bool near(const Glyph& a, const Glyph& b) {
    // The four-iterator std::equal also fails when the outlines have different numbers of
    // commands.
    return a.id == b.id && a.unicode == b.unicode && a.name == b.name && a.svgPath == b.svgPath &&
           near(a.viewBox, b.viewBox) && near(a.boundingBox, b.boundingBox) &&
           near(a.metrics(), b.metrics()) &&
           std::equal(a.fontPath.begin(), a.fontPath.end(), b.fontPath.begin(), b.fontPath.end(),
                      [](const PathCommand& x, const PathCommand& y) { return near(x, y); });
}

// A 64-bit hash fed word by word (the mixing of xxHash64's rounds).
class Fingerprint {
  public:
    void word(std::uint64_t value) {
        state_ ^= value * 0xC2B2AE3D27D4EB4FULL;
        state_ = std::rotl(state_, 31) * 0x9E3779B185EBCA87ULL;
        state_ += 0x165667B19E3779F9ULL;
    }
    // Example: a 10-byte text feeds its length, one 8-byte chunk, then the last 2 bytes
    // zero-filled in one word; a rest word is fed even when the length is a multiple of 8.
    void text(std::string_view text) {
        word(text.size());
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, text.data() + i, 8);
            word(chunk);
        }
        std::uint64_t rest = 0;
        std::memcpy(&rest, text.data() + i, text.size() - i);
        word(rest);
    }
    // To a millionth of a unit, where that is a whole number; otherwise the value's bits.
    void number(double value) {
        // Example: 1.5 feeds 1500000 and 0.0000004 rounds to 0, so it fingerprints like zero; a
        // negative result is converted to unsigned by wrapping, as the language defines.
        const double scaled = value * 1e6;
        if (std::abs(scaled) < 9e15) {
            word(static_cast<std::uint64_t>(std::llround(scaled)));
        } else {
            // Large values and non-finite ones take this branch and are compared bit for bit.
            word(std::bit_cast<std::uint64_t>(value));
        }
    }
    void id(const Uuid& id) {
        std::uint64_t halves[2];
        std::memcpy(halves, id.bytes().data(), 16);
        word(halves[0]);
        word(halves[1]);
    }
    void point(const Point& p) {
        number(p.x);
        number(p.y);
    }
    void rect(const Rect& r) {
        number(r.x);
        number(r.y);
        number(r.width);
        number(r.height);
    }
    std::uint64_t value() const { return state_; }

  private:
    std::uint64_t state_ = 0x27D4EB2F165667C5ULL;
};

}  // namespace

std::uint64_t projectFingerprint(const FontProject& project) {
    Fingerprint f;
    f.id(project.id);
    for (const std::string* text :
         {&project.name, &project.designer, &project.version, &project.copyright}) {
        f.text(*text);
    }
    // unitsPerEm is an integer, so it goes in as its own bits, unrounded.
    f.word(static_cast<std::uint64_t>(project.unitsPerEm));
    for (const double value : {project.ascender, project.descender, project.capHeight,
                               project.xHeight, project.lineGap}) {
        f.number(value);
    }
    f.word(project.glyphs.size());
    for (const Glyph& glyph : project.glyphs) {
        f.id(glyph.id);
        // The presence flag keeps an absent unicode apart from an empty one, since both then feed
        // an empty text.
        f.word(glyph.unicode.has_value());
        f.text(glyph.unicode.value_or(std::string()));
        f.text(glyph.name);
        f.text(glyph.svgPath);
        f.rect(glyph.viewBox);
        f.rect(glyph.boundingBox);
        const GlyphMetrics& m = glyph.metrics();
        for (const double value :
             {m.advanceWidth, m.leftSideBearing, m.rightSideBearing, m.verticalOffset, m.scale}) {
            f.number(value);
        }
        f.word(glyph.fontPath.size());
        for (const PathCommand& command : glyph.fontPath) {
            // The kind is fed so that a moveTo and a lineTo at the same point differ.
            f.word(static_cast<std::uint64_t>(command.kind()));
            for (const Point& p : command.points()) {
                f.point(p);
            }
        }
    }
    f.word(project.kerningPairs.size());
    for (const KerningPair& pair : project.kerningPairs) {
        f.id(pair.id);
        f.text(pair.leftGlyph);
        f.text(pair.rightGlyph);
        f.number(pair.value);
    }
    return f.value();
}

bool equivalentGlyphs(const Glyph& a, const Glyph& b) {
    return near(a, b);
}

}  // namespace quillmark::core
