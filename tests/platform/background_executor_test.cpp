/*
 * Checks the two background executors. The manual one holds queued tasks until the test runs them
 * one at a time or all at once. The threaded one runs tasks on a pool of worker threads,
 * concurrently, and still finishes its queue when it is destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/thread_background_executor.hpp"

namespace quillmark::platform {
namespace {

TEST(ManualBackgroundExecutor, HoldsWorkUntilTheTestRunsIt) {
    ManualBackgroundExecutor executor;
    std::vector<int> ran;
    executor.run([&] {
        ran.push_back(1);
        // A task queued while task 1 runs goes behind task 2, so runAll runs two tasks, 2 then 3,
        // and a further runNext finds nothing.
        executor.run([&] { ran.push_back(3); });
    });
    executor.run([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(executor.pendingCount(), 2u);
    EXPECT_TRUE(executor.runNext());
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_EQ(executor.runAll(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(executor.runNext());
}

TEST(ThreadBackgroundExecutor, RunsEverythingOffTheCallingThread) {
    ThreadBackgroundExecutor executor(4);
    std::atomic<int> done{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 500; ++i) {
        executor.run([&] {
            if (std::this_thread::get_id() == caller) onCaller = true;
            ++done;
        });
    }
    // waitUntilIdle blocks until all 500 tasks have ended, so the counts read after it are final.
    executor.waitUntilIdle();
    EXPECT_EQ(done.load(), 500);
    EXPECT_FALSE(onCaller.load());
}

TEST(ThreadBackgroundExecutor, TasksRunConcurrently) {
    ThreadBackgroundExecutor executor(2);
    // Each task waits for the other: only concurrent workers get both past the barrier.
    std::atomic<int> arrived{0};
    std::atomic<int> passed{0};
    for (int i = 0; i < 2; ++i) {
        executor.run([&] {
            ++arrived;
            while (arrived.load() < 2) std::this_thread::yield();
            ++passed;
        });
    }
    executor.waitUntilIdle();
    EXPECT_EQ(passed.load(), 2);
}

TEST(ThreadBackgroundExecutor, DestructorFinishesQueuedWork) {
    std::atomic<int> done{0};
    {
        ThreadBackgroundExecutor executor(1);
        // There is no wait here: leaving the scope destroys the executor, which still runs all 50
        // queued tasks.
        for (int i = 0; i < 50; ++i) executor.run([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 50);
}

}  // namespace
}  // namespace quillmark::platform
