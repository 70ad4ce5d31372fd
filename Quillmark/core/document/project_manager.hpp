// The one document controller: owns the open project, its location, the glyph selection, the
// export state, the saved badge and the undo history, and runs every document-wide operation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Quillmark/core/document/export_status.hpp"
#include "Quillmark/core/document/export_warning.hpp"
#include "Quillmark/core/document/font_generation_service.hpp"
#include "Quillmark/core/document/resource_locations.hpp"
#include "Quillmark/core/model/font_project.hpp"
#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/core/model/project_file_reader.hpp"
#include "Quillmark/core/model/uuid.hpp"
#include "Quillmark/core/svg/svg_parser.hpp"
#include "Quillmark/platform/background_executor.hpp"
#include "Quillmark/platform/dialogs.hpp"
#include "Quillmark/platform/main_queue.hpp"
#include "Quillmark/platform/undo_manager.hpp"

namespace quillmark::core {

class RecentProjectsManager;
class SVGImportBatch;

// Reading a project file failed: the file could not be read, or its contents did not decode.
// what() is the description shown after "Could not open project: ".
class ProjectLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ProjectManager {
  public:
    using ExportWarning = core::ExportWarning;
    using GlyphIdSet = std::unordered_set<Uuid>;

    // The published properties, each announced before every write.
    enum class Property {
        currentProject,
        currentProjectURL,
        isExporting,
        exportStatus,
        selectedTab,
        selectedKerningPairId,
        selectedGlyphIds,
        showSavedBadge,
        isModified,
        importProgress,
    };
    // One announcement: a published property, or none for an explicit announcement (after the
    // batch edits and their undo actions, the undo helpers, and announceChange()).
    struct Change {
        std::optional<Property> property;
    };
    using Observer = std::function<void(const Change&)>;

    // A line of the diagnostic log (without its newline).
    using LogSink = std::function<void(const std::string& line)>;

    // What the controller reaches the outside world through; all must outlive it.
    struct Services {
        platform::MainQueue& mainQueue;
        platform::Dialogs& dialogs;
        RecentProjectsManager& recentProjects;
        FontGenerationService& fontGenerator;
        // Where imports read their files, in parallel.
        platform::BackgroundExecutor& background;
        ResourceLocations resources = ResourceLocations::forRunningExecutable();
        LogSink log = {};  // empty: standard output
        // Reads one SVG file for an import, from several threads at once; empty: SVGParser::read.
        std::function<SVGParser::ReadResult(const std::filesystem::path&)> readSVG = {};
    };

    // One row of the export panel's format popup.
    struct ExportFormat {
        const char* extension;
        const char* title;
    };
    static constexpr std::array<ExportFormat, 4> exportFormats{{
        {"otf", "OpenType (.otf)"},
        {"ttf", "TrueType (.ttf)"},
        {"woff", "Web Open Font Format (.woff)"},
        {"woff2", "Web Open Font Format 2 (.woff2)"},
    }};

    // Font-wide values the fields may set; others are refused (they would divide by zero).
    static constexpr std::int64_t minUnitsPerEm = 16;
    static constexpr std::int64_t maxUnitsPerEm = 16384;

    // What the file panels call project files.
    static constexpr const char* projectFileKind = "Quillmark Projects";

    static constexpr double savedBadgeSeconds = 2.0;
    static constexpr double exportStartDelaySeconds = 0.3;
    // An import still reading after this long publishes its progress, renewed at the interval.
    static constexpr double importProgressDelaySeconds = 1.0;
    static constexpr double importProgressIntervalSeconds = 0.1;
    // The files the message about changed drawings names before "and N more".
    static constexpr std::size_t changedDrawingsListed = 10;

    // How far the running import has read.
    struct ImportProgress {
        std::size_t done = 0;
        std::size_t total = 0;
        bool operator==(const ImportProgress&) const = default;
    };
    // A file of an import whose drawing held what a font cannot, and what that was.
    struct ChangedDrawing {
        std::string fileName;
        std::vector<std::string> omissions;
    };

