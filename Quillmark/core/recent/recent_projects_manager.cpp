/*
 * Keeps the recent-projects list in memory and in the settings store. Loading turns the stored
 * bookmarks into paths, adding moves a path to the front and saves, and saving turns each path
 * back into a bookmark. Every change of the list goes through setRecentProjects, which runs the
 * will-change observers before the change and the changed observers after it. Both kinds of
 * observer draw ids from one counter, so removeObserver can erase an id from both maps without
 * knowing its kind.
 */
#include "Quillmark/core/recent/recent_projects_manager.hpp"

#include <algorithm>
#include <utility>

#include "Quillmark/platform/bookmark.hpp"

namespace quillmark::core {

namespace {

// The observers are copied before any of them runs, so an observer that adds or removes observers
// does not disturb the loop; they run in ascending id order.
void notify(const std::map<std::size_t, RecentProjectsManager::Observer>& observers) {
    std::vector<RecentProjectsManager::Observer> current;
    for (const auto& [id, observer] : observers) {
        current.push_back(observer);
    }
    for (const auto& observer : current) {
        observer();
    }
}

}  // namespace

RecentProjectsManager::RecentProjectsManager(platform::SettingsStore& settings)
    : settings_(settings) {
    loadRecentProjects();
}

void RecentProjectsManager::setRecentProjects(std::vector<std::string> paths) {
    notify(willChangeObservers_);
    recentProjects_ = std::move(paths);
    notify(changedObservers_);
}

void RecentProjectsManager::addRecentProject(const std::string& path) {
    std::vector<std::string> list = recentProjects_;
    // Removing an equal entry before inserting keeps the paths unique: [a, b, c] with b added
    // gives [b, a, c].
    std::erase(list, path);
    list.insert(list.begin(), path);
    if (list.size() > maxRecentProjects) {
        list.resize(maxRecentProjects);
    }
    setRecentProjects(std::move(list));
    saveRecentProjects();
}

void RecentProjectsManager::loadRecentProjects() {
    const platform::ByteArrayListRead stored = settings_.byteArrayList(userDefaultsKey);
    // Any status other than found leaves the list as it is, which is the empty list when this is
    // called from the constructor.
    if (stored.status != platform::ByteArrayListRead::Status::found) {
        return;
    }
    std::vector<std::string> list;
    for (const auto& bookmark : stored.values) {
        const auto resolved = platform::resolveBookmark(bookmark);
        // Bookmarks that no longer resolve, or resolve as stale, are skipped here, but they stay
        // in the store until the next saveRecentProjects.
        if (!resolved || resolved->isStale) {
            continue;
        }
        list.push_back(resolved->path);
    }
    // Observers are told even when the loaded list equals the current one.
    setRecentProjects(std::move(list));
}

void RecentProjectsManager::saveRecentProjects() {
    std::vector<platform::ByteArray> bookmarks;
    for (const auto& path : recentProjects_) {
        // A path that cannot be bookmarked stays in the in-memory list and is only missing from
        // the store.
        if (auto bookmark = platform::makeBookmark(path)) {
            bookmarks.push_back(std::move(*bookmark));
        }
    }
    settings_.setByteArrayList(userDefaultsKey, bookmarks);
}

std::size_t RecentProjectsManager::addObserver(Observer observer) {
    willChangeObservers_.emplace(nextObserverId_, std::move(observer));
    // The post-increment returns the id just used, so no id is ever handed out twice.
    return nextObserverId_++;
}

std::size_t RecentProjectsManager::addChangedObserver(Observer observer) {
    changedObservers_.emplace(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

void RecentProjectsManager::removeObserver(std::size_t id) {
    willChangeObservers_.erase(id);
    changedObservers_.erase(id);
}

}  // namespace quillmark::core
