#pragma once

// A document controller for benchmarks: scripted panels, a manual clock, a silent log and no
// font generator.

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/manual_main_queue.hpp"
#include "Quillmark/platform/memory_settings_store.hpp"
#include "Quillmark/platform/scripted_dialogs.hpp"

namespace quillmark::bench {

class NoGenerator : public core::FontGenerationService {
  public:
    core::GeneratorAvailability checkAvailability() override { return {false, ""}; }
    void generateFont(const core::FontProject&, const std::string&, Completion) override {}
};

struct BenchController {
    platform::ManualMainQueue queue;
    platform::ScriptedDialogs dialogs;
    platform::MemorySettingsStore settings;
    core::RecentProjectsManager recent{settings};
    NoGenerator generator;
    core::ProjectManager manager{{.mainQueue = queue,
                                  .dialogs = dialogs,
                                  .recentProjects = recent,
                                  .fontGenerator = generator,
                                  .resources = {},
                                  .log = [](const std::string&) {}}};

    // Saves the current document to `path` through the save panel.
    void saveAs(const std::string& path) {
        dialogs.queueSaveAnswer(platform::SavePanelResult{path});
        manager.saveProjectAs();
    }
};

}  // namespace quillmark::bench
