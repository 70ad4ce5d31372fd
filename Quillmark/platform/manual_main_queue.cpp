/*
 * Simulates the main queue with a virtual clock. post, postAfter and scheduleTimer append entries
 * stamped with a due time and a sequence number, and runPending or advance repeatedly pick the
 * earliest due entry and run it. A timer shares its flag with its entry, so an invalidated timer's
 * entry is dropped rather than run. The clock moves only to a fired entry's due time and to the
 * target of advance.
 */
#include "Quillmark/platform/manual_main_queue.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

namespace quillmark::platform {

class ManualMainQueue::ManualTimer : public Timer {
  public:
    void invalidate() override { valid_ = false; }
    bool isValid() const override { return valid_; }

  private:
    std::atomic<bool> valid_{true};
};

struct ManualMainQueue::Entry {
    double dueTime;
    // Breaks ties between equal due times, so those entries run in scheduling order.
    std::uint64_t sequence;
    Task task;
    std::shared_ptr<ManualTimer> timer;  // set for timers only
};

ManualMainQueue::ManualMainQueue() = default;
ManualMainQueue::~ManualMainQueue() = default;

void ManualMainQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{now_, nextSequence_++, std::move(task), nullptr});
}

void ManualMainQueue::postAfter(double delaySeconds, Task task) {
    std::lock_guard lock(mutex_);
    // Negative delays are clamped to zero, so the task is due now rather than in the past.
    entries_.push_back(
        Entry{now_ + std::max(0.0, delaySeconds), nextSequence_++, std::move(task), nullptr});
}

std::shared_ptr<Timer> ManualMainQueue::scheduleTimer(double delaySeconds, Task task) {
    auto timer = std::make_shared<ManualTimer>();
    std::lock_guard lock(mutex_);
    entries_.push_back(
        Entry{now_ + std::max(0.0, delaySeconds), nextSequence_++, std::move(task), timer});
    return timer;
}

bool ManualMainQueue::runNextDueBy(double time) {
    Entry entry;
    {
        std::lock_guard lock(mutex_);
        // Invalidated timers are removed first, so they neither run nor count as pending.
        std::erase_if(entries_,
                      [](const Entry& e) { return e.timer != nullptr && !e.timer->isValid(); });
        auto earliest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->dueTime > time) continue;
            if (earliest == entries_.end() || it->dueTime < earliest->dueTime ||
                (it->dueTime == earliest->dueTime && it->sequence < earliest->sequence)) {
                earliest = it;
            }
        }
        if (earliest == entries_.end()) return false;
        entry = std::move(*earliest);
        entries_.erase(earliest);
        // The clock jumps to the fired entry's due time, so a task scheduled from inside it is
        // timed from when it fired; max keeps the clock from going backwards.
        now_ = std::max(now_, entry.dueTime);
    }
    if (entry.timer != nullptr) entry.timer->invalidate();  // a one-shot timer is spent by firing
    // Runs outside the lock, so the task may post or schedule more entries.
    entry.task();
    return true;
}

std::size_t ManualMainQueue::runPending() {
    std::size_t count = 0;
    while (runNextDueBy(now())) ++count;
    return count;
}

std::size_t ManualMainQueue::advance(double seconds) {
    double target = now() + std::max(0.0, seconds);
    std::size_t count = 0;
    while (runNextDueBy(target)) ++count;
    std::lock_guard lock(mutex_);
    now_ = target;
    return count;
}

double ManualMainQueue::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::size_t ManualMainQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const Entry& e) { return e.timer == nullptr || e.timer->isValid(); }));
}

}  // namespace quillmark::platform
