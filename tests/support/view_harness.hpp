// The document controller as the view tests build it: a main queue of the test's choosing,
// scripted panels, settings in memory and a generator that is never run, seen through the bridge.
#pragma once

#include <QApplication>
#include <QTest>
#include <string>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/memory_settings_store.hpp"
#include "Quillmark/platform/scripted_dialogs.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::testing {

// The views never export.
class UnusedGenerator : public core::FontGenerationService {
  public:
    core::GeneratorAvailability checkAvailability() override { return {}; }
    void generateFont(const core::FontProject&, const std::string&, Completion) override {}
};

template <class MainQueue>
struct ViewHarness {
    MainQueue mainQueue;
    platform::ScriptedDialogs dialogs;
    platform::MemorySettingsStore settings;
    core::RecentProjectsManager recent{settings};
    UnusedGenerator generator;
    platform::ManualBackgroundExecutor background;
    core::ProjectManager manager{{.mainQueue = mainQueue,
                                  .dialogs = dialogs,
                                  .recentProjects = recent,
                                  .fontGenerator = generator,
                                  .background = background,
                                  .log = [](const std::string&) {}}};
    ui::ProjectManagerBridge bridge{manager};
};

// Runs the event loop `turns` times.
inline void processEvents(int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        QCoreApplication::processEvents();
    }
}

// Runs the event loop `turns` times, each time also carrying out the deferred deletions.
inline void processEventsAndDeletions(int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace quillmark::testing
