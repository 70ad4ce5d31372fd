/*
 * Drives the font pipeline end to end: a ProjectManager wired to manual queues, scripted dialogs
 * and in-memory settings imports fixture SVGs or opens the sample project, then exports through a
 * FontGenerator that runs the built inkpress executable. Each export is stepped by hand: queued
 * alert and save answers, the main queue advanced past the start delay, then the background and
 * main queues drained. The written files are checked by their first four bytes, by ots-sanitize,
 * and by hb-shape to show that the A/V kerning pair changes the advances. Every case is skipped
 * when inkpress is not an executable at the configured path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/export/font_generator.hpp"
#include "Quillmark/platform/child_process.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/manual_main_queue.hpp"
#include "Quillmark/platform/memory_settings_store.hpp"
#include "Quillmark/platform/scripted_dialogs.hpp"

namespace quillmark::exporting {
namespace {

bool isExecutable(const std::string& path) {
    // access with X_OK returns 0 only when the file exists and this process may execute it.
    return ::access(path.c_str(), X_OK) == 0;
}

std::string readHead(const std::string& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // gcount is the number of bytes actually read, so a file shorter than `count` yields a shorter
    // string rather than trailing zeros.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

platform::ChildProcessResult run(const std::string& program,
                                 const std::vector<std::string>& arguments) {
    auto outcome = platform::ChildProcess::run(program, arguments);
    if (const auto* error = std::get_if<platform::ChildProcessError>(&outcome)) {
        // A launch error records a failure and returns a value-initialised result, so the checks
        // that follow fail instead of reading an empty variant.
        ADD_FAILURE() << program << ": " << error->message;
        return {};
    }
    return std::get<platform::ChildProcessResult>(outcome);
}

// The whole road from SVG files to font files: the controller imports, checks and exports
// through the real FontGenerator, which runs the real inkpress.
class EndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!isExecutable(QUILLMARK_DEV_INKPRESS)) {
            // GTEST_SKIP in SetUp skips the body, but TearDown still runs with folder_ empty,
            // which is why TearDown checks for it.
            GTEST_SKIP() << "inkpress is not built at " << QUILLMARK_DEV_INKPRESS;
        }
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillmark-e2e-" + core::Uuid::generate().toString());
        std::filesystem::create_directories(folder_ / "tmp");
        GeneratorPlaces places;
        places.developmentExecutable = QUILLMARK_DEV_INKPRESS;
        // The generator is made first because the manager is given a reference to *generator_.
        generator_ = std::make_unique<FontGenerator>(
            queue, background,
            FontGenerator::Configuration{places, folder_ / "tmp",
                                         [this](const std::string& line) { log.push_back(line); }});
        core::ResourceLocations resources;
        resources.developmentResourceFolder = QUILLMARK_SOURCE_RESOURCES;
        manager_ = std::make_unique<core::ProjectManager>(core::ProjectManager::Services{
            .mainQueue = queue,
            .dialogs = dialogs,
            .recentProjects = recent,
            .fontGenerator = *generator_,
            .background = background,
            .resources = resources,
            .log = [this](const std::string& line) { log.push_back(line); },
        });
    }
    void TearDown() override {
        // The manager goes first, while the objects it refers to still exist; remove_all with an
        // error_code reports failure there instead of throwing.
        manager_.reset();
        std::error_code ignored;
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    // Exports through the menu's road, answering the warnings alert and the panel.
    core::ExportStatus exportTo(const std::string& path, int formatIndex) {
        // The scripted answers are consumed in order: the warnings alert first, then the save
        // panel, with the format chosen by index.
        dialogs.queueAlertAnswer(0);  // "Export Anyway" (the small test font has findings)
        dialogs.queueSaveAnswer(platform::SavePanelResult{path, formatIndex});
        manager_->requestExport();
        queue.runPending();
        // The export starts only after exportStartDelaySeconds on the main queue; advancing fires
        // it, and the status must already read exporting before the background work runs.
        queue.advance(core::ProjectManager::exportStartDelaySeconds);
        EXPECT_EQ(manager_->exportStatus().kind, core::ExportStatus::Kind::exporting);
        // The background run does the generator's work, and the next main-queue pass delivers the
        // outcome to the manager.
        background.runAll();
        queue.runPending();
        const core::ExportStatus status = manager_->exportStatus();
        // Clearing the flag lets the next export in the loop start.
        manager_->setIsExporting(false);  // the sheet's Done button
        return status;
    }

    static void expectSanitized(const std::string& font) {
        const auto result = run("/usr/bin/ots-sanitize", {font});
        EXPECT_EQ(result.status, 0) << font << "\n"
                                    << result.standardOutput << result.standardError;
    }

    // The advances HarfBuzz gives "AV", with and without the kern feature.
    static std::pair<std::string, std::string> shapedAdvances(const std::string& font) {
        // hb-shape prints each glyph with its advance; the output is compared with the kern
        // feature on and turned off.
        const auto kerned = run("/usr/bin/hb-shape", {"--no-glyph-names", font, "AV"});
        const auto plain =
            run("/usr/bin/hb-shape", {"--no-glyph-names", "--features=-kern", font, "AV"});
        return {kerned.standardOutput, plain.standardOutput};
    }

    std::filesystem::path folder_;
    platform::ManualMainQueue queue;
    platform::ManualBackgroundExecutor background;
    platform::ScriptedDialogs dialogs;
    platform::MemorySettingsStore settings;
    core::RecentProjectsManager recent{settings};
    std::unique_ptr<FontGenerator> generator_;
    std::unique_ptr<core::ProjectManager> manager_;
    std::vector<std::string> log;
};

TEST_F(EndToEndTest, ImportedOutlinesBecomeSanitizedFontsInEveryFormat) {
    const std::filesystem::path fixtures = QUILLMARK_EXPORT_FIXTURES;
    std::vector<std::string> svgs;
    for (const char* name : {"A.svg", "V.svg", "o.svg", "period.svg"}) {
        svgs.push_back((fixtures / name).string());
    }
    manager_->importSVGFiles(svgs);
    background.runAll();
    queue.runPending();  // the import lands
    manager_->addSpaceGlyph();
    manager_->addNotdefGlyph();
    manager_->editProject([](core::FontProject& project) {
        project.name = "Quillmark Test";
        project.kerningPairs.push_back({core::Uuid::generate(), "A", "V", -120});
    });
    // Four imported outlines plus the space and .notdef glyphs make 6.
    ASSERT_EQ(manager_->currentProject().glyphs.size(), 6u);

    const struct {
        const char* extension;
        std::string magic;
    } formats[] = {
        {"otf", "OTTO"},
        {"ttf", std::string("\0\1\0\0", 4)},
        {"woff", "wOFF"},
        {"woff2", "wOF2"},
    };
    for (std::size_t i = 0; i < std::size(formats); ++i) {
        const std::string path =
            (folder_ / ("Test Font." + std::string(formats[i].extension))).string();
        // The loop index is passed as the save panel's format index, so the table's order must
        // match the panel's formats.
        const auto status = exportTo(path, static_cast<int>(i));
        ASSERT_EQ(status.kind, core::ExportStatus::Kind::success)
            << formats[i].extension << ": " << status.text;
        EXPECT_EQ(status.text, path);
        EXPECT_EQ(readHead(path, 4), formats[i].magic) << formats[i].extension;
        expectSanitized(path);
    }
    // After four exports, the generator's temporary folder must be empty again.
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "tmp")) << "font-data files removed";

    for (const char* extension : {"otf", "ttf"}) {
        const auto [kerned, plain] =
            shapedAdvances((folder_ / ("Test Font." + std::string(extension))).string());
        EXPECT_FALSE(kerned.empty());
        EXPECT_NE(kerned, plain) << extension << ": the A/V pair changes the advances";
    }
}

TEST_F(EndToEndTest, TheSampleProjectExports) {
    manager_->openSampleProject();
    // The sample project opens with 28 glyphs; the export is checked the same way as the imported
    // font's.
    ASSERT_EQ(manager_->currentProject().glyphs.size(), 28u);
    const std::string path = (folder_ / "Sample.otf").string();
    const auto status = exportTo(path, 0);
    ASSERT_EQ(status.kind, core::ExportStatus::Kind::success) << status.text;
    expectSanitized(path);
    const auto [kerned, plain] = shapedAdvances(path);
    EXPECT_NE(kerned, plain);
}

}  // namespace
}  // namespace quillmark::exporting
