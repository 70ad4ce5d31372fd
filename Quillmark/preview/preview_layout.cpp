/*
 * Lays a sample text out line by line for the preview. The text is cut into lines at line
 * separators and each line into user-perceived characters. The constructor then resolves, once,
 * the glyph each character draws with (its own, else ".notdef") and the kerning after it, and
 * stores these as one Step per character. walkLine turns a line's steps into pen positions. The
 * content width, the glyph hit boxes and the pair hit boxes are all built from those walks, with
 * line tops at margin plus line times lineHeight.
 */
#include "Quillmark/preview/preview_layout.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "Quillmark/platform/unicode.hpp"

namespace quillmark::preview {

namespace {

// Texts match under canonical equivalence: compare their composed forms.
std::string matchKey(std::string_view text) {
    return platform::unicode::toNFC(text);
}

// Multiplies the first position by a fixed constant before the xor, so a pair and its swap usually
// hash apart.
struct PositionPairHash {
    std::size_t operator()(const std::pair<std::size_t, std::size_t>& positions) const {
        return positions.first * 0x9e3779b97f4a7c15ULL ^ positions.second;
    }
};

// Byte length of the line separator starting at text[i], or 0.
std::size_t separatorLength(std::string_view text, std::size_t i) {
    // Reads past the end as 0, so a multi-byte separator cut off at the end of the text is not
    // matched and nothing out of range is read.
    const auto byte = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned c = byte(i);
    // Each of these four bytes is its own separator, so "a\r\nb" splits into "a", "" and "b".
    if (c >= 0x0A && c <= 0x0D) {
        return 1;
    }
    if (c == 0xC2 && byte(i + 1) == 0x85) {
        return 2;  // U+0085
    }
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) {
        return 3;  // U+2028, U+2029
    }
    return 0;
}

}  // namespace

bool boxContains(const core::Rect& box, double x, double y) {
    return box.left() <= x && x < box.right() && box.bottom() <= y && y < box.top();
}

