// The kerning views' tests' document controller on the Qt main queue; with small square glyphs
// and pairs to fill the project.
#pragma once

#include <string>
#include <vector>

#include "Quillmark/platform/qt/qt_main_queue.hpp"
#include "tests/support/view_harness.hpp"

namespace quillmark::testing {

// A glyph whose outline is the square from (0, 0) to (side, side), advancing by advance.
inline core::Glyph squareGlyph(const std::string& name, double advance = 500, double side = 400) {
    core::Glyph glyph;
    glyph.name = name;
    glyph.fontPath = {core::PathCommand::moveTo({0, 0}), core::PathCommand::lineTo({side, 0}),
                      core::PathCommand::lineTo({side, side}), core::PathCommand::lineTo({0, side}),
                      core::PathCommand::closePath()};
    glyph.boundingBox = {0, 0, side, side};
    core::GlyphMetrics metrics;
    metrics.advanceWidth = advance;
    metrics.rightSideBearing = advance - side;
    glyph.storeMetrics(metrics);
    return glyph;
}

inline core::KerningPair pair(const std::string& left, const std::string& right, double value = 0) {
    core::KerningPair made;
    made.leftGlyph = left;
    made.rightGlyph = right;
    made.value = value;
    return made;
}

struct KerningHarness : ViewHarness<platform::qt::QtMainQueue> {
    // A project with these glyphs (squares) and pairs.
    void load(const std::vector<std::string>& glyphNames,
              std::vector<core::KerningPair> pairs = {}) {
        core::FontProject project;
        for (const std::string& name : glyphNames) {
            project.glyphs.push_back(squareGlyph(name));
        }
        project.kerningPairs = std::move(pairs);
        manager.setCurrentProject(std::move(project));
        settle();
    }

    const std::vector<core::KerningPair>& pairs() const {
        return manager.currentProject().kerningPairs;
    }

    // Lets the queued announcements and refreshes run.
    static void settle() { processEventsAndDeletions(4); }
};

}  // namespace quillmark::testing
