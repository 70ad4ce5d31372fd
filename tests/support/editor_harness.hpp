// The editor tests' document controller on a manual main queue, with undo and redo as the menu
// runs them; and glyphs with a square outline.
#pragma once

#include <QTest>
#include <string>
#include <vector>

#include "Quillmark/platform/manual_main_queue.hpp"
#include "tests/support/view_harness.hpp"

namespace quillmark::testing {

// A square outline from (x, 0) to (x + size, size), with the spacing an import gives it.
inline core::Glyph squareGlyph(const std::string& name, double x = 50, double size = 500) {
    core::Glyph glyph;
    glyph.name = name;
    glyph.unicode = name;
    glyph.fontPath = {core::PathCommand::moveTo({x, 0}), core::PathCommand::lineTo({x + size, 0}),
                      core::PathCommand::lineTo({x + size, size}),
                      core::PathCommand::lineTo({x, size}), core::PathCommand::closePath()};
    glyph.boundingBox = {x, 0, size, size};
    glyph.viewBox = {0, 0, 100, 100};
    glyph.storeMetrics({.advanceWidth = x + size + 50,
                        .leftSideBearing = x,
                        .rightSideBearing = 50,
                        .verticalOffset = 0,
                        .scale = 1});
    return glyph;
}

struct EditorHarness : ViewHarness<platform::ManualMainQueue> {
    // A project holding these glyphs, in this order.
    explicit EditorHarness(std::vector<core::Glyph> glyphs = {squareGlyph("A")}) {
        manager.editProject([&](core::FontProject& project) { project.glyphs = glyphs; });
        settle();
    }

    const core::Glyph& glyph(std::size_t index = 0) const {
        return manager.currentProject().glyphs.at(index);
    }
    core::Uuid id(std::size_t index = 0) const { return glyph(index).id; }
    platform::UndoManager& undo() { return manager.undoManager(); }

    // The menu's Undo and Redo.
    void undoStep() {
        QVERIFY(undo().canUndo());
        undo().undo();
        manager.announceChange();
        settle();
    }
    void redoStep() {
        QVERIFY(undo().canRedo());
        undo().redo();
        manager.announceChange();
        settle();
    }

    // Lets queued work (announcements, the editor's loading step, refreshes) run.
    static void settle() { processEvents(3); }
};

}  // namespace quillmark::testing
