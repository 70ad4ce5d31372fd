// How the text preview sets a sample text in the font under construction: lines, the glyph each
// character draws with, pen positions with kerning, the content size and the hit boxes of clicks.
// Plain values in, plain values out: each character is looked up once, when the layout is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Quillmark/core/model/font_project.hpp"
#include "Quillmark/core/model/geometry.hpp"
#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/core/model/kerning_pair.hpp"
#include "Quillmark/preview/preview_glyph_index.hpp"

namespace quillmark::preview {

// The font-wide values the preview reads.
struct PreviewMetrics {
    std::int64_t unitsPerEm = 1000;
    double ascender = 800;
    double descender = -200;
    double lineGap = 200;

    static PreviewMetrics of(const core::FontProject& project) {
        return {project.unitsPerEm, project.ascender, project.descender, project.lineGap};
    }
    bool operator==(const PreviewMetrics&) const = default;
};

// The hit box of one drawn character (glyph clicks).
struct CharacterInfo {
    std::string character;
    std::string glyphName;  // ".notdef" when the character fell back to that glyph
    core::Rect bounds;      // content points, origin top-left, y down

    bool operator==(const CharacterInfo&) const = default;
};

// The hit box of two characters next to each other in the text, both drawn (pair clicks).
struct CharacterPairInfo {
    std::string leftCharacter;
    std::string rightCharacter;
    std::string leftGlyph;
    std::string rightGlyph;
    core::Rect bounds;

    bool operator==(const CharacterPairInfo&) const = default;
};

// minX <= x < maxX and minY <= y < maxY.
bool boxContains(const core::Rect& box, double x, double y);

class PreviewLayout {
  public:
    static constexpr double margin = 20;

    // One drawn character of a line: its glyph, its index among the line's characters, its pen x.
    struct PlacedGlyph {
        const core::Glyph* glyph;
        std::size_t index;
        double x;
    };
    struct LineWalk {
        std::vector<PlacedGlyph> glyphs;
        double endX = 0;
    };

    // The glyphs must outlive the layout.
    PreviewLayout(std::string_view text, const std::vector<core::Glyph>& glyphs,
                  const std::vector<core::KerningPair>& kerningPairs, PreviewMetrics metrics,
                  double fontSize);
    // The same with an index already brought up to date with these lists; the layout keeps no
    // reference to the index.
    PreviewLayout(std::string_view text, const std::vector<core::Glyph>& glyphs,
                  const std::vector<core::KerningPair>& kerningPairs,
                  const PreviewGlyphIndex& index, PreviewMetrics metrics, double fontSize);

    // Points per font unit; 0 while units per em is not positive.
    double scale() const { return scale_; }
    double lineHeight() const { return lineHeight_; }
    double firstBaseline() const { return margin + metrics_.ascender * scale_; }

    // Each line's user-perceived characters; there is always at least one line.
    const std::vector<std::vector<std::string>>& lines() const { return lines_; }

    // The glyph that draws character `index` of line `line` (its own, else ".notdef"), or none.
    const core::Glyph* resolveGlyph(std::size_t line, std::size_t index) const;
    // Font units to add after the glyph drawn for character `index` of line `line`.
    double lookupKerning(std::size_t line, std::size_t index) const;

    // The pen walk over one line starting at x0.
    LineWalk walkLine(std::size_t line, double x0) const;

    double contentWidth() const;
    double contentHeight() const;

    std::vector<CharacterInfo> characterBoxes() const;
    std::vector<CharacterPairInfo> characterPairBoxes() const;

  private:
    // What one character of a line does to the pen.
    struct Step {
        const core::Glyph* glyph = nullptr;  // none: moves a quarter em (a space) or nothing
        double kerning = 0;
        bool space = false;
    };
    double boxHeight() const;

    PreviewMetrics metrics_;
    double scale_ = 0;
    double lineHeight_ = 0;
    double contentWidth_ = 0;
    std::vector<std::vector<std::string>> lines_;
    std::vector<std::vector<Step>> steps_;  // one per character of each line
};

// The text as lines: cut at every line feed, vertical tab, form feed, carriage return, next line,
// line separator and paragraph separator, each a separator of its own.
std::vector<std::string> splitPreviewLines(std::string_view text);

}  // namespace quillmark::preview