std::vector<std::string> splitPreviewLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Separator bytes go into no line. The piece after the last separator is always pushed, so ""
    // gives one empty line and "ab\n" gives "ab" and "".
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = separatorLength(text, i)) {
            lines.emplace_back(text.substr(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// Builds a temporary index from the two lists, used only while this layout is made.
PreviewLayout::PreviewLayout(std::string_view text, const std::vector<core::Glyph>& glyphs,
                             const std::vector<core::KerningPair>& kerningPairs,
                             PreviewMetrics metrics, double fontSize)
    : PreviewLayout(text, glyphs, kerningPairs, PreviewGlyphIndex(glyphs, kerningPairs), metrics,
                    fontSize) {}

PreviewLayout::PreviewLayout(std::string_view text, const std::vector<core::Glyph>& glyphs,
                             const std::vector<core::KerningPair>& kerningPairs,
                             const PreviewGlyphIndex& index, PreviewMetrics metrics,
                             double fontSize)
    : metrics_(metrics) {
    // Without a positive em there is no scale: everything collapses onto the margins.
    scale_ = metrics.unitsPerEm > 0 ? fontSize / static_cast<double>(metrics.unitsPerEm) : 0;
    // At 48 points with the default metrics, scale is 48 / 1000 = 0.048 and the line height is
    // 0.048 × (800 + 200 + 200) = 57.6 points.
    lineHeight_ = scale_ * ((metrics.ascender - metrics.descender) + metrics.lineGap);

    for (const std::string& line : splitPreviewLines(text)) {
        lines_.push_back(platform::unicode::graphemeClusters(line));
    }
    // A text repeats few distinct characters: each is composed and looked up once.
    std::unordered_map<std::string, std::optional<std::size_t>> mapped;
    const auto mappedPosition = [&](const std::string& character) {
        // try_emplace adds an empty optional. The index is queried only on first sight, so a
        // character without a glyph is also remembered and not looked up again.
        auto [found, added] = mapped.try_emplace(character);
        if (added) {
            found->second = index.characterPosition(matchKey(character));
        }
        return found->second;
    };
    // So is each pair of glyphs that stand next to each other.
    std::unordered_map<std::pair<std::size_t, std::size_t>, double, PositionPairHash> kerned;
    const auto kerningBetween = [&](std::size_t left, std::size_t right) {
        // A pair with no kerning entry is cached as 0.
        auto [found, added] = kerned.try_emplace({left, right}, 0.0);
        if (added) {
            if (const auto pair =
                    index.pairPosition(index.composedName(left), index.composedName(right))) {
                found->second = kerningPairs[*pair].value;
            }
        }
        return found->second;
    };
    const std::optional<std::size_t> notdef = index.notdefPosition();
    steps_.reserve(lines_.size());
    for (const std::vector<std::string>& characters : lines_) {
        // One default Step per character, so steps_ and lines_ match index for index.
        std::vector<Step>& steps = steps_.emplace_back(characters.size());
        std::optional<std::size_t> next =
            characters.empty() ? std::nullopt : mappedPosition(characters[0]);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // next is looked up one character ahead and carried over, so each character's position
            // is fetched once per line position.
            const std::optional<std::size_t> own = next;
            next = i + 1 < characters.size() ? mappedPosition(characters[i + 1]) : std::nullopt;
            // With neither its own glyph nor ".notdef", a character draws nothing; only a plain
            // space still moves the pen.
            const std::optional<std::size_t> drawn = own ? own : notdef;
            Step& step = steps[i];
            if (!drawn) {
                step.space = characters[i] == " ";
                continue;
            }
            step.glyph = &glyphs[*drawn];
            // Kerning looks the next character up in the character map alone.
            if (next) {
                step.kerning = kerningBetween(*drawn, *next);
            }
        }
    }
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        // Widths are measured from x = 0; the margins on both sides are added once after the
        // widest line is known.
        contentWidth_ = std::max(contentWidth_, walkLine(line, 0).endX);
    }
    contentWidth_ += 2 * margin;
}

const core::Glyph* PreviewLayout::resolveGlyph(std::size_t line, std::size_t index) const {
    // at() throws std::out_of_range for a line or character index outside the layout.
    return steps_.at(line).at(index).glyph;
}

double PreviewLayout::lookupKerning(std::size_t line, std::size_t index) const {
    return steps_.at(line).at(index).kerning;
}

PreviewLayout::LineWalk PreviewLayout::walkLine(std::size_t line, double x0) const {
    LineWalk walk;
    double x = x0;
    const std::vector<Step>& steps = steps_.at(line);
    walk.glyphs.reserve(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (!step.glyph) {
            if (step.space) {
                // A quarter em in points: at 48 points this is 1000 × 0.25 × 0.048 = 12.
                x += static_cast<double>(metrics_.unitsPerEm) * 0.25 * scale_;
            }
            continue;
        }
        walk.glyphs.push_back({step.glyph, i, x});
        // Kerning is in font units, so it is added to the advance before scaling.
        x += scale_ * (step.glyph->advanceWidth() + step.kerning);
    }
    walk.endX = x;
    return walk;
}

double PreviewLayout::contentWidth() const {
    return contentWidth_;
}

double PreviewLayout::contentHeight() const {
    // Three lines at 57.6 points each give 172.8 + 40 = 212.8.
    return lineHeight_ * static_cast<double>(lines_.size()) + 2 * margin;
}

double PreviewLayout::boxHeight() const {
    // At least one point tall, so boxes keep a hit area when the scale is 0.
    return std::max(1.0, lineHeight_);
}

std::vector<CharacterInfo> PreviewLayout::characterBoxes() const {
    std::vector<CharacterInfo> boxes;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        const double top = margin + static_cast<double>(line) * lineHeight_;
        // Only drawn characters get a box. placed.index maps back to the text character, even
        // after skipped characters.
        for (const PlacedGlyph& placed : walkLine(line, margin).glyphs) {
            const double width = std::max(1.0, scale_ * placed.glyph->advanceWidth());
            boxes.push_back({lines_[line][placed.index],
                             placed.glyph->name,
                             {placed.x, top, width, boxHeight()}});
        }
    }
    return boxes;
}

std::vector<CharacterPairInfo> PreviewLayout::characterPairBoxes() const {
    std::vector<CharacterPairInfo> boxes;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        // A line with fewer than two characters cannot hold a pair.
        if (lines_[line].size() < 2) {
            continue;
        }
        const double top = margin + static_cast<double>(line) * lineHeight_;
        const std::vector<PlacedGlyph> placed = walkLine(line, margin).glyphs;
        for (std::size_t j = 0; j + 1 < placed.size(); ++j) {
            const PlacedGlyph& a = placed[j];
            const PlacedGlyph& b = placed[j + 1];
            // A pair counts only when both characters are next to each other in the text, so a
            // space or an undrawn character between two glyphs breaks it.
            if (b.index != a.index + 1) {
                continue;
            }
            // The box reaches to the next drawn glyph's pen x when there is one, taking in kerning
            // and any space before it. Otherwise it ends at the right glyph's own advance.
            const double rightEnd =
                j + 2 < placed.size() ? placed[j + 2].x : b.x + scale_ * b.glyph->advanceWidth();
            boxes.push_back({lines_[line][a.index],
                             lines_[line][b.index],
                             a.glyph->name,
                             b.glyph->name,
                             {a.x, top, std::max(1.0, rightEnd - a.x), boxHeight()}});
        }
    }
    return boxes;
}

}  // namespace quillmark::preview
