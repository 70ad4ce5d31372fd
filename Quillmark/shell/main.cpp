// Starts Quillmark: the platform services on Qt, the font generator, the one document controller
// and its window, with the project the command line names.
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QThreadPool>
#include <memory>
#include <string>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/document/resource_locations.hpp"
#include "Quillmark/core/drop/svg_drop_delegate.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/core/recovery/recovery_keeper.hpp"
#include "Quillmark/export/font_generator.hpp"
#include "Quillmark/platform/qt/qt_background_executor.hpp"
#include "Quillmark/platform/qt/qt_dialogs.hpp"
#include "Quillmark/platform/qt/qt_main_queue.hpp"
#include "Quillmark/platform/qt/qt_settings_store.hpp"
#include "Quillmark/platform/qt/qt_workspace.hpp"
#include "Quillmark/shell/command_line.hpp"
#include "Quillmark/shell/main_window.hpp"
#include "Quillmark/shell/quillmark_app.hpp"
#include "Quillmark/shell/toolkit_options.hpp"
#include "Quillmark/shell/unsaved_work_guard.hpp"
#include "Quillmark/shell/widget_places_writer.hpp"

using namespace quillmark;

namespace {

// The arguments as the system gives them: bytes, which a name need not hold as UTF-8.
std::vector<std::string> argumentsOf(int argc, char* argv[]) {
    return {argv, argv + argc};
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication::setOrganizationName("Quillmark");
    QApplication::setApplicationName("Quillmark");
    QApplication::setApplicationVersion(QUILLMARK_VERSION);
    // The help, the version and a mistaken line are answered without a display: the line is read
    // first without the toolkit's own options, which the application takes out of it.
    if (const shell::CommandLine early(shell::withoutToolkitOptions(argumentsOf(argc, argv)));
        early.request() != shell::CommandLine::Request::start) {
        const QCoreApplication terminal(argc, argv);  // the usage names the program as run
        return early.answer();
    }
    QApplication application(argc, argv);
    // The application has taken its options out of argv.
    const shell::CommandLine commandLine(argumentsOf(argc, argv));
    if (commandLine.request() != shell::CommandLine::Request::start) {
        return commandLine.answer();
    }
    QApplication::setDesktopFileName("quillmark");

    const core::ResourceLocations resources = core::ResourceLocations::forRunningExecutable();
    if (const auto icon = resources.find("quillmark.svg")) {
        QApplication::setWindowIcon(QIcon(QString::fromStdString(icon->string())));
    }

    platform::qt::QtMainQueue mainQueue;
    platform::qt::QtBackgroundExecutor background;
    platform::qt::QtDialogs dialogs;
    platform::qt::QtSettingsStore settings;
    platform::qt::QtWorkspace workspace;
    core::RecentProjectsManager recentProjects(settings);
    exporting::FontGenerator::Configuration generation;
    generation.places = exporting::GeneratorPlaces::standard(resources);
    exporting::FontGenerator generator(mainQueue, background, generation);
    core::ProjectManager projectManager({.mainQueue = mainQueue,
                                         .dialogs = dialogs,
                                         .recentProjects = recentProjects,
                                         .fontGenerator = generator,
                                         .background = background,
                                         .resources = resources});
    const core::SVGDropDelegate dropDelegate(
        {.projectManager = projectManager, .mainQueue = mainQueue, .background = background});

    shell::QuillmarkApp app({.projectManager = projectManager,
                             .recentProjects = recentProjects,
                             .workspace = workspace,
                             .dropDelegate = dropDelegate,
                             .resources = resources});
    dialogs.setWindow(&app.window());
    // Modified work is kept in a recovery copy, and asked about before the window closes.
    core::RecoveryKeeper recovery({.projectManager = projectManager,
                                   .mainQueue = mainQueue,
                                   .background = background,
                                   .dialogs = dialogs});
    new shell::UnsavedWorkGuard(app.window(), projectManager, [&recovery] { recovery.writeNow(); });
    // The window opens with the frame and the glyph column it had when the last run ended.
    app.window().restoreWindowState(settings);
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&] { app.window().saveWindowState(settings); });
    app.window().show();
    // Work a Quillmark that ended without saving it left behind is offered back first.
    mainQueue.post([&recovery] { recovery.offerUnownedCopies(); });
    // The project given opens as the one chosen in Open's panel, once the window is up.
    if (!commandLine.projectPath().empty()) {
        mainQueue.post([&projectManager, path = commandLine.projectPath()] {
            projectManager.openProjectFile(path);
        });
    }
    std::unique_ptr<shell::WidgetPlacesWriter> places;
    if (const QByteArray path = qgetenv(shell::WidgetPlacesWriter::environmentVariable);
        !path.isEmpty()) {
        places = std::make_unique<shell::WidgetPlacesWriter>(QString::fromLocal8Bit(path));
    }
    const int status = QApplication::exec();
    // Work still running on the pool refers to the services above: let it end first.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
