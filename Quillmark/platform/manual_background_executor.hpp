#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "Quillmark/platform/background_executor.hpp"

namespace quillmark::platform {

// A background executor for tests: work waits until the test runs it, on the test's thread.
class ManualBackgroundExecutor : public BackgroundExecutor {
  public:
    void run(Task task) override;

    // Runs the oldest waiting task; false when none waits.
    bool runNext();
    // Runs tasks until none waits (also those queued meanwhile); gives how many ran.
    std::size_t runAll();
    std::size_t pendingCount() const;

  private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
};

}  // namespace quillmark::platform
