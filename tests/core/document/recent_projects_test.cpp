/*
 * Checks that the recent-projects list puts the newest path first, keeps at most ten, announces
 * every change and mirrors itself into the settings store. Some tests restart by building a fresh
 * RecentProjectsManager over the same settings to see what is read back.
 */
#include <gtest/gtest.h>

#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

class RecentProjectsTest : public ControllerTest {
  protected:
    // Each file gets "{}" content only so that it exists on disk.
    std::vector<std::string> makeFiles(int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            paths.push_back(writeFile("p" + std::to_string(i) + ".fontproj", "{}"));
        }
        return paths;
    }
    std::vector<std::string> stored() const {
        return settings.byteArrayList(RecentProjectsManager::userDefaultsKey).values;
    }
};

TEST_F(RecentProjectsTest, AddingMovesToTheFrontAndKeepsTen) {
    const auto paths = makeFiles(11);
    int announcements = 0;
    recent.addObserver([&] { ++announcements; });
    for (int i = 0; i < 10; ++i) {
        recent.addRecentProject(paths[i]);
    }
    // Re-adding paths[3] moves it to the front without growing the list, so the previous front,
    // paths[9], becomes second.
    recent.addRecentProject(paths[3]);
    EXPECT_EQ(recent.recentProjects().size(), 10u);
    EXPECT_EQ(recent.recentProjects().front(), paths[3]);
    EXPECT_EQ(recent.recentProjects()[1], paths[9]);

    // The eleventh distinct path pushes out paths[0], the oldest entry, which sits last.
    recent.addRecentProject(paths[10]);
    ASSERT_EQ(recent.recentProjects().size(), 10u);
    EXPECT_EQ(recent.recentProjects().front(), paths[10]);
    EXPECT_EQ(std::count(recent.recentProjects().begin(), recent.recentProjects().end(), paths[0]),
              0);
    EXPECT_EQ(stored(), recent.recentProjects());
    // Ten first adds, the repeat and paths[10] give 12, so even an add that only reorders
    // announces.
    EXPECT_EQ(announcements, 12);
}

TEST_F(RecentProjectsTest, AFileDeletedMeanwhileIsDroppedAtStartButStaysStored) {
    const auto paths = makeFiles(3);
    for (const auto& path : paths) {
        recent.addRecentProject(path);
    }
    std::filesystem::remove(paths[1]);
    // The list is stored newest first as 2, 1, 0. The restart filters out the removed paths[1]
    // when reading, but rewrites the store only when it saves.
    RecentProjectsManager restarted(settings);
    EXPECT_EQ(restarted.recentProjects(), (std::vector<std::string>{paths[2], paths[0]}));
    EXPECT_EQ(stored().size(), 3u);
    restarted.saveRecentProjects();
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(RecentProjectsTest, AStoredValueOfAnotherShapeIsIgnored) {
    const auto paths = makeFiles(2);
    // A list mixing byte arrays with a text entry is rejected whole, not read in part.
    settings.setMixedList(RecentProjectsManager::userDefaultsKey,
                          {{paths[0], false}, {"text", true}, {paths[1], false}});
    EXPECT_TRUE(RecentProjectsManager(settings).recentProjects().empty());
    settings.setText(RecentProjectsManager::userDefaultsKey, paths[0]);
    EXPECT_TRUE(RecentProjectsManager(settings).recentProjects().empty());
}

TEST_F(RecentProjectsTest, ClearingStoresAnEmptyArray) {
    const auto paths = makeFiles(2);
    recent.addRecentProject(paths[0]);
    recent.addRecentProject(paths[1]);
    recent.setRecentProjects({});
    recent.saveRecentProjects();
    // Clearing writes an empty list that reads back as found, not as an absent key.
    const auto read = settings.byteArrayList(RecentProjectsManager::userDefaultsKey);
    EXPECT_EQ(read.status, platform::ByteArrayListRead::Status::found);
    EXPECT_TRUE(read.values.empty());
    EXPECT_TRUE(RecentProjectsManager(settings).recentProjects().empty());
}

}  // namespace
}  // namespace quillmark::core::testing
