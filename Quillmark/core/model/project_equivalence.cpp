#include "Quillmark/core/model/project_equivalence.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quillmark::core {

namespace {

// Far below any step an editor makes, far above what a round trip of a few operations rounds.
constexpr double relativeRounding = 1e-9;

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
    return a.id == b.id && a.unicode == b.unicode && a.name == b.name && a.svgPath == b.svgPath &&
           near(a.viewBox, b.viewBox) && near(a.boundingBox, b.boundingBox) &&
           near(a.metrics(), b.metrics()) &&
           std::equal(a.fontPath.begin(), a.fontPath.end(), b.fontPath.begin(), b.fontPath.end(),
                      [](const PathCommand& x, const PathCommand& y) { return near(x, y); });
}

bool near(const KerningPair& a, const KerningPair& b) {
    return a.id == b.id && a.leftGlyph == b.leftGlyph && a.rightGlyph == b.rightGlyph &&
           near(a.value, b.value);
}

template <typename T>
bool nearAll(const std::vector<T>& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const T& x, const T& y) { return near(x, y); });
}

}  // namespace

bool equivalentGlyphs(const Glyph& a, const Glyph& b) {
    return near(a, b);
}

bool equivalentProjects(const FontProject& a, const FontProject& b) {
    return a.id == b.id && a.name == b.name && a.designer == b.designer && a.version == b.version &&
           a.copyright == b.copyright && a.unitsPerEm == b.unitsPerEm &&
           near(a.ascender, b.ascender) && near(a.descender, b.descender) &&
           near(a.capHeight, b.capHeight) && near(a.xHeight, b.xHeight) &&
           near(a.lineGap, b.lineGap) && nearAll(a.glyphs, b.glyphs) &&
           nearAll(a.kerningPairs, b.kerningPairs);
}

}  // namespace quillmark::core
