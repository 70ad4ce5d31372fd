#include "Quillmark/preview/preview_layout.hpp"

#include <algorithm>
#include <unordered_set>

#include "Quillmark/platform/unicode.hpp"

namespace quillmark::ui {

namespace {

// Texts match under canonical equivalence: compare their composed forms.
std::string matchKey(std::string_view text) {
    return platform::unicode::toNFC(text);
}

// Byte length of the line separator starting at text[i], or 0.
std::size_t separatorLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned c = byte(i);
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

PreviewLayout::PreviewLayout(std::string_view text, const std::vector<core::Glyph>& glyphs,
                             const std::vector<core::KerningPair>& kerningPairs,
                             PreviewMetrics metrics, double fontSize)
    : metrics_(metrics) {
    // Without a positive em there is no scale: everything collapses onto the margins.
    scale_ = metrics.unitsPerEm > 0 ? fontSize / static_cast<double>(metrics.unitsPerEm) : 0;
    lineHeight_ = scale_ * ((metrics.ascender - metrics.descender) + metrics.lineGap);

    for (const std::string& line : splitPreviewLines(text)) {
        lines_.push_back(platform::unicode::graphemeClusters(line));
    }
    // Only the glyphs of the text's characters and the pairs between them can take part, so the
    // maps hold those alone: a large project costs one pass over its lists, no copies.
    std::unordered_set<std::string> characters;
    for (const std::vector<std::string>& line : lines_) {
        for (const std::string& character : line) {
            characters.insert(matchKey(character));
        }
    }
    for (const core::Glyph& glyph : glyphs) {
        if (glyph.unicode) {
            if (std::string key = matchKey(*glyph.unicode); characters.contains(key)) {
                characterMap_[std::move(key)] = &glyph;
            }
        }
        if (!notdef_ && glyph.name == ".notdef") {
            notdef_ = &glyph;
        }
    }
    // Left glyphs are the drawn ones (".notdef" among them), right glyphs the mapped ones.
    std::unordered_set<std::string> rightNames;
    for (const auto& [character, glyph] : characterMap_) {
        rightNames.insert(matchKey(glyph->name));
    }
    std::unordered_set<std::string> leftNames = rightNames;
    if (notdef_) {
        leftNames.insert(matchKey(notdef_->name));
    }
    for (const core::KerningPair& pair : kerningPairs) {
        if (leftNames.contains(matchKey(pair.leftGlyph)) &&
            rightNames.contains(matchKey(pair.rightGlyph))) {
            kerning_.try_emplace({matchKey(pair.leftGlyph), matchKey(pair.rightGlyph)}, pair.value);
        }
    }
}

const core::Glyph* PreviewLayout::mappedGlyph(std::string_view character) const {
    const auto found = characterMap_.find(matchKey(character));
    return found == characterMap_.end() ? nullptr : found->second;
}

const core::Glyph* PreviewLayout::resolveGlyph(std::string_view character) const {
    const core::Glyph* glyph = mappedGlyph(character);
    return glyph ? glyph : notdef_;
}

double PreviewLayout::lookupKerning(const core::Glyph& glyph, std::size_t line,
                                    std::size_t index) const {
    const std::vector<std::string>& characters = lines_.at(line);
    if (index + 1 >= characters.size()) {
        return 0;
    }
    const core::Glyph* next = mappedGlyph(characters[index + 1]);
    if (!next) {
        return 0;
    }
    const auto found = kerning_.find({matchKey(glyph.name), matchKey(next->name)});
    return found == kerning_.end() ? 0 : found->second;
}

PreviewLayout::LineWalk PreviewLayout::walkLine(std::size_t line, double x0) const {
    LineWalk walk;
    double x = x0;
    const std::vector<std::string>& characters = lines_.at(line);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const core::Glyph* glyph = resolveGlyph(characters[i]);
        if (!glyph) {
            if (characters[i] == " ") {
                x += static_cast<double>(metrics_.unitsPerEm) * 0.25 * scale_;
            }
            continue;
        }
        walk.glyphs.push_back({glyph, i, x});
        x += scale_ * (glyph->advanceWidth() + lookupKerning(*glyph, line, i));
    }
    walk.endX = x;
    return walk;
}

double PreviewLayout::contentWidth() const {
    double widest = 0;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        widest = std::max(widest, walkLine(line, 0).endX);
    }
    return widest + 2 * margin;
}

double PreviewLayout::contentHeight() const {
    return lineHeight_ * static_cast<double>(lines_.size()) + 2 * margin;
}

double PreviewLayout::boxHeight() const {
    return std::max(1.0, lineHeight_);
}

std::vector<CharacterInfo> PreviewLayout::characterBoxes() const {
    std::vector<CharacterInfo> boxes;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        const double top = margin + static_cast<double>(line) * lineHeight_;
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
        if (lines_[line].size() < 2) {
            continue;
        }
        const double top = margin + static_cast<double>(line) * lineHeight_;
        const std::vector<PlacedGlyph> placed = walkLine(line, margin).glyphs;
        for (std::size_t j = 0; j + 1 < placed.size(); ++j) {
            const PlacedGlyph& a = placed[j];
            const PlacedGlyph& b = placed[j + 1];
            if (b.index != a.index + 1) {
                continue;
            }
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

}  // namespace quillmark::ui
