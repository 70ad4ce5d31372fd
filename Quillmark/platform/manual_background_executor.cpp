/*
 * Queues background tasks in a mutex-guarded deque and runs them only when the test calls runNext
 * or runAll, on the calling thread.
 */
#include "Quillmark/platform/manual_background_executor.hpp"

#include <utility>

namespace quillmark::platform {

void ManualBackgroundExecutor::run(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

bool ManualBackgroundExecutor::runNext() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    // The task runs outside the lock, so it may queue more work through run() without deadlocking
    // on the mutex.
    task();
    return true;
}

std::size_t ManualBackgroundExecutor::runAll() {
    std::size_t count = 0;
    while (runNext()) ++count;
    return count;
}

std::size_t ManualBackgroundExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace quillmark::platform
