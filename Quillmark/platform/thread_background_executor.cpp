/*
 * Workers share one mutex-guarded deque. run appends a task and wakes one worker. A worker takes
 * the front task, runs it unlocked and counts it in running_. idle_ is signalled once the queue is
 * empty and nothing runs, which waitUntilIdle waits for. The destructor sets stopping_ and wakes
 * all workers, which drain the queue before returning and being joined.
 */
#include "Quillmark/platform/thread_background_executor.hpp"

#include <algorithm>
#include <utility>

namespace quillmark::platform {

ThreadBackgroundExecutor::ThreadBackgroundExecutor(std::size_t workerCount) {
    // hardware_concurrency may report 0, so taking the max with 2 always gives at least two
    // workers.
    if (workerCount == 0) workerCount = std::max(2u, std::thread::hardware_concurrency());
    workers_.reserve(workerCount);
    for (std::size_t i = 0; i < workerCount; ++i) workers_.emplace_back([this] { workerLoop(); });
}

ThreadBackgroundExecutor::~ThreadBackgroundExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void ThreadBackgroundExecutor::run(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadBackgroundExecutor::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

void ThreadBackgroundExecutor::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and nothing left to run
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
        // Unlocking while the task runs lets other workers take tasks and lets run queue more.
        lock.unlock();
        task();
        task = nullptr;  // release what the task holds before reporting idle
        lock.lock();
        --running_;
        if (tasks_.empty() && running_ == 0) idle_.notify_all();
    }
}

}  // namespace quillmark::platform