    explicit ProjectManager(Services services);
    ~ProjectManager();
    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    // --- Change observation
    // willChange observers run before each published write (the old value still in place) and
    // for each explicit announcement: the form the views of the platform expect.
    std::size_t addObserver(Observer observer);
    // changed observers run right after the same events, once the new value is in place: the
    // simple way for a Qt view to refresh.
    std::size_t addChangedObserver(Observer observer);
    // Load observers run once a load (New, Open, Open Recent, Open Sample) has made its document
    // the current one and emptied the undo history; an edit under way began on the previous
    // document and must not file a step that compares with it.
    std::size_t addLoadObserver(std::function<void()> observer);
    void removeObserver(std::size_t id);
    // The explicit announcement (the menu's Undo and Redo send it after acting).
    void announceChange();

    // --- Published state
    const FontProject& currentProject() const { return currentProject_; }
    // Replaces the document (one announcement). Prefer the operations below.
    void setCurrentProject(FontProject project);
    // Edits the document in place, as a binding into currentProject writes it (one announcement).
    void editProject(const std::function<void(FontProject&)>& edit);
    // The same for an edit that files no undo step (the kerning list's, a pair made from the
    // preview): the document stays modified until it is saved, whatever Undo does meanwhile.
    void editProjectWithoutUndo(const std::function<void(FontProject&)>& edit);
    // Edits the glyph (or pair) with this id in place; false, and nothing announced, when it is
    // gone. Undo setters use these so a step never writes to another glyph or pair.
    bool editGlyph(const Uuid& glyphId, const std::function<void(Glyph&)>& edit);
    bool editKerningPair(const Uuid& pairId, const std::function<void(KerningPair&)>& edit);
    const Glyph* findGlyph(const Uuid& glyphId) const;

    // The file the document was last saved to or opened from; absent while untitled.
    const std::optional<std::string>& currentProjectURL() const { return currentProjectURL_; }
    bool isExporting() const { return isExporting_; }
    // The export sheet's Done and OK buttons set it back to false.
    void setIsExporting(bool exporting);
    const ExportStatus& exportStatus() const { return exportStatus_; }
    int selectedTab() const { return selectedTab_; }  // 0 glyphs, 1 kerning
    void setSelectedTab(int tab);
    const std::optional<Uuid>& selectedKerningPairId() const { return selectedKerningPairId_; }
    void setSelectedKerningPairId(std::optional<Uuid> pairId);
    // May hold ids that no longer name a glyph of the document.
    const GlyphIdSet& selectedGlyphIds() const { return selectedGlyphIds_; }
    void setSelectedGlyphIds(GlyphIdSet ids);
    bool showSavedBadge() const { return showSavedBadge_; }
    // True while the document differs from what was last saved or opened: set by every edit,
    // cleared by a save and a load, and by Undo or Redo back to the state last saved.
    bool isModified() const { return isModified_; }
    // Set while an import has been reading for importProgressDelaySeconds; none otherwise.
    const std::optional<ImportProgress>& importProgress() const { return importProgress_; }

    // Plain state (no announcements).
    const std::optional<Uuid>& lastSelectedGlyphId() const { return lastSelectedGlyphId_; }
    platform::UndoManager& undoManager() { return undoManager_; }
    // The queue the controller posts its delayed work to; views time their own hints on it.
    platform::MainQueue& mainQueue() const { return services_.mainQueue; }
    const platform::UndoManager& undoManager() const { return undoManager_; }
    // The export panel's request while it is open, with the popup's current choice.
    const std::optional<platform::SavePanelRequest>& currentExportPanel() const {
        return currentExportPanel_;
    }

    // "Untitled", or the file name of currentProjectURL without its extension.
    std::string projectDisplayName() const;
    // The name the window title gives the project: the file name without its extension, or
    // untitledTitleName while the document has no location.
    std::string titleProjectName() const;
    static constexpr const char* untitledTitleName = "SVG Letter Loom";

