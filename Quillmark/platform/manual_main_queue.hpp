#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Quillmark/platform/main_queue.hpp"

namespace quillmark::platform {

// A main queue for tests: nothing runs until the test calls runPending() or advance(); its clock
// moves only through advance(). Tasks due at the same time run in scheduling order.
// post/postAfter may be called from any thread; run it from one thread.
class ManualMainQueue : public MainQueue {
  public:
    ManualMainQueue();
    ~ManualMainQueue() override;

    void post(Task task) override;
    void postAfter(double delaySeconds, Task task) override;
    std::shared_ptr<Timer> scheduleTimer(double delaySeconds, Task task) override;

    // Runs every task due now, including those that running tasks post; gives how many ran.
    std::size_t runPending();
    // Moves the clock forward, running each task when its time comes (and what is due now first).
    std::size_t advance(double seconds);
    double now() const;
    // Tasks and live timers not yet run, whether due or not.
    std::size_t pendingCount() const;

  private:
    struct Entry;
    class ManualTimer;

    void schedule(double dueTime, Task task, std::shared_ptr<ManualTimer> timer);
    bool runNextDueBy(double time);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t nextSequence_ = 0;
    double now_ = 0.0;
};

}  // namespace quillmark::platform
