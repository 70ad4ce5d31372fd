/*
 * Implements the document controller's change announcements, published fields, checked font-wide
 * setters, glyph selection and the undo helpers used by the editors. Every published field changes
 * through write(), which runs the willChange observers, assigns, and then runs the changed
 * observers. A write of currentProject also marks the document modified, unless a load is putting
 * its document in place or editGlyph is deciding for itself. The modified flag is cleared again
 * when an undo or redo returns to the fingerprint and undo depth recorded by markSaved. The undo
 * helpers file closures that apply a value through a setter and file the swapped step in turn, so
 * each step can be run back and forth.
 */
#include "Quillmark/core/document/project_manager.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <utility>

#include "Quillmark/core/document/svg_import_batch.hpp"
#include "Quillmark/core/model/project_equivalence.hpp"

namespace quillmark::core {

// Starts with an empty project counted as saved: its fingerprint is recorded here and
// savedUndoDepth_ starts at 0, so undoing back to the start of a fresh document clears the
// modified flag.
ProjectManager::ProjectManager(Services services)
    : services_(std::move(services)), alive_(std::make_shared<bool>(true)) {
    currentProject_ = FontProject{};
    savedFingerprint_ = projectFingerprint(currentProject_);
    // The observer captures this, so the destructor removes it before the controller goes away.
    undoObserverId_ = undoManager_.addObserver([this](platform::UndoManager::Event event) {
        if (event == platform::UndoManager::Event::undone ||
            event == platform::UndoManager::Event::redone) {
            undoMoved();
        }
    });
}

ProjectManager::~ProjectManager() {
    undoManager_.removeObserver(undoObserverId_);
    // Invalidating the timers keeps their callbacks from running on a destroyed controller.
    if (savedBadgeTimer_) {
        savedBadgeTimer_->invalidate();
    }
    if (importProgressTimer_) {
        importProgressTimer_->invalidate();
    }
    // The running import stops reading and cleans up when it lands; the waiting ones at once.
    if (runningImport_) {
        runningImport_->cancel();
    }
    // The waiting imports never started, so their finished callbacks are called right here, in the
    // destructor.
    for (ImportRequest& request : waitingImports_) {
        if (request.finished) {
            request.finished();
        }
    }
}

// --- Change observation

std::size_t ProjectManager::addObserver(Observer observer) {
    // One counter serves all three maps, so an id names a single observer and removeObserver can
    // erase it from every map without knowing which kind it is.
    willChangeObservers_.emplace(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

std::size_t ProjectManager::addChangedObserver(Observer observer) {
    changedObservers_.emplace(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

std::size_t ProjectManager::addLoadObserver(std::function<void()> observer) {
    loadObservers_.emplace(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

// Erasing an id that is unknown or already removed does nothing.
void ProjectManager::removeObserver(std::size_t id) {
    willChangeObservers_.erase(id);
    changedObservers_.erase(id);
    loadObservers_.erase(id);
}

namespace {

// Runs every observer of the map, copied first: an observer may add or remove observers while
// it runs.
template <typename Observer, typename... Arguments>
void runEach(const std::map<std::size_t, Observer>& observers, const Arguments&... arguments) {
    // Because of the copy, an observer removed during the run is still called this time, and one
    // added during the run is first called on the next announcement.
    std::vector<Observer> current;
    current.reserve(observers.size());
    for (const auto& [id, observer] : observers) {
        current.push_back(observer);
    }
    for (const auto& observer : current) {
        observer(arguments...);
    }
}

}  // namespace

// An absent property makes the explicit announcement that announceChange and the undo helpers
// send.
void ProjectManager::notify(std::map<std::size_t, Observer>& observers,
                            std::optional<Property> property) {
    runEach(observers, Change{property});
}

void ProjectManager::willChange(Property property) {
    notify(willChangeObservers_, property);
}

void ProjectManager::didChange(Property property) {
    notify(changedObservers_, property);
    // Only writes of the document count as edits; a load (replacingDocument_) and editGlyph
    // (holdingModified_) settle the flag themselves.
    if (property == Property::currentProject && !replacingDocument_ && !holdingModified_) {
        documentEdited();
    }
}

void ProjectManager::documentEdited() {
    // While an undo or redo is running, the flag is left to undoMoved, which runs on the undone or
    // redone event and compares with the saved state.
    if (undoManager_.isUndoing() || undoManager_.isRedoing()) {
        documentWrittenByUndo_ = true;
    } else {
        setModified(true);
    }
}

void ProjectManager::setModified(bool modified) {
    // Changing only on a real change keeps isModified observers from hearing writes that leave it
    // as it was.
    if (modified != isModified_) {
        write(Property::isModified, isModified_, modified);
    }
}

// Both the fingerprint and the depth are recorded: the same depth can be reached with different
// contents, and the same contents can be reached at another depth.
void ProjectManager::markSaved() {
    savedFingerprint_ = projectFingerprint(currentProject_);
    savedUndoDepth_ = undoManager_.undoDepth();
    setModified(false);
}

void ProjectManager::undoMoved() {
    const bool written = std::exchange(documentWrittenByUndo_, false);
    // An undo that wrote nothing to a document that is not modified leaves it clean and costs no
    // fingerprint.
    if (!written && !isModified_) {
        return;
    }
    // Example: saved at depth 3, one edit reaches depth 4 and sets modified; Undo returns to depth
    // 3 with the saved fingerprint, so modified becomes false. With no saved depth (an edit
    // without undo) it stays true.
    const bool atSaved = savedUndoDepth_ && *savedUndoDepth_ == undoManager_.undoDepth() &&
                         projectFingerprint(currentProject_) == savedFingerprint_;
    setModified(!atSaved);
}

void ProjectManager::announceLoad() {
    runEach(loadObservers_);
}

void ProjectManager::announceChange() {
    notify(willChangeObservers_, std::nullopt);
    notify(changedObservers_, std::nullopt);
}

void ProjectManager::log(const std::string& line) const {
    if (services_.log) {
        services_.log(line);
    } else {
        // std::endl flushes, so each line reaches the output at once.
        std::cout << line << std::endl;
    }
}

// --- Published state

void ProjectManager::setCurrentProject(FontProject project) {
    // Goes through write, so didChange marks the document modified unless replacingDocument_ is
    // set.
    write(Property::currentProject, currentProject_, std::move(project));
}

void ProjectManager::editProject(const std::function<void(FontProject&)>& edit) {
    // The edit runs between the two announcements, so willChange observers still see the project
    // as it was.
    willChange(Property::currentProject);
    edit(currentProject_);
    didChange(Property::currentProject);
}

void ProjectManager::editProjectWithoutUndo(const std::function<void(FontProject&)>& edit) {
    editProject(edit);
    // With no saved depth, undoMoved can never find the saved state, so the document stays
    // modified until the next markSaved.
    savedUndoDepth_.reset();
}

bool ProjectManager::editGlyph(const Uuid& glyphId, const std::function<void(Glyph&)>& edit) {
    auto& glyphs = currentProject_.glyphs;
    const auto it = std::find_if(glyphs.begin(), glyphs.end(),
                                 [&](const Glyph& glyph) { return glyph.id == glyphId; });
    if (it == glyphs.end()) {
        return false;
    }
    // The index, not the iterator, is carried into the edit, which receives the project rather
    // than this vector.
    const auto index = static_cast<std::size_t>(it - glyphs.begin());
    // A write that leaves the glyph as it was (a field showing its value again) changes nothing.
    const Glyph before = *it;
    // Keeps didChange from marking the document modified, so that the comparison below decides
    // instead.
    holdingModified_ = true;
    editProject([&](FontProject& project) { edit(project.glyphs[index]); });
    holdingModified_ = false;
    if (!equivalentGlyphs(before, currentProject_.glyphs[index])) {
        documentEdited();
    }
    return true;
}

bool ProjectManager::editKerningPair(const Uuid& pairId,
                                     const std::function<void(KerningPair&)>& edit) {
    auto& pairs = currentProject_.kerningPairs;
    const auto it = std::find_if(pairs.begin(), pairs.end(),
                                 [&](const KerningPair& pair) { return pair.id == pairId; });
    if (it == pairs.end()) {
        return false;
    }
    const auto index = static_cast<std::size_t>(it - pairs.begin());
    // There is no equivalence check here, so every edit of a found pair marks the document
    // modified.
    editProject([&](FontProject& project) { edit(project.kerningPairs[index]); });
    return true;
}

// The pointer points into the glyph vector and becomes invalid with any change to the glyph list.
const Glyph* ProjectManager::findGlyph(const Uuid& glyphId) const {
    for (const auto& glyph : currentProject_.glyphs) {
        if (glyph.id == glyphId) {
            return &glyph;
        }
    }
    return nullptr;
}

void ProjectManager::setIsExporting(bool exporting) {
    // write does not compare values, so each call announces even when the value is the same.
    write(Property::isExporting, isExporting_, exporting);
}

void ProjectManager::setSelectedTab(int tab) {
    write(Property::selectedTab, selectedTab_, tab);
}

void ProjectManager::setSelectedKerningPairId(std::optional<Uuid> pairId) {
    write(Property::selectedKerningPairId, selectedKerningPairId_, std::move(pairId));
}

void ProjectManager::setSelectedGlyphIds(GlyphIdSet ids) {
    write(Property::selectedGlyphIds, selectedGlyphIds_, std::move(ids));
}

std::string ProjectManager::projectDisplayName() const {
    if (!currentProjectURL_) {
        return "Untitled";
    }
    // stem drops the folder and the last extension: "/docs/Sans.proj" gives "Sans".
    return std::filesystem::path(*currentProjectURL_).stem().string();
}

std::string ProjectManager::titleProjectName() const {
    // An untitled document shows untitledTitleName here, not the "Untitled" of projectDisplayName.
    return currentProjectURL_ ? projectDisplayName() : std::string(untitledTitleName);
}

// --- Checked font-wide fields

bool ProjectManager::setUnitsPerEm(std::int64_t unitsPerEm) {
    // Using the same refusal function keeps the setter and the field's message in agreement.
    if (unitsPerEmRefusal(unitsPerEm)) {
        return false;
    }
    editProject([&](FontProject& project) { project.unitsPerEm = unitsPerEm; });
    return true;
}

bool ProjectManager::setAscender(double ascender) {
    if (ascenderRefusal(ascender)) {
        return false;
    }
    editProject([&](FontProject& project) { project.ascender = ascender; });
    return true;
}

bool ProjectManager::setDescender(double descender) {
    if (descenderRefusal(descender)) {
        return false;
    }
    editProject([&](FontProject& project) { project.descender = descender; });
    return true;
}

std::optional<std::string> ProjectManager::unitsPerEmRefusal(std::int64_t unitsPerEm) const {
    // Both ends are included: 16 and 16384 are taken, 15 and 16385 refused.
    if (unitsPerEm < minUnitsPerEm || unitsPerEm > maxUnitsPerEm) {
        return "must be from " + std::to_string(minUnitsPerEm) + " to " +
               std::to_string(maxUnitsPerEm);
    }
    return std::nullopt;
}

std::optional<std::string> ProjectManager::ascenderRefusal(double ascender) const {
    if (!std::isfinite(ascender)) {
        return "must be a finite number";
    }
    // An ascender equal to the descender is refused. The check is against the current descender,
    // so moving both needs an order: from 800 over -200, setting the descender to 900 is refused
    // until the ascender is raised to 1000 first.
    if (!(ascender > currentProject_.descender)) {
        return "must be above the descender";
    }
    return std::nullopt;
}

std::optional<std::string> ProjectManager::descenderRefusal(double descender) const {
    if (!std::isfinite(descender)) {
        return "must be a finite number";
    }
    if (!(currentProject_.ascender > descender)) {
        return "must be below the ascender";
    }
    return std::nullopt;
}

bool ProjectManager::setCapHeight(double capHeight) {
    // Cap height and x-height are checked only for finiteness, not against the ascender or
    // descender.
    if (!std::isfinite(capHeight)) {
        return false;
    }
    editProject([&](FontProject& project) { project.capHeight = capHeight; });
    return true;
}

bool ProjectManager::setXHeight(double xHeight) {
    if (!std::isfinite(xHeight)) {
        return false;
    }
    editProject([&](FontProject& project) { project.xHeight = xHeight; });
    return true;
}

// --- Selection

void ProjectManager::selectGlyph(const Uuid& glyphId) {
    setSelectedGlyphIds(GlyphIdSet{glyphId});
    // Plain state set after the published write, so observers of selectedGlyphIds still see the
    // previous value of lastSelectedGlyphId.
    lastSelectedGlyphId_ = glyphId;
}

void ProjectManager::toggleGlyphSelection(const Uuid& glyphId) {
    GlyphIdSet ids = selectedGlyphIds_;
    // erase returns 0 when the id was not selected, and only then is it inserted.
    if (!ids.erase(glyphId)) {
        ids.insert(glyphId);
    }
    setSelectedGlyphIds(std::move(ids));
    lastSelectedGlyphId_ = glyphId;
}

void ProjectManager::selectGlyphRange(const Uuid& anchor, const Uuid& glyphId,
                                      const std::vector<Glyph>& displayOrder) {
    std::vector<Uuid> ids;
    ids.reserve(displayOrder.size());
    for (const auto& glyph : displayOrder) {
        ids.push_back(glyph.id);
    }
    selectGlyphRange(anchor, glyphId, ids);
}

void ProjectManager::selectGlyphRange(const Uuid& anchor, const Uuid& glyphId,
                                      const std::vector<Uuid>& displayOrder) {
    const auto i = std::find(displayOrder.begin(), displayOrder.end(), anchor);
    if (i == displayOrder.end()) {
        return;
    }
    const auto j = std::find(displayOrder.begin(), displayOrder.end(), glyphId);
    if (j == displayOrder.end()) {
        return;
    }
    GlyphIdSet ids = selectedGlyphIds_;
    // Adds to the existing selection and works in either direction: in order [A, B, C, D], anchor
    // D and glyph B insert B, C and D.
    ids.insert(std::min(i, j), std::max(i, j) + 1);
    setSelectedGlyphIds(std::move(ids));
    lastSelectedGlyphId_ = glyphId;
}

void ProjectManager::selectAllGlyphs() {
    GlyphIdSet ids;
    for (const auto& glyph : currentProject_.glyphs) {
        ids.insert(glyph.id);
    }
    setSelectedGlyphIds(std::move(ids));
    // The glyph last in document order is recorded; an empty document leaves none.
    lastSelectedGlyphId_ = currentProject_.glyphs.empty()
                               ? std::nullopt
                               : std::optional<Uuid>(currentProject_.glyphs.back().id);
}

void ProjectManager::clearSelection() {
    setSelectedGlyphIds({});
    lastSelectedGlyphId_.reset();
}

void ProjectManager::newProject() {
    // Imports are dropped first so that none lands in the new document, and the history is emptied
    // before the replacement so that markSaved records the empty depth.
    dropImports();
    undoManager_.removeAllActions();
    // The flag keeps didChange from marking the fresh document modified.
    replacingDocument_ = true;
    setCurrentProject(FontProject{});
    replacingDocument_ = false;
    write(Property::currentProjectURL, currentProjectURL_, std::optional<std::string>{});
    markSaved();
    // Load observers run last, once the document, its location and the saved state are all in
    // place.
    announceLoad();
}

// --- Undo helpers

namespace {

// Equality of the undo helpers: texts by their bytes, absent equals only absent, NaN differs
// from everything.
template <typename T>
bool sameValue(const T& a, const T& b) {
    // Plain ==, which gives these rules: std::nullopt equals only std::nullopt, and a double NaN
    // never equals itself.
    return a == b;
}

}  // namespace

template <typename T, typename Setter>
void ProjectManager::registerUndoable(const std::string& actionName, T oldValue, T newValue,
                                      Setter setter) {
    // When the values are equal no step is filed, so Undo skips changes that did nothing.
    if (sameValue(oldValue, newValue)) {
        return;
    }
    // The closure holds its own copies of the setter and of both values, independent of the
    // caller's.
    undoManager_.registerUndo(this, [this, setter, oldValue, actionName, newValue] {
        applyUndoable(setter, oldValue, actionName, newValue);
    });
    undoManager_.setActionName(actionName);
}

template <typename T, typename Setter>
void ProjectManager::applyUndoable(Setter setter, T value, const std::string& actionName,
                                   T counterpart) {
    setter(value);
    // Files the swapped step, value and counterpart exchanged, so running it restores the value
    // just replaced.
    if (!sameValue(value, counterpart)) {
        undoManager_.registerUndo(this, [this, setter, value, actionName, counterpart] {
            applyUndoable(setter, counterpart, actionName, value);
        });
        undoManager_.setActionName(actionName);
    }
    // Sent after the setter has written, so here even willChange observers see the new value.
    announceChange();
}

void ProjectManager::registerUndoableChange(const std::string& actionName,
                                            const std::string& oldValue,
                                            const std::string& newValue,
                                            std::function<void(const std::string&)> setter) {
    registerUndoable(actionName, oldValue, newValue, std::move(setter));
}

void ProjectManager::registerUndoableChange(
    const std::string& actionName, const std::optional<std::string>& oldValue,
    const std::optional<std::string>& newValue,
    std::function<void(const std::optional<std::string>&)> setter) {
    registerUndoable(actionName, oldValue, newValue, std::move(setter));
}

void ProjectManager::registerUndoableChange(const std::string& actionName, double oldValue,
                                            double newValue, std::function<void(double)> setter) {
    registerUndoable(actionName, oldValue, newValue, std::move(setter));
}

void ProjectManager::registerUndoableChange(const std::string& actionName, std::int64_t oldValue,
                                            std::int64_t newValue,
                                            std::function<void(std::int64_t)> setter) {
    registerUndoable(actionName, oldValue, newValue, std::move(setter));
}

void ProjectManager::applyUndoableChange(std::function<void(const std::string&)> setter,
                                         const std::string& value, const std::string& actionName,
                                         const std::string& counterpart) {
    applyUndoable(std::move(setter), value, actionName, counterpart);
}

void ProjectManager::applyUndoableChange(
    std::function<void(const std::optional<std::string>&)> setter,
    const std::optional<std::string>& value, const std::string& actionName,
    const std::optional<std::string>& counterpart) {
    applyUndoable(std::move(setter), value, actionName, counterpart);
}

void ProjectManager::applyUndoableChange(std::function<void(double)> setter, double value,
                                         const std::string& actionName, double counterpart) {
    applyUndoable(std::move(setter), value, actionName, counterpart);
}

void ProjectManager::applyUndoableChange(std::function<void(std::int64_t)> setter,
                                         std::int64_t value, const std::string& actionName,
                                         std::int64_t counterpart) {
    applyUndoable(std::move(setter), value, actionName, counterpart);
}

std::function<void(double)> ProjectManager::glyphValueSetter(
    Uuid glyphId, std::function<void(Glyph&, double)> write) {
    return [this, glyphId, write = std::move(write)](double value) {
        // The glyph is found by id each time the setter runs; when the glyph is gone, editGlyph
        // returns false and nothing changes.
        editGlyph(glyphId, [&](Glyph& glyph) { write(glyph, value); });
    };
}

std::function<void(const std::optional<std::string>&)> ProjectManager::glyphCharacterSetter(
    Uuid glyphId) {
    return [this, glyphId](const std::optional<std::string>& character) {
        // An absent character clears the glyph's unicode.
        editGlyph(glyphId, [&](Glyph& glyph) { glyph.unicode = character; });
    };
}

std::function<void(double)> ProjectManager::kerningValueSetter(Uuid pairId) {
    return [this, pairId](double value) {
        // Like the glyph setters, finds the pair by id when it runs and does nothing when the pair
        // is gone.
        editKerningPair(pairId, [&](KerningPair& pair) { pair.value = value; });
    };
}

}  // namespace quillmark::core