    // --- Font-wide fields with the checks that keep other code from dividing by zero; false
    // (model unchanged, nothing announced) when refused. Non-finite numbers are refused too.
    bool setUnitsPerEm(std::int64_t unitsPerEm);  // 16..16384
    bool setAscender(double ascender);            // above the descender
    bool setDescender(double descender);          // below the ascender
    bool setCapHeight(double capHeight);
    bool setXHeight(double xHeight);
    // Why the setter above would refuse the value, as a field says it; nothing when it is taken.
    std::optional<std::string> unitsPerEmRefusal(std::int64_t unitsPerEm) const;
    std::optional<std::string> ascenderRefusal(double ascender) const;
    std::optional<std::string> descenderRefusal(double descender) const;

    // --- Selection
    void selectGlyph(const Uuid& glyphId);
    void toggleGlyphSelection(const Uuid& glyphId);
    // Adds every glyph between anchor and glyphId in displayOrder (both ends included); nothing
    // happens when either is missing from it.
    void selectGlyphRange(const Uuid& anchor, const Uuid& glyphId,
                          const std::vector<Glyph>& displayOrder);
    void selectGlyphRange(const Uuid& anchor, const Uuid& glyphId,
                          const std::vector<Uuid>& displayOrder);
    void selectAllGlyphs();
    void clearSelection();
    // A new untitled project; empties the undo history, keeps the selection and the tab.
    void newProject();

    // --- SVG import
    // The open panel for SVG files; imports the chosen files.
    void importSVGs();
    // Imports the files in order: new names add glyphs, known names replace them in place. The
    // files are read in parallel off the main thread; the document then changes on the main
    // queue in one step. An import asked for while one runs waits for it; a load (New, Open...)
    // drops the imports under way. `finished` runs on the main queue once the import has landed
    // or was dropped, and no file of it is being read any more.
    void importSVGFiles(const std::vector<std::string>& paths, std::function<void()> finished = {});
    // True from importSVGFiles until the last import asked for has landed or was dropped.
    bool isImporting() const;
    // The message's informative text: each file with what was left out, at most
    // changedDrawingsListed of them, then "and N more".
    static std::string changedDrawingsText(const std::vector<ChangedDrawing>& drawings);

    // --- Glyph list edits
    void deleteGlyph(const Uuid& glyphId);  // not undoable
    void deleteSelectedGlyphs();            // one undo group "Delete N Glyphs"
    // One undo group "Apply Metrics to N Glyphs"; absent values leave their metric alone.
    void applyMetricsToSelectedGlyphs(std::optional<double> leftSideBearing,
                                      std::optional<double> rightSideBearing,
                                      std::optional<double> verticalOffset,
                                      std::optional<double> scale);
    void restoreDeletedGlyphs(const std::vector<Glyph>& deleted, const GlyphIdSet& selection);
    void restoreGlyph(const Uuid& glyphId, const Glyph& saved);
    void addSpaceGlyph();   // not undoable
    void addNotdefGlyph();  // not undoable

    // --- Pre-export checks
    std::vector<ExportWarning> checkExportWarnings() const;
    // Posts the alert; completion(true) for "Export Anyway".
    void showExportWarnings(std::vector<ExportWarning> findings,
                            std::function<void(bool)> completion);
    void runExportWarningsAlert(const std::vector<ExportWarning>& findings,
                                std::function<void(bool)> completion);
    // The alert's informative text for these findings.
    static std::string exportWarningsText(const std::vector<ExportWarning>& findings);

