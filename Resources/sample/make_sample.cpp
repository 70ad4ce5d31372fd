// Draws the sample's letters as SVG files and builds Resources/Sample.fontproj from them with
// the document controller. Usage: make_sample <Resources folder>
#include <filesystem>
#include <iostream>

#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/manual_main_queue.hpp"
#include "Quillmark/platform/memory_settings_store.hpp"
#include "Quillmark/platform/scripted_dialogs.hpp"
#include "Resources/sample/sample_builder.hpp"

namespace {

// Satisfies the controller's need for a generator. It reports itself unavailable, and generateFont
// does nothing, not even call its completion.
class NoGenerator : public quillmark::core::FontGenerationService {
  public:
    quillmark::core::GeneratorAvailability checkAvailability() override { return {false, ""}; }
    void generateFont(const quillmark::core::FontProject&, const std::string&,
                      Completion) override {}
};

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmark;
    // Exit code 2 means the argument count was wrong.
    if (argc != 2) {
        std::cerr << "usage: make_sample <Resources folder>\n";
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    // The SVG files must exist before buildSample imports them from the same folder.
    sample::writeLetterSvgs(resources / "sample" / "svg");

    // On the manual queue and executor, nothing runs until this tool drains them, so the whole
    // build runs on one thread in a fixed order.
    platform::ManualMainQueue queue;
    platform::ManualBackgroundExecutor background;
    platform::ScriptedDialogs dialogs;
    platform::MemorySettingsStore settings;
    core::RecentProjectsManager recent(settings);
    NoGenerator generator;
    // The controller gets no resource places, and its log lines go to standard output.
    core::ProjectManager manager(
        {.mainQueue = queue,
         .dialogs = dialogs,
         .recentProjects = recent,
         .fontGenerator = generator,
         .background = background,
         .resources = {},
         .log = [](const std::string& line) { std::cout << line << '\n'; }});
    sample::buildSample(manager, resources / "sample" / "svg", [&] {
        // Background work and main-queue work can post to each other, so both are drained again
        // until one pass runs nothing.
        while (background.runAll() + queue.runPending() > 0) {
        }
    });
    // The answer is queued before saveProjectAs so that the scripted save panel returns this path.
    dialogs.queueSaveAnswer(platform::SavePanelResult{(resources / "Sample.fontproj").string()});
    manager.saveProjectAs();
    // Runs the main-queue work left after the save, so that its alerts are recorded before they
    // are checked.
    queue.runPending();
    // Any alert means the build failed: the first one is printed and the tool exits with 1.
    for (const auto& alert : dialogs.alertRequests()) {
        std::cerr << alert.title << ": " << alert.message << "\n";
        return 1;
    }
    return 0;
}
