/*
 * Checks MemorySettingsStore on one key through every shape it can hold: a byte-array list reads
 * as found even when it is empty, any other shape reads as wrongType with no values, and a removed
 * key reads as absent.
 */
#include <gtest/gtest.h>

#include "Quillmark/platform/memory_settings_store.hpp"

namespace quillmark::platform {
namespace {

using Status = ByteArrayListRead::Status;

TEST(MemorySettingsStore, ReadsBackWhatWasStoredAndTellsShapes) {
    MemorySettingsStore store;
    const std::string key = recentProjectsSettingsKey;
    EXPECT_EQ(store.byteArrayList(key).status, Status::absent);

    // Raw bytes, an embedded NUL and an empty entry must all come back unchanged and in order.
    std::vector<ByteArray> stored{"/home/u/a.fontproj", std::string("\0\xff,", 3), ""};
    store.setByteArrayList(key, stored);
    ByteArrayListRead read = store.byteArrayList(key);
    EXPECT_EQ(read.status, Status::found);
    EXPECT_EQ(read.values, stored);

    store.setByteArrayList(key, {});
    read = store.byteArrayList(key);
    EXPECT_EQ(read.status, Status::found);
    EXPECT_TRUE(read.values.empty());

    // A list built by setMixedList is wrongType as a whole and gives back no values.
    store.setMixedList(key, {{"/a", false}, {"text", true}});
    EXPECT_EQ(store.byteArrayList(key).status, Status::wrongType);
    EXPECT_TRUE(store.byteArrayList(key).values.empty());

    store.setText(key, "not an array");
    EXPECT_EQ(store.byteArrayList(key).status, Status::wrongType);

    store.remove(key);
    EXPECT_FALSE(store.contains(key));
    EXPECT_EQ(store.byteArrayList(key).status, Status::absent);
}

}  // namespace
}  // namespace quillmark::platform
