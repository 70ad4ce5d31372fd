#include <algorithm>
#include <memory>
#include <string_view>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/svg_parser.hpp"
#include "Quillmark/platform/unicode.hpp"

namespace quillmark::core {

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Glyph names compare under canonical equivalence; plain ASCII names need no normalisation.
bool sameName(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    if (isAscii(a) && isAscii(b)) {
        return false;
    }
    return platform::unicode::canonicallyEqual(a, b);
}

// Plain code-point order of the composed names (upper case before lower case).
bool nameBefore(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        return a < b;
    }
    return platform::unicode::compareCodePoints(a, b) < 0;
}

}  // namespace

void ProjectManager::sortGlyphsByName() {
    editProject([](FontProject& project) {
        std::stable_sort(project.glyphs.begin(), project.glyphs.end(),
                         [](const Glyph& a, const Glyph& b) { return nameBefore(a.name, b.name); });
    });
}

void ProjectManager::importSVGs() {
    platform::OpenPanelRequest request;
    request.message = "Select SVG files to import as glyphs";
    request.allowedExtensions = {"svg"};
    request.allowsMultipleSelection = true;
    services_.dialogs.showOpenPanel(std::move(request),
                                    guarded([this](std::optional<std::vector<std::string>> paths) {
                                        if (paths) {
                                            importSVGFiles(*paths);
                                        }
                                    }));
}

void ProjectManager::importSVGFiles(const std::vector<std::string>& paths) {
    std::optional<Uuid> lastImported;
    const double unitsPerEm = static_cast<double>(currentProject_.unitsPerEm);
    for (const auto& path : paths) {
        std::optional<Glyph> parsed = SVGParser::parse(path);
        if (!parsed) {
            continue;
        }
        Glyph glyph = std::move(*parsed);
        auto conversion = PathConverter::convert(glyph.svgPath, glyph.viewBox, unitsPerEm);
        glyph.fontPath = std::move(conversion.commands);
        glyph.boundingBox = conversion.boundingBox;

        auto& glyphs = currentProject_.glyphs;
        const auto existing = std::find_if(glyphs.begin(), glyphs.end(), [&](const Glyph& old) {
            return sameName(old.name, glyph.name);
        });
        if (existing != glyphs.end()) {
            const auto position = static_cast<std::size_t>(existing - glyphs.begin());
            const Glyph& old = *existing;
            glyph.unicode = old.unicode;
            glyph.setScale(old.scale());
            glyph.setVerticalOffset(old.verticalOffset());
            glyph.setLeftSideBearing(old.leftSideBearing());
            glyph.setAdvanceWidth(old.advanceWidth());
            glyph.setRightSideBearing(old.rightSideBearing());
            lastImported = glyph.id;
            editProject([&](FontProject& project) { project.glyphs[position] = std::move(glyph); });
        } else {
            glyph.setLeftSideBearing(50);
            glyph.setRightSideBearing(50);
            glyph.setAdvanceWidth(glyph.boundingBox.absWidth() + glyph.leftSideBearing() +
                                  glyph.rightSideBearing());
            lastImported = glyph.id;
            editProject([&](FontProject& project) { project.glyphs.push_back(std::move(glyph)); });
        }
    }
    sortGlyphsByName();
    if (lastImported) {
        selectGlyph(*lastImported);
        setSelectedTab(0);
    }
}

}  // namespace quillmark::core
