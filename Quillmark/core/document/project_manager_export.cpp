/*
 * Runs the export flow. Warnings are checked first, then an optional warning alert, a save panel
 * with a format popup, and finally the font generator. While the panel is open, a copy of its
 * request stays in currentExportPanel_, so that formatChanged can update the extension and the
 * selected index. exportFont refuses to start while a run is preparing or exporting, and checks
 * that the generator is available. After a delay, startGeneration hands the project to the
 * generator, and the status is set from its result in a later main-queue step.
 */
#include <string>

#include "Quillmark/core/document/project_manager.hpp"

namespace quillmark::core {

void ProjectManager::requestExport() {
    auto findings = checkExportWarnings();
    // With no findings, the save panel opens at once and no alert is shown.
    if (findings.empty()) {
        showExportPanel();
        return;
    }
    showExportWarnings(std::move(findings),
                       [this](bool exportAnyway) { continueExportAfterWarnings(exportAnyway); });
}

void ProjectManager::continueExportAfterWarnings(bool exportAnyway) {
    if (exportAnyway) {
        showExportPanel();
    }
}

void ProjectManager::showExportPanel() {
    platform::SavePanelRequest request;
    request.message = "Export font";
    platform::FormatPopup popup;
    popup.label = "Format:";
    for (const auto& format : exportFormats) {
        popup.options.push_back({format.title, format.extension});
    }
    popup.selectedIndex = 0;
    request.formatPopup = std::move(popup);
    // Format 0 is preselected, so its extension is the allowed one; exportFormats must hold at
    // least one entry here.
    request.allowedExtensions = {exportFormats[0].extension};
    request.suggestedName = currentProject_.name;
    request.folder = panelFolder_;
    // The copy is taken before the request is moved into the dialog.
    currentExportPanel_ = request;
    services_.dialogs.showSavePanel(
        std::move(request), guarded([this](std::optional<platform::SavePanelResult> result) {
            // A cancelled panel or an empty path exports nothing, but the stored panel copy is
            // still cleared below.
            if (result && !result->path.empty()) {
                rememberPanelFolderOf(result->path);
                exportFont(result->path);
            }
            currentExportPanel_.reset();
        }));
}

void ProjectManager::formatChanged(int index) {
    // Calls are ignored when no panel is open or the index is out of range, for example -1 or
    // exportFormats.size().
    if (!currentExportPanel_ || index < 0 ||
        static_cast<std::size_t>(index) >= exportFormats.size()) {
        return;
    }
    const auto extension = exportFormats[static_cast<std::size_t>(index)].extension;
    currentExportPanel_->allowedExtensions = {extension};
    if (currentExportPanel_->formatPopup) {
        currentExportPanel_->formatPopup->selectedIndex = index;
    }
}

void ProjectManager::exportFont(const std::string& outputPath) {
    // Both isExporting_ and a preparing or exporting status are needed to block. Once the status
    // is success or failed, a new export can start.
    const bool running = isExporting_ && (exportStatus_.kind == ExportStatus::Kind::preparing ||
                                          exportStatus_.kind == ExportStatus::Kind::exporting);
    if (running) {
        log("Export already running; not starting another one for: " + outputPath);
        return;
    }
    log("Generating font at: " + outputPath);
    const GeneratorAvailability availability = services_.fontGenerator.checkAvailability();
    // If the generator is unavailable, an alert shows its message and the status stays as it was.
    if (!availability.available) {
        showAlert("Cannot Generate Font", availability.message);
        return;
    }
    setIsExporting(true);
    write(Property::exportStatus, exportStatus_, ExportStatus::preparing());
    // The status remains "preparing" for exportStartDelaySeconds before generation begins.
    services_.mainQueue.postAfter(exportStartDelaySeconds,
                                  guarded([this, outputPath] { startGeneration(outputPath); }));
}

void ProjectManager::startGeneration(const std::string& outputPath) {
    write(Property::exportStatus, exportStatus_, ExportStatus::exporting());
    services_.fontGenerator.generateFont(
        currentProject_, outputPath, guarded([this, outputPath](GenerationResult result) {
            // The status writes are posted to the main queue rather than made inside the
            // generator's callback.
            services_.mainQueue.post(guarded([this, outputPath, result = std::move(result)] {
                if (result.succeeded) {
                    log("Font generated successfully!");
                    write(Property::exportStatus, exportStatus_, ExportStatus::success(outputPath));
                } else {
                    // The debug description goes only to the log; the failed status carries the
                    // user-facing description.
                    log("Font generation failed: " + result.debugDescription);
                    write(Property::exportStatus, exportStatus_,
                          ExportStatus::failed(result.description));
                }
            }));
        }));
}

}  // namespace quillmark::core
