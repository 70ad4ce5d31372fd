#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// The form glyph names are matched and sorted by: their NFC form, which plain ASCII already is.
// Two names are the same under canonical equivalence exactly when their keys are equal, and
// UTF-8 byte order of the keys is code-point order (upper case before lower case).
std::string nameKey(std::string_view name) {
    return isAscii(name) ? std::string(name) : platform::unicode::toNFC(name);
}

std::vector<std::string> nameKeys(const std::vector<Glyph>& glyphs) {
    std::vector<std::string> keys;
    keys.reserve(glyphs.size());
    for (const Glyph& glyph : glyphs) {
        keys.push_back(nameKey(glyph.name));
    }
    return keys;
}

}  // namespace

void ProjectManager::sortGlyphsByName() {
    sortGlyphsByName(nameKeys(currentProject_.glyphs));
}

void ProjectManager::sortGlyphsByName(const std::vector<std::string>& keys) {
    editProject([&](FontProject& project) {
        // A stable sort of positions by key, so each name is normalised once, not per comparison.
        std::vector<std::size_t> order(project.glyphs.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        // Glyph i goes to where order names it, one cycle of moves at a time, in place.
        auto& glyphs = project.glyphs;
        std::vector<bool> placed(order.size(), false);
        for (std::size_t start = 0; start < order.size(); ++start) {
            if (placed[start] || order[start] == start) {
                continue;
            }
            Glyph first = std::move(glyphs[start]);
            std::size_t to = start;
            for (std::size_t from = order[to]; from != start; from = order[to]) {
                glyphs[to] = std::move(glyphs[from]);
                placed[to] = true;
                to = from;
            }
            glyphs[to] = std::move(first);
            placed[to] = true;
        }
    });
}

void ProjectManager::importSVGs() {
    platform::OpenPanelRequest request;
    request.message = "Select SVG files to import as glyphs";
    request.allowedExtensions = {"svg"};
    request.allowsMultipleSelection = true;
    request.kindName = "SVG Images";
    request.folder = panelFolder_;
    services_.dialogs.showOpenPanel(std::move(request),
                                    guarded([this](std::optional<std::vector<std::string>> paths) {
                                        if (!paths) {
                                            return;
                                        }
                                        if (!paths->empty()) {
                                            rememberPanelFolderOf(paths->front());
                                        }
                                        importSVGFiles(*paths);
                                    }));
}

void ProjectManager::importSVGFiles(const std::vector<std::string>& paths) {
    // Each glyph's name key, and the first glyph of each key: one look-up per file.
    std::vector<std::string> keys = nameKeys(currentProject_.glyphs);
    std::unordered_map<std::string, std::size_t> firstWithKey;
    firstWithKey.reserve(keys.size() + paths.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        firstWithKey.emplace(keys[i], i);
    }
    currentProject_.glyphs.reserve(currentProject_.glyphs.size() + paths.size());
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

        std::string key = nameKey(glyph.name);
        const auto existing = firstWithKey.find(key);
        if (existing != firstWithKey.end()) {
            // The replacement's name has the same key, so the index stays as it is.
            const std::size_t position = existing->second;
            const Glyph& old = currentProject_.glyphs[position];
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
            firstWithKey.emplace(key, keys.size());
            keys.push_back(std::move(key));
            editProject([&](FontProject& project) { project.glyphs.push_back(std::move(glyph)); });
        }
    }
    sortGlyphsByName(keys);
    if (lastImported) {
        selectGlyph(*lastImported);
        setSelectedTab(0);
    }
}

}  // namespace quillmark::core
