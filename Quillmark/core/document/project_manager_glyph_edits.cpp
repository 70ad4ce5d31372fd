/*
 * Edits the current project's glyph list and keeps the selection in step with it. Each edit goes
 * through editProject or editProjectWithoutUndo. Deleting the selection and applying metrics open
 * one undo group: they register closures that put back copies of the prior glyphs
 * (restoreDeletedGlyphs, restoreGlyph), make the edit, close the group and announce the change.
 * Deleting one glyph and inserting the space and .notdef glyphs register no undo. Restored glyphs
 * are appended and then re-sorted by name, so their old positions are not kept.
 */
#include <algorithm>
#include <string>

#include "Quillmark/core/document/decimal_text.hpp"
#include "Quillmark/core/document/project_manager.hpp"

namespace quillmark::core {

// Removes every glyph carrying this id, with no undo entry; the selection is only rewritten when
// it held the id.
void ProjectManager::deleteGlyph(const Uuid& glyphId) {
    editProjectWithoutUndo([&](FontProject& project) {
        std::erase_if(project.glyphs, [&](const Glyph& glyph) { return glyph.id == glyphId; });
    });
    if (selectedGlyphIds_.contains(glyphId)) {
        // The selection is replaced as a whole through setSelectedGlyphIds rather than edited in
        // place.
        GlyphIdSet ids = selectedGlyphIds_;
        ids.erase(glyphId);
        setSelectedGlyphIds(std::move(ids));
    }
}

void ProjectManager::deleteSelectedGlyphs() {
    if (selectedGlyphIds_.empty()) {
        return;
    }
    // The undo closure and the edit share one group, so one undo step brings back all deleted
    // glyphs and the selection.
    undoManager_.beginUndoGrouping();
    // Copies are taken in project order before anything is erased; a selected id with no glyph
    // adds nothing.
    std::vector<Glyph> deleted;
    for (const auto& glyph : currentProject_.glyphs) {
        if (selectedGlyphIds_.contains(glyph.id)) {
            deleted.push_back(glyph);
        }
    }
    // The selection is cleared further down, so this copy serves both as the erase test and as the
    // selection the undo restores.
    GlyphIdSet saved = selectedGlyphIds_;
    undoManager_.registerUndo(this,
                              [this, deleted, saved] { restoreDeletedGlyphs(deleted, saved); });
    // The count is of selected ids, not of glyphs found; e.g. three selected ids give "Delete 3
    // Glyphs".
    undoManager_.setActionName("Delete " + std::to_string(selectedGlyphIds_.size()) + " Glyphs");
    editProject([&](FontProject& project) {
        std::erase_if(project.glyphs, [&](const Glyph& glyph) { return saved.contains(glyph.id); });
    });
    setSelectedGlyphIds({});
    undoManager_.endUndoGrouping();
    announceChange();
}

// The glyphs are appended and then sorted by name, so they land where the name order puts them.
// The selection is set only after that sort.
void ProjectManager::restoreDeletedGlyphs(const std::vector<Glyph>& deleted,
                                          const GlyphIdSet& selection) {
    editProject([&](FontProject& project) {
        project.glyphs.insert(project.glyphs.end(), deleted.begin(), deleted.end());
    });
    sortGlyphsByName();
    setSelectedGlyphIds(selection);
    announceChange();
}

// A parameter left empty leaves that metric unchanged on every glyph. Each selected glyph gets its
// own undo closure inside one group, and ids with no glyph are skipped.
void ProjectManager::applyMetricsToSelectedGlyphs(std::optional<double> leftSideBearing,
                                                  std::optional<double> rightSideBearing,
                                                  std::optional<double> verticalOffset,
                                                  std::optional<double> scale) {
    if (selectedGlyphIds_.empty()) {
        return;
    }
    undoManager_.beginUndoGrouping();
    for (const auto& id : selectedGlyphIds_) {
        const Glyph* found = findGlyph(id);
        if (!found) {
            continue;
        }
        // A full copy taken before the edit, so undo puts back the whole glyph and not only the
        // metrics that were set.
        Glyph saved = *found;
        editGlyph(id, [&](Glyph& glyph) {
            if (leftSideBearing) {
                glyph.setLeftSideBearing(*leftSideBearing);
            }
            if (rightSideBearing) {
                glyph.setRightSideBearing(*rightSideBearing);
            }
            if (verticalOffset) {
                glyph.setVerticalOffset(*verticalOffset);
            }
            if (scale) {
                glyph.setScale(*scale);
            }
        });
        undoManager_.registerUndo(this, [this, id, saved] { restoreGlyph(id, saved); });
    }
    undoManager_.setActionName("Apply Metrics to " + std::to_string(selectedGlyphIds_.size()) +
                               " Glyphs");
    undoManager_.endUndoGrouping();
    announceChange();
}

// Overwrites the glyph wholesale with the saved copy, and announces a change only when editGlyph
// returns true.
void ProjectManager::restoreGlyph(const Uuid& glyphId, const Glyph& saved) {
    if (editGlyph(glyphId, [&](Glyph& glyph) { glyph = saved; })) {
        announceChange();
    }
}

// A quarter-em-wide glyph with an empty box, e.g. unitsPerEm 1000 gives width 250 and viewBox
// 0,0,250,1000. It is inserted at the front, unsorted and without undo.
void ProjectManager::addSpaceGlyph() {
    const double unitsPerEm = static_cast<double>(currentProject_.unitsPerEm);
    const double width = unitsPerEm * 0.25;
    Glyph glyph;
    glyph.unicode = " ";
    glyph.name = "space";
    glyph.viewBox = {0, 0, width, unitsPerEm};
    glyph.storeMetrics({width, 0, 0, 0, 1});
    glyph.boundingBox = {0, 0, 0, 0};
    editProjectWithoutUndo([&](FontProject& project) {
        project.glyphs.insert(project.glyphs.begin(), std::move(glyph));
    });
}

// A rectangle inset 50 units from a half-em box. E.g. unitsPerEm 1000, ascender 800, descender
// -200 give width 500, corners (50,-150) and (450,750), and a bounding box 400 wide and 900 high.
void ProjectManager::addNotdefGlyph() {
    const double unitsPerEm = static_cast<double>(currentProject_.unitsPerEm);
    const double ascender = currentProject_.ascender;
    const double descender = currentProject_.descender;
    const double width = unitsPerEm * 0.5;
    const double bottom = descender + 50;
    const double right = width - 50;
    const double top = ascender - 50;
    const std::string left = shortestDecimalText(50);
    Glyph glyph;
    glyph.name = ".notdef";
    // svgPath and fontPath describe the same closed rectangle, one as path text and one as
    // commands.
    glyph.svgPath = "M " + left + " " + shortestDecimalText(bottom) + " L " +
                    shortestDecimalText(right) + " " + shortestDecimalText(bottom) + " L " +
                    shortestDecimalText(right) + " " + shortestDecimalText(top) + " L " + left +
                    " " + shortestDecimalText(top) + " Z";
    // The viewBox spans descender to ascender, so its height is ascender minus descender.
    glyph.viewBox = {0, descender, width, ascender - descender};
    glyph.storeMetrics({width, 0, 0, 0, 1});
    glyph.boundingBox = {50, bottom, width - 100, ascender - descender - 100};
    glyph.fontPath = {
        PathCommand::moveTo({50, bottom}), PathCommand::lineTo({right, bottom}),
        PathCommand::lineTo({right, top}), PathCommand::lineTo({50, top}),
        PathCommand::closePath(),
    };
    editProjectWithoutUndo([&](FontProject& project) {
        project.glyphs.insert(project.glyphs.begin(), std::move(glyph));
    });
}

}  // namespace quillmark::core
