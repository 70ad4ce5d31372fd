/*
 * Saves, opens and loads font project files, and shows the related alerts and the saved badge.
 * Saving streams the encoded project through an atomic file replace. saveProject falls back to
 * saveProjectAs when there is no location, and confirmDroppingChanges can chain into saveProject,
 * with each one reporting through an optional done callback. Every open path goes through
 * loadProject, which reads into a local project, normalises its characters and swaps it into
 * currentProject_ between willChange and didChange. It then clears undo and marks the project
 * saved. Each panel starts in panelFolder_, which is updated from chosen paths.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/unicode.hpp"
#include "filesave/replace_file.hpp"

namespace quillmark::core {

namespace {

// Replaces the file at path atomically with what writeContent produces (the shared save of
// filesave/): on failure the target is untouched and the message names the file where writing
// failed, in its own folder (the end of a link's chain once one was followed), for example
//   "y.fontproj" could not be saved in "/x": No such file or directory
void replaceFileAtomically(const std::string& path, const filesave::ContentWriter& writeContent) {
    try {
        // Failures of kinds other than SaveError pass through unchanged.
        filesave::replaceFile(path, writeContent, {.temporaryPrefix = ".quillmark-"});
    } catch (const filesave::SaveError& error) {
        // For example, a failure writing "/x/y.fontproj" in folder "/x" gives "\"y.fontproj\"
        // could not be saved in \"/x\": " followed by the reason; an empty folder drops the " in"
        // part.
        std::string text = "\"" + std::filesystem::path(error.file()).filename().string() +
                           "\" could not be saved";
        if (!error.folder().empty()) {
            text += " in \"" + error.folder() + "\"";
        }
        // The error is rethrown as a runtime_error so that callers catching std::exception can
        // show it.
        throw std::runtime_error(text + ": " + error.reason());
    }
}

}  // namespace

std::string ProjectManager::codePointLabels(std::string_view text) {
    std::string labels;
    for (const char32_t scalar : platform::unicode::codePoints(text)) {
        char buffer[16];
        // Each scalar is written in uppercase hex with at least four digits, so "A" plus a
        // combining diaeresis becomes "U+0041 U+0308" and U+1F600 keeps all five digits; 16 bytes
        // fit up to eight digits.
        std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(scalar));
        if (!labels.empty()) {
            labels += ' ';
        }
        labels += buffer;
    }
    return labels;
}

void ProjectManager::writeProjectFile(const std::string& path) const {
    // Streamed into the file: a large project's text is never held whole in fresh memory.
    replaceFileAtomically(path, [this](filesave::ContentSink& file) {
        encodeProject(
            currentProject_, [&file](std::string_view piece) { file.write(piece); }, savePiece_);
    });
}

void ProjectManager::saveProject(std::function<void(bool)> done) {
    // With no location yet, the request becomes Save As, and done is passed on to it.
    if (!currentProjectURL_) {
        saveProjectAs(std::move(done));
        return;
    }
    const std::string path = *currentProjectURL_;
    try {
        // If the write fails, an alert is shown, done receives false, and the project stays
        // modified.
        writeProjectFile(path);
    } catch (const std::exception& error) {
        showAlert("Save Failed", std::string("Could not save project: ") + error.what());
        if (done) {
            done(false);
        }
        return;
    }
    // The project is marked saved only after the write succeeded.
    markSaved();
    services_.recentProjects.addRecentProject(path);
    log("Project saved to: " + path);
    showSavedBadgeBriefly();
    if (done) {
        done(true);
    }
}

void ProjectManager::saveProjectAs(std::function<void(bool)> done) {
    platform::SavePanelRequest request;
    request.message = "Save font project";
    request.suggestedName = currentProject_.name + ".fontproj";
    request.allowedExtensions = {"fontproj"};
    request.kindName = projectFileKind;
    request.folder = panelFolder_;
    services_.dialogs.showSavePanel(
        std::move(request),
        guarded([this, done = std::move(done)](std::optional<platform::SavePanelResult> result) {
            // finish tolerates an empty done.
            const auto finish = [&done](bool saved) {
                if (done) {
                    done(saved);
                }
            };
            // A cancelled panel reports false without showing an alert.
            if (!result || result->path.empty()) {
                finish(false);
                return;
            }
            rememberPanelFolderOf(result->path);
            try {
                writeProjectFile(result->path);
            } catch (const std::exception& error) {
                showAlert("Save Failed", std::string("Could not save project: ") + error.what());
                finish(false);
                return;
            }
            markSaved();
            services_.recentProjects.addRecentProject(result->path);
            // The location changes only after a successful write, so a failed Save As keeps the
            // previous location.
            write(Property::currentProjectURL, currentProjectURL_,
                  std::optional<std::string>(result->path));
            log("Project saved to: " + result->path);
            showSavedBadgeBriefly();
            finish(true);
        }));
}

std::string ProjectManager::droppingChangesQuestion(Dropping dropping) const {
    // For example: "Save changes to “Name” before closing?"
    return "Save changes to \u201c" + titleProjectName() + "\u201d before " +
           (dropping == Dropping::closing ? "closing?" : "opening another project?");
}

void ProjectManager::confirmDroppingChanges(Dropping dropping,
                                            std::function<void(bool proceed)> done) {
    // done is called here without the empty check used elsewhere, so it must hold a target.
    if (!isModified_) {
        done(true);
        return;
    }
    platform::AlertRequest alert;
    alert.style = platform::AlertStyle::warning;
    alert.title = droppingChangesQuestion(dropping);
    alert.message = "If you don't save, your changes will be lost.";
    // The first is the default (Return); "Cancel" answers Escape.
    alert.buttons = {"Save", "Don't Save", "Cancel"};
    services_.dialogs.showAlert(std::move(alert),
                                guarded([this, done = std::move(done)](int button) {
                                    // After "Save", the caller proceeds only if the save succeeds,
                                    // and that save may go through Save As, where cancelling means
                                    // do not proceed. "Don't Save" (1) proceeds; "Cancel" (2) or
                                    // any other index does not.
                                    if (button == 0) {
                                        saveProject([done](bool saved) { done(saved); });
                                    } else {
                                        done(button == 1);
                                    }
                                }));
}

void ProjectManager::openProject() {
    platform::OpenPanelRequest request;
    request.message = "Open font project";
    request.allowedExtensions = {"fontproj"};
    request.kindName = projectFileKind;
    request.allowsMultipleSelection = false;
    request.folder = panelFolder_;
    services_.dialogs.showOpenPanel(std::move(request),
                                    guarded([this](std::optional<std::vector<std::string>> paths) {
                                        // A cancelled panel or an empty selection does nothing.
                                        if (!paths || paths->empty()) {
                                            return;
                                        }
                                        openProjectFile(paths->front());
                                    }));
}

void ProjectManager::openProjectFile(const std::string& path) {
    // The folder is remembered even when loading then fails.
    rememberPanelFolderOf(path);
    try {
        loadProject(path);
    } catch (const std::exception& error) {
        showAlert("Open Failed", std::string("Could not open project: ") + error.what());
        return;
    }
    log("Project loaded from: " + path);
}

void ProjectManager::openSampleProject() {
    const auto sample = services_.resources.find("Sample.fontproj");
    if (!sample) {
        showAlert("Sample Not Found",
                  "The sample project could not be found. Please ensure Sample.fontproj is added "
                  "to the app's Resources.");
        return;
    }
    const std::string path = sample->string();
    try {
        loadProject(path);
    } catch (const std::exception& error) {
        showAlert("Failed to Open Sample",
                  std::string("Could not open the sample project: ") + error.what());
        return;
    }
    // loadProject set the location to the resource path and added it to the recent list. Clearing
    // the location afterwards sends the next save to Save As instead of the resource file.
    write(Property::currentProjectURL, currentProjectURL_, std::optional<std::string>{});
    log("Sample project loaded from: " + path);
}

void ProjectManager::openRecentProject(const std::string& path) {
    try {
        loadProject(path);
    } catch (const std::exception& error) {
        showAlert("Open Failed", std::string("Could not open project: ") + error.what());
        // A recent entry that fails to load is removed from the list, and the list is saved.
        auto& recent = services_.recentProjects;
        std::vector<std::string> remaining = recent.recentProjects();
        std::erase(remaining, path);
        recent.setRecentProjects(std::move(remaining));
        recent.saveRecentProjects();
        return;
    }
    write(Property::currentProjectURL, currentProjectURL_, std::optional<std::string>(path));
    rememberPanelFolderOf(path);
    log("Project loaded from: " + path);
}

void ProjectManager::loadProject(const std::string& path) {
    FontProject project;
    // The read fills a local project, so a failed read throws ProjectLoadError with its reason and
    // leaves the current document untouched.
    ProjectFileRead read = fileReader_.read(path, project);
    if (read.outcome == ProjectFileRead::Outcome::failed) {
        throw ProjectLoadError(std::move(read.reason));
    }
    normaliseCharacters(project);
    dropImports();
    // replacingDocument_ stays true across willChange, the swap and didChange.
    replacingDocument_ = true;
    willChange(Property::currentProject);
    // After the swap, the old project sits in the local variable and is destroyed on return.
    std::swap(currentProject_, project);
    didChange(Property::currentProject);
    replacingDocument_ = false;
    write(Property::currentProjectURL, currentProjectURL_, std::optional<std::string>(path));
    // Undo history is cleared so that no action can reach into the replaced document.
    undoManager_.removeAllActions();
    markSaved();
    services_.recentProjects.addRecentProject(path);
    announceLoad();
}

void ProjectManager::loadRecoveredProject(const std::string& copyPath,
                                          std::optional<std::string> location) {
    FontProject project;
    ProjectFileRead read = fileReader_.read(copyPath, project);
    if (read.outcome == ProjectFileRead::Outcome::failed) {
        throw ProjectLoadError(std::move(read.reason));
    }
    normaliseCharacters(project);
    replacingDocument_ = true;
    willChange(Property::currentProject);
    std::swap(currentProject_, project);
    didChange(Property::currentProject);
    replacingDocument_ = false;
    // A location of nullopt leaves the recovered document without a location. Unlike loadProject,
    // this path does not add the project to the recent list.
    write(Property::currentProjectURL, currentProjectURL_, std::move(location));
    undoManager_.removeAllActions();
    // What the file at the location holds is unknown: only a save makes the work unmodified.
    savedUndoDepth_.reset();
    setModified(true);
    announceLoad();
}

void ProjectManager::normaliseCharacters(FontProject& project) const {
    namespace unicode = platform::unicode;
    log("🔍 Starting unicode normalization check for " + std::to_string(project.glyphs.size()) +
        " glyphs...");
    std::size_t normalised = 0;
    for (auto& glyph : project.glyphs) {
        if (!glyph.unicode) {
            continue;
        }
        const std::string& value = *glyph.unicode;
        // Code points are counted before and after NFC. "A" + U+0308 (2) composes to U+00C4 (1),
        // so it is replaced and counted. An unchanged value with two or more graphemes, such as
        // "AB", is cut to "A" instead and is not counted.
        const std::size_t before = unicode::codePointCount(value);
        std::string composed = unicode::toNFC(value);
        const std::size_t after = unicode::codePointCount(composed);
        // The extra debug line is logged only for these two glyph names.
        if (glyph.name == "Adieresis" || glyph.name == "A") {
            log("  DEBUG " + glyph.name + ": unicode=" + codePointLabels(value) +
                " scalarCount=" + std::to_string(before));
        }
        if (before != after) {
            log("  ⚠️ Normalized '" + glyph.name + "': " + codePointLabels(value) + " -> " +
                codePointLabels(composed));
            glyph.unicode = std::move(composed);
            ++normalised;
        } else if (unicode::graphemeCount(composed) >= 2) {
            std::string first = unicode::firstGrapheme(composed);
            log("  ⚠️ Truncated '" + glyph.name + "': multi-char to '" + first + "'");
            glyph.unicode = std::move(first);
        }
    }
    if (normalised > 0) {
        log("✅ Normalized " + std::to_string(normalised) +
            " unicode values from decomposed to composed form");
        log("⚠️  IMPORTANT: Save the project (Ctrl+S) to persist these changes!");
    } else {
        log("✅ No unicode normalization needed");
    }
}

void ProjectManager::rememberPanelFolderOf(const std::string& filePath) {
    // A bare file name has an empty parent, so panelFolder_ keeps its previous value.
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    if (!folder.empty()) {
        panelFolder_ = folder.string();
    }
}

void ProjectManager::showAlert(std::string title, std::string message) {
    // The alert is shown in a later main-queue step, and its button reply is ignored.
    services_.mainQueue.post(
        guarded([this, title = std::move(title), message = std::move(message)] {
            platform::AlertRequest alert;
            alert.style = platform::AlertStyle::informational;
            alert.title = title;
            alert.message = message;
            alert.buttons = {"OK"};
            services_.dialogs.showAlert(std::move(alert), [](int) {});
        }));
}

void ProjectManager::showSavedBadgeBriefly() {
    // Invalidating the existing timer restarts the full badge period from the latest save.
    if (savedBadgeTimer_) {
        savedBadgeTimer_->invalidate();
    }
    services_.mainQueue.post(guarded([this] {
        // A save whose step was still waiting has started a timer meanwhile: restart it too.
        if (savedBadgeTimer_) {
            savedBadgeTimer_->invalidate();
        }
        // The badge turns on now and is switched off by the timer after savedBadgeSeconds.
        write(Property::showSavedBadge, showSavedBadge_, true);
        savedBadgeTimer_ = services_.mainQueue.scheduleTimer(
            savedBadgeSeconds,
            guarded([this] { write(Property::showSavedBadge, showSavedBadge_, false); }));
    }));
}

}  // namespace quillmark::core
