/*
 * Sorts the glyphs by a normalised name key and imports SVG files as glyphs. Requests wait in
 * waitingImports_ and run one SVGImportBatch at a time, reading off the main thread while a timer
 * publishes progress. When a batch lands, landImport logs its lines and applies the result unless
 * it was dropped, then runs the request's finished callback and starts the next request.
 * applyImport replaces a glyph whose name key matches, keeping its unicode and metrics, adds the
 * other glyphs with 50-unit bearings, and sorts once at the end. dropImports cancels the running
 * batch and posts the waiting requests' callbacks.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/document/svg_import_batch.hpp"
#include "Quillmark/core/svg/svg_parser.hpp"
#include "Quillmark/platform/unicode.hpp"

namespace quillmark::core {

namespace {

// Empty text counts as ASCII, so its key is the name itself.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The form glyph names are matched and sorted by: their NFC form, which plain ASCII already is.
// Two names are the same under canonical equivalence exactly when their keys are equal, and
// UTF-8 byte order of the keys is code-point order (upper case before lower case).
std::string nameKey(std::string_view name) {
    return isAscii(name) ? std::string(name) : platform::unicode::toNFC(name);
}

// Keys come back in glyph order, so keys[i] belongs to glyphs[i]; sortByKeys relies on this.
std::vector<std::string> nameKeys(const std::vector<Glyph>& glyphs) {
    std::vector<std::string> keys;
    keys.reserve(glyphs.size());
    for (const Glyph& glyph : glyphs) {
        keys.push_back(nameKey(glyph.name));
    }
    return keys;
}

// A stable sort of the glyphs by their keys (given in glyph order), in place: each name is
// normalised once, not per comparison.
void sortByKeys(std::vector<Glyph>& glyphs, const std::vector<std::string>& keys) {
    // After the sort, order[k] is the index of the glyph that belongs at position k. The stable
    // sort keeps equal keys in their old relative order.
    std::vector<std::size_t> order(glyphs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // Glyph i goes to where order names it, one cycle of moves at a time.
    std::vector<bool> placed(order.size(), false);
    // E.g. order {2,0,1}: g0 is held aside, glyphs[0] takes g2, glyphs[2] takes g1, and the cycle
    // returns to 0, so glyphs[1] takes g0. Each glyph moves once, and placed makes later starts
    // skip positions already filled.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start) {
            continue;
        }
        Glyph first = std::move(glyphs[start]);
        std::size_t to = start;
        for (std::size_t from = order[to]; from != start; from = order[to]) {
            glyphs[to] = std::move(glyphs[from]);
            placed[to] = true;
            to = from;
        }
        glyphs[to] = std::move(first);
        placed[to] = true;
    }
}

}  // namespace

// Keys are computed fresh from the current glyph order, which the keyed overload requires.
void ProjectManager::sortGlyphsByName() {
    sortGlyphsByName(nameKeys(currentProject_.glyphs));
}

// The reordering runs as a project edit through editProject.
void ProjectManager::sortGlyphsByName(const std::vector<std::string>& keys) {
    editProject([&](FontProject& project) { sortByKeys(project.glyphs, keys); });
}

// A cancelled panel gives no paths and does nothing. An empty list still queues a batch, which
// lands at once. The panel folder is remembered from the first path.
void ProjectManager::importSVGs() {
    platform::OpenPanelRequest request;
    request.message = "Select SVG files to import as glyphs";
    request.allowedExtensions = {"svg"};
    request.allowsMultipleSelection = true;
    request.kindName = "SVG Images";
    request.folder = panelFolder_;
    services_.dialogs.showOpenPanel(std::move(request),
                                    guarded([this](std::optional<std::vector<std::string>> paths) {
                                        if (!paths) {
                                            return;
                                        }
                                        if (!paths->empty()) {
                                            rememberPanelFolderOf(paths->front());
                                        }
                                        importSVGFiles(*paths);
                                    }));
}

// Requests run in arrival order; a new one only starts at once when no batch is running.
void ProjectManager::importSVGFiles(const std::vector<std::string>& paths,
                                    std::function<void()> finished) {
    waitingImports_.push_back({paths, std::move(finished)});
    if (!runningImport_) {
        startNextImport();
    }
}

// True while a batch runs or any request waits.
bool ProjectManager::isImporting() const {
    return runningImport_ != nullptr || !waitingImports_.empty();
}

// The batch records unitsPerEm at this moment, and applyImport later compares it with the
// project's value. The first progress publish is delayed by importProgressDelaySeconds, so a batch
// that lands sooner publishes no progress.
void ProjectManager::startNextImport() {
    if (waitingImports_.empty()) {
        return;
    }
    ImportRequest request = std::move(waitingImports_.front());
    waitingImports_.pop_front();
    runningImport_ = std::make_shared<SVGImportBatch>(
        std::move(request.paths), static_cast<double>(currentProject_.unitsPerEm),
        services_.readSVG);
    runningImportFinished_ = std::move(request.finished);
    runningImportDropped_ = false;
    importProgressTimer_ = services_.mainQueue.scheduleTimer(
        importProgressDelaySeconds, guarded([this] { publishImportProgress(); }));
    // The import's own finishing step runs even when this controller is gone meanwhile: what it
    // was given to clean up afterwards is then cleaned up.
    runningImport_->start(services_.background, services_.mainQueue,
                          [this, alive = std::weak_ptr<bool>(alive_),
                           finished = runningImportFinished_](SVGImportBatch& batch) {
                              if (alive.lock()) {
                                  landImport(batch);
                              } else if (finished) {
                                  finished();
                              }
                          });
}

// Publishes done/total and reschedules itself; the chain stops once no batch is running.
void ProjectManager::publishImportProgress() {
    if (!runningImport_) {
        return;
    }
    write(Property::importProgress, importProgress_,
          std::optional<ImportProgress>(
              ImportProgress{runningImport_->done(), runningImport_->total()}));
    importProgressTimer_ = services_.mainQueue.scheduleTimer(
        importProgressIntervalSeconds, guarded([this] { publishImportProgress(); }));
}

// Clearing is written only when progress was published, so a batch that showed no progress writes
// nothing.
void ProjectManager::stopImportProgress() {
    if (importProgressTimer_) {
        importProgressTimer_->invalidate();
        importProgressTimer_.reset();
    }
    if (importProgress_) {
        write(Property::importProgress, importProgress_, std::optional<ImportProgress>{});
    }
}

// The cancelled batch still lands; landImport then skips applying it but runs its callback and
// moves on. Clearing the waiting list here means nothing queued before the drop starts.
void ProjectManager::dropImports() {
    if (runningImport_) {
        runningImport_->cancel();
        runningImportDropped_ = true;
        stopImportProgress();
    }
    // Nothing reads the waiting imports' files yet: their clean-up may run now.
    for (ImportRequest& request : waitingImports_) {
        if (request.finished) {
            services_.mainQueue.post(std::move(request.finished));
        }
    }
    waitingImports_.clear();
}

// runningImport_ is emptied before anything else, so startNextImport at the end can install a new
// batch and isImporting reflects only waiting requests meanwhile.
void ProjectManager::landImport(SVGImportBatch& batch) {
    // Keeps the batch alive to the end of this step.
    const std::shared_ptr<SVGImportBatch> landed = std::move(runningImport_);
    std::function<void()> finished = std::move(runningImportFinished_);
    stopImportProgress();
    // Read lines are logged even for a dropped batch.
    for (const SVGParser::ReadResult& result : batch.results()) {
        for (const std::string& line : result.lines) {
            log(line);
        }
    }
    if (!runningImportDropped_) {
        applyImport(batch);
    }
    runningImportDropped_ = false;
    if (finished) {
        finished();
    }
    // The next request starts only after this one's callback has run.
    startNextImport();
}

void ProjectManager::applyImport(SVGImportBatch& batch) {
    std::optional<Uuid> lastImported;
    std::vector<ChangedDrawing> changed;
    // The outlines were made at the units per em of the import's start; a change meanwhile
    // makes them anew.
    const double unitsPerEm = static_cast<double>(currentProject_.unitsPerEm);
    // E.g. a batch begun at 1000 units per em, landing after a change to 2048, has its outlines
    // converted again at 2048.
    const bool convertAgain = unitsPerEm != batch.unitsPerEm();
    editProject([&](FontProject& project) {
        // Each glyph's name key, and the first glyph of each key: one look-up per file.
        std::vector<Glyph>& glyphs = project.glyphs;
        std::vector<std::string> keys = nameKeys(glyphs);
        std::unordered_map<std::string, std::size_t> firstWithKey;
        firstWithKey.reserve(keys.size() + batch.total());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // emplace keeps the first index for a repeated key, so only the first glyph of a name
            // can be replaced.
            firstWithKey.emplace(keys[i], i);
        }
        glyphs.reserve(glyphs.size() + batch.total());
        for (std::size_t file = 0; file < batch.total(); ++file) {
            SVGParser::ReadResult& result = batch.results()[file];
            // Omissions are reported by file name even when the file produced no glyph.
            if (!result.omissions.empty()) {
                changed.push_back({std::filesystem::path(batch.paths()[file]).filename().string(),
                                   result.omissions});
            }
            // Unreadable or cancelled files leave no glyph and are skipped.
            if (!result.glyph) {
                continue;
            }
            Glyph glyph = std::move(*result.glyph);
            if (convertAgain) {
                SVGImportBatch::convertOutline(glyph, unitsPerEm);
            }
            std::string key = nameKey(glyph.name);
            const auto existing = firstWithKey.find(key);
            if (existing != firstWithKey.end()) {
                // The replacement's name has the same key, so the index stays as it is.
                const Glyph& old = glyphs[existing->second];
                // The imported drawing and id replace the old glyph, while its unicode and metrics
                // carry over.
                glyph.unicode = old.unicode;
                glyph.setScale(old.scale());
                glyph.setVerticalOffset(old.verticalOffset());
                glyph.setLeftSideBearing(old.leftSideBearing());
                glyph.setAdvanceWidth(old.advanceWidth());
                glyph.setRightSideBearing(old.rightSideBearing());
                lastImported = glyph.id;
                glyphs[existing->second] = std::move(glyph);
            } else {
                // New glyphs get 50-unit bearings on both sides; e.g. a box 400 wide gives an
                // advance of 500.
                glyph.setLeftSideBearing(50);
                glyph.setRightSideBearing(50);
                glyph.setAdvanceWidth(glyph.boundingBox.absWidth() + glyph.leftSideBearing() +
                                      glyph.rightSideBearing());
                lastImported = glyph.id;
                // The new key maps to its index, so a later file with the same name in this batch
                // replaces this glyph instead of adding another.
                firstWithKey.emplace(key, keys.size());
                keys.push_back(std::move(key));
                glyphs.push_back(std::move(glyph));
            }
        }
        // One sort after all files; keys stay parallel to glyphs because each push adds to both.
        sortByKeys(glyphs, keys);
    });
    // The last glyph placed in file order is selected and tab 0 is shown.
    if (lastImported) {
        selectGlyph(*lastImported);
        setSelectedTab(0);
    }
    if (!changed.empty()) {
        showAlert("Some Drawings Were Changed", changedDrawingsText(changed));
    }
}

// Lists at most changedDrawingsListed files, each with its omissions joined by commas; e.g. with L
// listed and N files, the last line reads "and N−L more".
std::string ProjectManager::changedDrawingsText(const std::vector<ChangedDrawing>& drawings) {
    std::string text = "A font cannot hold all that these drawings use. Left out of them:";
    const std::size_t listed = std::min(drawings.size(), changedDrawingsListed);
    for (std::size_t i = 0; i < listed; ++i) {
        text += "\n" + drawings[i].fileName + ": ";
        for (std::size_t j = 0; j < drawings[i].omissions.size(); ++j) {
            text += (j == 0 ? "" : ", ") + drawings[i].omissions[j];
        }
    }
    if (drawings.size() > listed) {
        text += "\nand " + std::to_string(drawings.size() - listed) + " more";
    }
    return text;
}

}  // namespace quillmark::core
