// The glyph tab tests' document controller on manual queues, with the SVG drop target; plus small
// glyphs made to measure.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillmark/core/drop/svg_drop_delegate.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/manual_main_queue.hpp"
#include "tests/support/view_harness.hpp"

namespace quillmark::testing {

struct GlyphTabHarness : ViewHarness<platform::ManualMainQueue> {
    // The copies of a drop and the import's reading both run on the harness's background.
    core::SVGDropDelegate drop{{.projectManager = manager,
                                .mainQueue = mainQueue,
                                .background = background,
                                .log = [](const std::string&) {}}};

    // Lets the queued refreshes and deferred deletions run.
    static void settle() { processEventsAndDeletions(3); }

    // Runs the background work and the main queue's due tasks until neither has any left.
    void runQueues() {
        while (background.runAll() + mainQueue.runPending() > 0) {
        }
    }

    void setGlyphs(std::vector<core::Glyph> glyphs) {
        core::FontProject project = manager.currentProject();
        project.glyphs = std::move(glyphs);
        manager.setCurrentProject(std::move(project));
        settle();
    }

    const core::Glyph& glyph(const std::string& name) const {
        for (const core::Glyph& glyph : manager.currentProject().glyphs) {
            if (glyph.name == name) {
                return glyph;
            }
        }
        throw std::logic_error("no glyph " + name);
    }

    core::Uuid id(const std::string& name) const { return glyph(name).id; }

    std::vector<std::string> names(const std::vector<core::Glyph>& glyphs) const {
        std::vector<std::string> result;
        for (const core::Glyph& glyph : glyphs) {
            result.push_back(glyph.name);
        }
        return result;
    }

    core::ProjectManager::GlyphIdSet ids(const std::vector<std::string>& glyphNames) const {
        core::ProjectManager::GlyphIdSet result;
        for (const std::string& name : glyphNames) {
            result.insert(id(name));
        }
        return result;
    }
};

// A rectangle from (left, bottom) to (right, top) with its box, and metrics that fit it.
inline core::Glyph boxGlyph(std::string name, std::optional<std::string> unicode = std::nullopt,
                            double left = 50, double bottom = 0, double right = 450,
                            double top = 700) {
    core::Glyph glyph;
    glyph.name = std::move(name);
    glyph.unicode = std::move(unicode);
    glyph.fontPath = {core::PathCommand::moveTo({left, bottom}),
                      core::PathCommand::lineTo({right, bottom}),
                      core::PathCommand::lineTo({right, top}),
                      core::PathCommand::lineTo({left, top}), core::PathCommand::closePath()};
    glyph.boundingBox = {left, bottom, right - left, top - bottom};
    glyph.storeMetrics({.advanceWidth = right + 50,
                        .leftSideBearing = left,
                        .rightSideBearing = 50,
                        .verticalOffset = 0,
                        .scale = 1});
    return glyph;
}

}  // namespace quillmark::testing