    // --- Project files
    // Saves to the document's location, or asks for one (done hears whether it was saved).
    void saveProject(std::function<void(bool saved)> done = {});
    void saveProjectAs(std::function<void(bool saved)> done = {});
    // What modified work is about to give way to.
    enum class Dropping { closing, openingAnother };
    // Before modified work is dropped: asks whether to save it first. done(true) once nothing
    // changed, after "Don't Save", or after a successful save; done(false) after "Cancel" or a
    // save that failed or was cancelled, and the work stays as it is.
    void confirmDroppingChanges(Dropping dropping, std::function<void(bool proceed)> done);
    // The question's text for this document.
    std::string droppingChangesQuestion(Dropping dropping) const;
    // Makes the copy at copyPath the document, modified, with the location it had (absent:
    // untitled); nothing enters the recent list. Throws ProjectLoadError as loadProject does.
    void loadRecoveredProject(const std::string& copyPath, std::optional<std::string> location);
    void openProject();
    // Opens the file as Open does the one chosen in its panel (a project given on the command
    // line): its folder is remembered, and a file that cannot be read shows "Open Failed".
    void openProjectFile(const std::string& path);
    void openSampleProject();
    void openRecentProject(const std::string& path);
    // Reads, decodes and normalises the file and makes it the document. Throws ProjectLoadError
    // and changes nothing when reading or decoding fails. Shows nothing.
    void loadProject(const std::string& path);
    // The folder every file panel starts in: that of the file last chosen in a panel or opened
    // (Open, Open Recent, an import, a drop, a save, an export); empty until then. The sample,
    // which lives among the program's files, leaves it as it is.
    const std::string& panelFolder() const { return panelFolder_; }
    void rememberPanelFolderOf(const std::string& filePath);
    // Posts an informational alert with one "OK" button.
    void showAlert(std::string title, std::string message);
    void showSavedBadgeBriefly();
    // "U+0065 U+0301": the text's scalar values.
    static std::string codePointLabels(std::string_view text);

    // --- Export flow
    void requestExport();
    void continueExportAfterWarnings(bool exportAnyway);
    void showExportPanel();
    // The popup's choice changed while the export panel is open.
    void formatChanged(int index);
    // Checks the generator, shows the progress state and starts the generation 0.3 s later.
    // Refused (a log line) while an export is already running.
    void exportFont(const std::string& outputPath);

    // --- Undo helpers of the editors. A step is registered only when the values differ; when
    // run it applies the old value through the setter and registers its inverse (redo).
    void registerUndoableChange(const std::string& actionName, const std::string& oldValue,
                                const std::string& newValue,
                                std::function<void(const std::string&)> setter);
    void registerUndoableChange(const std::string& actionName,
                                const std::optional<std::string>& oldValue,
                                const std::optional<std::string>& newValue,
                                std::function<void(const std::optional<std::string>&)> setter);
    // The same registration for the number fields, sliders, canvases (NaN differs from all).
    void registerUndoableChange(const std::string& actionName, double oldValue, double newValue,
                                std::function<void(double)> setter);
    void registerUndoableChange(const std::string& actionName, std::int64_t oldValue,
                                std::int64_t newValue, std::function<void(std::int64_t)> setter);

    void applyUndoableChange(std::function<void(const std::string&)> setter,
                             const std::string& value, const std::string& actionName,
                             const std::string& counterpart);
    void applyUndoableChange(std::function<void(const std::optional<std::string>&)> setter,
                             const std::optional<std::string>& value, const std::string& actionName,
                             const std::optional<std::string>& counterpart);
    void applyUndoableChange(std::function<void(double)> setter, double value,
                             const std::string& actionName, double counterpart);
    void applyUndoableChange(std::function<void(std::int64_t)> setter, std::int64_t value,
                             const std::string& actionName, std::int64_t counterpart);

    // Undo setters that find their glyph or pair by id when they run and do nothing when it is
    // gone. `write` assigns the value (through the metric rules where it is a metric).
    std::function<void(double)> glyphValueSetter(Uuid glyphId,
                                                 std::function<void(Glyph&, double)> write);
    std::function<void(const std::optional<std::string>&)> glyphCharacterSetter(Uuid glyphId);
    std::function<void(double)> kerningValueSetter(Uuid pairId);

