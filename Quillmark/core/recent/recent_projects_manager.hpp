// The list of recently saved or opened project files, most recent first, kept in the user
// defaults as bookmarks so that it survives restarts. The application's only setting.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Quillmark/platform/settings_store.hpp"

namespace quillmark::core {

class RecentProjectsManager {
  public:
    static constexpr std::size_t maxRecentProjects = 10;
    static constexpr const char* userDefaultsKey = "com.quillmark.recentProjects";

    using Observer = std::function<void()>;

    // Starts with an empty list, then loadRecentProjects().
    explicit RecentProjectsManager(platform::SettingsStore& settings);
    RecentProjectsManager(const RecentProjectsManager&) = delete;
    RecentProjectsManager& operator=(const RecentProjectsManager&) = delete;

    // File paths, most recent first, no two equal, at most maxRecentProjects.
    const std::vector<std::string>& recentProjects() const { return recentProjects_; }
    // Replaces the list (announced); the caller stores it with saveRecentProjects().
    void setRecentProjects(std::vector<std::string> paths);

    // Moves or inserts the path at the front, keeps the first 10, stores the list.
    void addRecentProject(const std::string& path);
    // Reads the stored list, dropping entries whose file is gone; a stored value of another
    // shape is ignored.
    void loadRecentProjects();
    // Stores one bookmark per entry (entries that cannot be bookmarked are left out).
    void saveRecentProjects();

    // willChange observers run before each change of the list, changed observers after it.
    std::size_t addObserver(Observer observer);
    std::size_t addChangedObserver(Observer observer);
    void removeObserver(std::size_t id);

  private:
    platform::SettingsStore& settings_;
    std::vector<std::string> recentProjects_;
    std::map<std::size_t, Observer> willChangeObservers_;
    std::map<std::size_t, Observer> changedObservers_;
    std::size_t nextObserverId_ = 1;
};

}  // namespace quillmark::core
