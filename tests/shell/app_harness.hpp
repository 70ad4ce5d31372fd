// The application as the tests start it: the real controller, window and menus, with scripted
// panels (or the real ones), settings in memory and a workspace that records what it was asked to
// show (or the desktop a test gives).
#pragma once

#include <QApplication>
#include <QTest>
#include <type_traits>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/drop/svg_drop_delegate.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/export/font_generator.hpp"
#include "Quillmark/platform/qt/qt_background_executor.hpp"
#include "Quillmark/platform/qt/qt_dialogs.hpp"
#include "Quillmark/platform/qt/qt_main_queue.hpp"
#include "Quillmark/platform/recording_workspace.hpp"
#include "Quillmark/shell/main_window.hpp"
#include "Quillmark/shell/quillmark_app.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "tests/support/controller_fixture.hpp"
#include "tests/support/view_harness.hpp"

namespace quillmark::testing {

inline core::ResourceLocations sourceResources() {
    core::ResourceLocations resources;
    resources.developmentResourceFolder = std::filesystem::path(QUILLMARK_SOURCE_RESOURCES);
    return resources;
}

inline exporting::FontGenerator::Configuration developmentGenerator() {
    exporting::FontGenerator::Configuration configuration;
    configuration.places.developmentExecutable = QUILLMARK_DEV_INKPRESS;
    configuration.log = [](const std::string&) {};
    return configuration;
}

// The background queue and the real generator, on the controller's main queue.
struct GenerationServices {
    GenerationServices(platform::MainQueue& mainQueue, platform::BackgroundExecutor& background)
        : generator(mainQueue, background, developmentGenerator()) {}

    exporting::FontGenerator generator;
};

template <class Dialogs>
struct BasicAppHarness
    : ControllerFixture<platform::qt::QtMainQueue, Dialogs, platform::qt::QtBackgroundExecutor>,
      GenerationServices {
    platform::RecordingWorkspace workspace;
    // What the application asks of the desktop: the recording workspace unless a test gives one.
    platform::Workspace& desktop;
    core::SVGDropDelegate drop{{.projectManager = this->manager,
                                .mainQueue = this->mainQueue,
                                .background = this->background,
                                .log = [](const std::string&) {}}};
    shell::QuillmarkApp app{{.projectManager = this->manager,
                             .recentProjects = this->recent,
                             .workspace = desktop,
                             .dropDelegate = drop,
                             .resources = this->resources}};

    explicit BasicAppHarness(platform::Workspace* givenDesktop = nullptr)
        : ControllerFixture<platform::qt::QtMainQueue, Dialogs, platform::qt::QtBackgroundExecutor>(
              {.resources = sourceResources(), .keepsLog = true}),
          GenerationServices(this->mainQueue, this->background),
          desktop(givenDesktop != nullptr ? *givenDesktop : workspace) {
        this->generatorSlot.use(generator);
        if constexpr (std::is_same_v<Dialogs, platform::qt::QtDialogs>) {
            this->dialogs.setWindow(&app.window());  // as main() does
        }
        app.window().resize(1100, 760);
        app.window().show();
        settle();
    }

    shell::MainWindow& window() { return app.window(); }

    // Lets the posted work (announcements, queued alerts, refreshes) run.
    static void settle() { processEventsAndDeletions(4); }

    void importFixtures(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            paths.push_back(std::string(SHELL_FIXTURES) + "/" + name);
        }
        this->manager.importSVGFiles(paths);
        waitForImport();
    }

    // Runs the event loop until every import asked for has landed, then lets the views follow.
    void waitForImport() {
        QTRY_VERIFY_WITH_TIMEOUT(!this->manager.isImporting(), 20000);
        settle();
    }
};

// The application with scripted panels and alerts.
using AppHarness = BasicAppHarness<platform::ScriptedDialogs>;
// The application with the panels and alerts the program shows.
using RealDialogsAppHarness = BasicAppHarness<platform::qt::QtDialogs>;

}  // namespace quillmark::testing