  private:
    void willChange(Property property);
    void didChange(Property property);
    void notify(std::map<std::size_t, Observer>& observers, std::optional<Property> property);
    void announceLoad();
    // The document as it stands is what the file holds now (after a save or a load).
    void markSaved();
    void setModified(bool modified);
    // The document was written: modified now, or once the undo or redo running has ended.
    void documentEdited();
    // After an undo or redo: modified unless it went back to the state last saved.
    void undoMoved();
    // A published write: announced before and after.
    template <typename T>
    void write(Property property, T& field, T value) {
        willChange(property);
        field = std::move(value);
        didChange(property);
    }
    template <typename T, typename Setter>
    void registerUndoable(const std::string& actionName, T oldValue, T newValue, Setter setter);
    template <typename T, typename Setter>
    void applyUndoable(Setter setter, T value, const std::string& actionName, T counterpart);
    void log(const std::string& line) const;
    // Wraps a callback so that it does nothing once this controller is gone.
    template <typename F>
    auto guarded(F f) {
        return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)](auto&&... args) {
            if (alive.lock()) {
                f(std::forward<decltype(args)>(args)...);
            }
        };
    }

    void writeProjectFile(const std::string& path) const;
    void normaliseCharacters(FontProject& project) const;
    void sortGlyphsByName();
    // The same, with each glyph's name key (see the import) given in glyph order.
    void sortGlyphsByName(const std::vector<std::string>& nameKeys);
    void startGeneration(const std::string& outputPath);
    void startNextImport();
    void publishImportProgress();
    void stopImportProgress();
    void landImport(SVGImportBatch& batch);
    // The one step that puts a landed import's glyphs into the document.
    void applyImport(SVGImportBatch& batch);
    // A load dropped the document the imports under way were meant for.
    void dropImports();

    Services services_;

    FontProject currentProject_;
    std::optional<std::string> currentProjectURL_;
    bool isExporting_ = false;
    ExportStatus exportStatus_;
    int selectedTab_ = 0;
    std::optional<Uuid> selectedKerningPairId_;
    GlyphIdSet selectedGlyphIds_;
    std::optional<Uuid> lastSelectedGlyphId_;
    // Kept between opens, with memory of a bounded size: each open reads through it.
    ProjectFileReader fileReader_;
    // Kept between saves: each piece of the text on its way to the file reuses this memory.
    mutable std::string savePiece_;
    bool showSavedBadge_ = false;
    std::shared_ptr<platform::Timer> savedBadgeTimer_;
    bool isModified_ = false;
    // What the file held at the last save or load (its fingerprint), and the undo depth then; no
    // depth once an edit without an undo step has made that state unreachable by Undo and Redo.
    std::uint64_t savedFingerprint_ = 0;
    std::optional<std::size_t> savedUndoDepth_ = 0;
    bool replacingDocument_ = false;      // a load is putting its document in place
    bool documentWrittenByUndo_ = false;  // an undo or redo running has written the document
    bool holdingModified_ = false;        // editGlyph decides once it sees what changed
    platform::UndoManager undoManager_;
    std::size_t undoObserverId_ = 0;
    std::optional<platform::SavePanelRequest> currentExportPanel_;
    std::string panelFolder_;

    // An import waiting for the one before it.
    struct ImportRequest {
        std::vector<std::string> paths;
        std::function<void()> finished;
    };
    std::deque<ImportRequest> waitingImports_;
    std::shared_ptr<SVGImportBatch> runningImport_;
    std::function<void()> runningImportFinished_;
    bool runningImportDropped_ = false;
    std::optional<ImportProgress> importProgress_;
    std::shared_ptr<platform::Timer> importProgressTimer_;

    std::map<std::size_t, Observer> willChangeObservers_;
    std::map<std::size_t, Observer> changedObservers_;
    std::map<std::size_t, std::function<void()>> loadObservers_;
    std::size_t nextObserverId_ = 1;
    // Dies with the controller, so that queued steps of a destroyed controller do nothing.
    std::shared_ptr<bool> alive_;
};

}  // namespace quillmark::core
