/*
 * These tests cover ManualMainQueue, a main queue driven wholly by the test. Posted tasks run only
 * when runPending is called. Delayed tasks and timers run only when advance moves the queue's
 * clock, and now() reads that clock. Tasks run in posting order, and delayed ones run by due time,
 * then posting order. Tasks posted while a call is running are picked up by that same call. The
 * last test posts from eight threads and drains the queue on the test thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Quillmark/platform/manual_main_queue.hpp"

namespace quillmark::platform {
namespace {

TEST(ManualMainQueue, RunsNothingUntilAskedThenInPostingOrder) {
    ManualMainQueue queue;
    std::vector<std::string> ran;
    queue.post([&] {
        ran.push_back("first");
        // Although this task is posted during runPending, the same call runs it, after "second",
        // so the count is 3.
        queue.post([&] { ran.push_back("posted by first"); });
    });
    queue.post([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.pendingCount(), 2u);

    // The returned count includes the nested task.
    EXPECT_EQ(queue.runPending(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by first"}));
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_EQ(queue.runPending(), 0u);
}

TEST(ManualMainQueue, DelayedTasksRunWhenTheClockReachesThem) {
    ManualMainQueue queue;
    std::vector<std::pair<std::string, double>> ran;
    auto record = [&](std::string name) {
        return [&, name] { ran.emplace_back(name, queue.now()); };
    };
    // The two 0.3 tasks keep their posting order. The 0.1 task is posted later but is due first.
    queue.postAfter(0.3, record("exporting"));
    queue.postAfter(0.1, record("early"));
    queue.postAfter(0.3, record("same time, later"));
    queue.post(record("now"));

    // Only the undelayed "now" task runs; delayed tasks wait for the clock to advance.
    EXPECT_EQ(queue.runPending(), 1u);
    // Advancing to 0.29 reaches only "early", which sees now() as 0.1 rather than 0.29. The clock
    // therefore steps to each task's due time before running it, then settles on the window's end.
    EXPECT_EQ(queue.advance(0.29), 1u);
    EXPECT_EQ(ran.back().first, "early");
    EXPECT_DOUBLE_EQ(ran.back().second, 0.1);
    EXPECT_DOUBLE_EQ(queue.now(), 0.29);

    // Another 0.01 reaches 0.3 and runs both tasks due then, in posting order.
    EXPECT_EQ(queue.advance(0.01), 2u);
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_EQ(ran[2].first, "exporting");
    EXPECT_EQ(ran[3].first, "same time, later");
    EXPECT_DOUBLE_EQ(ran[3].second, 0.3);
}

TEST(ManualMainQueue, TasksScheduledDuringAdvanceRunInTheSameWindow) {
    ManualMainQueue queue;
    std::vector<double> times;
    queue.postAfter(1.0, [&] {
        times.push_back(queue.now());
        // Posted at now() = 1.0, this task is due at 1.5, inside the 2.0 window, so the same
        // advance runs it. The 5.0 task is due at 6.0 and waits for the second advance, which
        // reaches 12.0.
        queue.postAfter(0.5, [&] { times.push_back(queue.now()); });
        queue.postAfter(5.0, [&] { times.push_back(queue.now()); });
    });
    queue.advance(2.0);
    EXPECT_EQ(times, (std::vector<double>{1.0, 1.5}));
    EXPECT_EQ(queue.pendingCount(), 1u);
    queue.advance(10.0);
    EXPECT_EQ(times.back(), 6.0);
}

TEST(ManualMainQueue, TimerFiresOnceAndInvalidationCancelsIt) {
    ManualMainQueue queue;
    int badgeHidden = 0;
    auto first = queue.scheduleTimer(2.0, [&] { ++badgeHidden; });
    queue.advance(1.0);
    // A second save restarts the 2 seconds.
    first->invalidate();
    EXPECT_FALSE(first->isValid());
    auto second = queue.scheduleTimer(2.0, [&] { ++badgeHidden; });
    EXPECT_EQ(queue.pendingCount(), 1u);

    // The second timer is due at 1.0 + 2.0 = 3.0. This advance reaches 2.5; the next 0.5 lands
    // exactly on 3.0 and fires it once.
    queue.advance(1.5);
    EXPECT_EQ(badgeHidden, 0);
    EXPECT_TRUE(second->isValid());
    queue.advance(0.5);
    EXPECT_EQ(badgeHidden, 1);
    EXPECT_FALSE(second->isValid());
    queue.advance(10.0);
    EXPECT_EQ(badgeHidden, 1);
}

TEST(ManualMainQueue, TimerIsSpentWhileItsTaskRuns) {
    ManualMainQueue queue;
    std::shared_ptr<Timer> timer;
    bool validInside = true;
    // A zero delay is due at the current time, so runPending runs it without advancing. Inside its
    // task the timer already reads as invalid.
    timer = queue.scheduleTimer(0.0, [&] { validInside = timer->isValid(); });
    queue.runPending();
    EXPECT_FALSE(validInside);
}

TEST(ManualMainQueue, PostIsSafeFromOtherThreads) {
    ManualMainQueue queue;
    int count = 0;  // touched only by tasks, which run on this thread
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) queue.post([&] { ++count; });
        });
    }
    for (std::thread& thread : threads) thread.join();
    // All 8 × 1000 posts from the joined threads are in the queue, and none is lost.
    EXPECT_EQ(queue.runPending(), 8000u);
    EXPECT_EQ(count, 8000);
}

}  // namespace
}  // namespace quillmark::platform
