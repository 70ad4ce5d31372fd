// A document controller for the kerning views' tests: scripted panels, settings in memory, a
// generator that is never run; with small square glyphs and pairs to fill the project.
#pragma once

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/memory_settings_store.hpp"
#include "Quillmark/platform/qt/qt_main_queue.hpp"
#include "Quillmark/platform/scripted_dialogs.hpp"
#include "Quillmark/shell/project_manager_bridge.hpp"

namespace quillmark::testing {

class IdleGenerator : public core::FontGenerationService {
  public:
    core::GeneratorAvailability checkAvailability() override { return {}; }
    void generateFont(const core::FontProject&, const std::string&, Completion) override {}
};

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

struct KerningHarness {
    platform::qt::QtMainQueue mainQueue;
    platform::ScriptedDialogs dialogs;
    platform::MemorySettingsStore settings;
    core::RecentProjectsManager recent{settings};
    IdleGenerator generator;
    core::ProjectManager manager{{.mainQueue = mainQueue,
                                  .dialogs = dialogs,
                                  .recentProjects = recent,
                                  .fontGenerator = generator,
                                  .log = [](const std::string&) {}}};
    ui::ProjectManagerBridge bridge{manager};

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
    static void settle() {
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

}  // namespace quillmark::testing
