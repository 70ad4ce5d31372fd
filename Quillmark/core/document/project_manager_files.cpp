#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/model/canonical_project_reader.hpp"
#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/project_file_window.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/read_all.hpp"
#include "Quillmark/platform/unicode.hpp"
#include "filesave/replace_file.hpp"

namespace quillmark::core {

namespace {

// The system's description of a failed file step, for example
//   "y.fontproj" could not be saved in "/x": No such file or directory
// `step` is "saved in" or "read from".
std::runtime_error fileError(const std::string& step, const std::string& path,
                             const std::string& reason) {
    const std::filesystem::path location(path);
    std::string text = "\"" + location.filename().string() + "\" could not be ";
    if (location.has_parent_path()) {
        text += step + " \"" + location.parent_path().string() + "\"";
    } else {
        text += step.substr(0, step.find(' '));
    }
    return std::runtime_error(text + ": " + reason);
}

std::runtime_error fileError(const std::string& step, const std::string& path, int error) {
    return fileError(step, path, std::string(std::strerror(error)));
}

// Reads and decodes the project file at path into `into`. A regular file is read a glyph at a
// time through `window`, which holds only the part the reader still needs; a text not in the
// writer's layout, and anything other than a regular file (a pipe, a file of /proc), is read whole
// into `buffer`. Throws with the system's description when the file cannot be read, also when it
// changed while it was read (a read fails or comes short, or its size is no longer the one it had
// at the start). Once it returns or throws, nothing of the file is held: no descriptor.
void readProjectFile(const std::string& path, ProjectFileWindow& window, std::string& buffer,
                     FontProject& into) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw fileError("read from", path, errno);
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (known && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw fileError("read from", path, EISDIR);
    }
    if (!known || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        const int error = platform::readAll(fd, buffer, projectReadPadding);
        ::close(fd);
        if (error != 0) {
            throw fileError("read from", path, error);
        }
        decodeProject(buffer, buffer.capacity() - buffer.size(), into);
        return;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    window.readFile(fd, size);
    const bool read = readCanonicalProject(window, into);
    bool changed = window.failed();
    window.forget();
    if (!read && !changed) {
        // Read from the start again (the window reads at offsets), whole, for the full reader.
        changed = platform::readAll(fd, buffer, projectReadPadding) != 0 || buffer.size() != size;
    }
    changed = changed || ::fstat(fd, &info) != 0 || info.st_size != static_cast<off_t>(size);
    ::close(fd);
    if (changed) {
        throw fileError("read from", path, "the file changed while it was read");
    }
    if (!read) {
        decodeProject(buffer, buffer.capacity() - buffer.size(), into);
    }
}

// Replaces the file at path atomically with what writeContent produces (the shared save of
// filesave/): on failure the target is untouched and the message names the file where writing
// failed, in its own folder (the end of a link's chain once one was followed), for example
//   "y.fontproj" could not be saved in "/x": No such file or directory
void replaceFileAtomically(const std::string& path, const filesave::ContentWriter& writeContent) {
    try {
        filesave::replaceFile(path, writeContent, {.temporaryPrefix = ".quillmark-"});
    } catch (const filesave::SaveError& error) {
        std::string text = "\"" + std::filesystem::path(error.file()).filename().string() +
                           "\" could not be saved";
        if (!error.folder().empty()) {
            text += " in \"" + error.folder() + "\"";
        }
        throw std::runtime_error(text + ": " + error.reason());
    }
}

}  // namespace

std::string ProjectManager::codePointLabels(std::string_view text) {
    std::string labels;
    for (const char32_t scalar : platform::unicode::codePoints(text)) {
        char buffer[16];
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

void ProjectManager::saveProject() {
    if (!currentProjectURL_) {
        saveProjectAs();
        return;
    }
    const std::string path = *currentProjectURL_;
    try {
        writeProjectFile(path);
    } catch (const std::exception& error) {
        showAlert("Save Failed", std::string("Could not save project: ") + error.what());
        return;
    }
    services_.recentProjects.addRecentProject(path);
    log("Project saved to: " + path);
    showSavedBadgeBriefly();
}

void ProjectManager::saveProjectAs() {
    platform::SavePanelRequest request;
    request.message = "Save font project";
    request.suggestedName = currentProject_.name + ".fontproj";
    request.allowedExtensions = {"fontproj"};
    request.kindName = projectFileKind;
    request.folder = panelFolder_;
    services_.dialogs.showSavePanel(
        std::move(request), guarded([this](std::optional<platform::SavePanelResult> result) {
            if (!result || result->path.empty()) {
                return;
            }
            rememberPanelFolderOf(result->path);
            try {
                writeProjectFile(result->path);
            } catch (const std::exception& error) {
                showAlert("Save Failed", std::string("Could not save project: ") + error.what());
                return;
            }
            services_.recentProjects.addRecentProject(result->path);
            write(Property::currentProjectURL, currentProjectURL_,
                  std::optional<std::string>(result->path));
            log("Project saved to: " + result->path);
            showSavedBadgeBriefly();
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
                                        if (!paths || paths->empty()) {
                                            return;
                                        }
                                        openProjectFile(paths->front());
                                    }));
}

void ProjectManager::openProjectFile(const std::string& path) {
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
    write(Property::currentProjectURL, currentProjectURL_, std::optional<std::string>{});
    log("Sample project loaded from: " + path);
}

void ProjectManager::openRecentProject(const std::string& path) {
    // Files need no security-scoped access here; a bookmark is the plain path.
    try {
        loadProject(path);
    } catch (const std::exception& error) {
        showAlert("Open Failed", std::string("Could not open project: ") + error.what());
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
    FontProject& project = replacedProject_;
    try {
        readProjectFile(path, fileWindow_, fileBuffer_, project);
    } catch (const std::exception& error) {
        throw ProjectLoadError(error.what());
    }
    normaliseCharacters(project);
    // The document read takes the place of the current one, which keeps its memory for the
    // next open.
    willChange(Property::currentProject);
    std::swap(currentProject_, project);
    didChange(Property::currentProject);
    write(Property::currentProjectURL, currentProjectURL_, std::optional<std::string>(path));
    undoManager_.removeAllActions();
    services_.recentProjects.addRecentProject(path);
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
        const std::size_t before = unicode::codePointCount(value);
        std::string composed = unicode::toNFC(value);
        const std::size_t after = unicode::codePointCount(composed);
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
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    if (!folder.empty()) {
        panelFolder_ = folder.string();
    }
}

void ProjectManager::showAlert(std::string title, std::string message) {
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
    if (savedBadgeTimer_) {
        savedBadgeTimer_->invalidate();
    }
    services_.mainQueue.post(guarded([this] {
        // A save whose step was still waiting has started a timer meanwhile: restart it too.
        if (savedBadgeTimer_) {
            savedBadgeTimer_->invalidate();
        }
        write(Property::showSavedBadge, showSavedBadge_, true);
        savedBadgeTimer_ = services_.mainQueue.scheduleTimer(
            savedBadgeSeconds,
            guarded([this] { write(Property::showSavedBadge, showSavedBadge_, false); }));
    }));
}

}  // namespace quillmark::core
