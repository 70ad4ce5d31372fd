// The document controller as the tests and the benchmarks build it: a main queue and a
// background executor (where imports read) of their choosing, scripted panels (or others),
// settings in memory, a font generator that is never
// available until one is given, and a silent log unless its lines are kept. Plain C++: no Qt.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/memory_settings_store.hpp"
#include "Quillmark/platform/scripted_dialogs.hpp"

namespace quillmark::testing {

// A generator for documents that are never exported: it is never available.
class UnusedGenerator : public core::FontGenerationService {
  public:
    core::GeneratorAvailability checkAvailability() override { return {}; }
    void generateFont(const core::FontProject&, const std::string&, Completion) override {}
};

// The controller's generator: it hands the exports to the one a test gives (use), and until
// then is never available.
class GeneratorSlot : public core::FontGenerationService {
  public:
    void use(core::FontGenerationService& generator) { generator_ = &generator; }

    core::GeneratorAvailability checkAvailability() override {
        return generator_ != nullptr ? generator_->checkAvailability()
                                     : unused_.checkAvailability();
    }
    void generateFont(const core::FontProject& project, const std::string& outputPath,
                      Completion completion) override {
        if (generator_ != nullptr)
            generator_->generateFont(project, outputPath, std::move(completion));
    }

  private:
    UnusedGenerator unused_;
    core::FontGenerationService* generator_ = nullptr;
};

struct ControllerOptions {
    core::ResourceLocations resources = {};
    // The log's lines go to the fixture's `log`; otherwise nowhere.
    bool keepsLog = false;
};

template <class MainQueue, class Dialogs = platform::ScriptedDialogs,
          class Background = platform::ManualBackgroundExecutor>
struct ControllerFixture {
    MainQueue mainQueue;
    Background background;
    Dialogs dialogs;
    platform::MemorySettingsStore settings;
    core::RecentProjectsManager recent{settings};
    GeneratorSlot generatorSlot;
    core::ResourceLocations resources;
    std::vector<std::string> log;
    core::ProjectManager manager;

    explicit ControllerFixture(ControllerOptions options = {})
        : resources(std::move(options.resources)),
          manager({.mainQueue = mainQueue,
                   .dialogs = dialogs,
                   .recentProjects = recent,
                   .fontGenerator = generatorSlot,
                   .background = background,
                   .resources = resources,
                   .log = options.keepsLog
                              ? core::ProjectManager::LogSink(
                                    [this](const std::string& line) { log.push_back(line); })
                              : core::ProjectManager::LogSink([](const std::string&) {})}) {}
    ControllerFixture(const ControllerFixture&) = delete;
    ControllerFixture& operator=(const ControllerFixture&) = delete;

    // Saves the current document to `path` through the scripted save panel.
    void saveAs(const std::string& path) {
        dialogs.queueSaveAnswer(platform::SavePanelResult{path});
        manager.saveProjectAs();
    }
};

}  // namespace quillmark::testing
