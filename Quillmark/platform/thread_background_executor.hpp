#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Quillmark/platform/background_executor.hpp"

namespace quillmark::platform {

// A background executor on a fixed pool of std::threads; tasks may run concurrently.
// The destructor runs what is queued, then joins the workers.
class ThreadBackgroundExecutor : public BackgroundExecutor {
  public:
    // workerCount 0 means one worker per hardware thread (at least two).
    explicit ThreadBackgroundExecutor(std::size_t workerCount = 0);
    ~ThreadBackgroundExecutor() override;
    ThreadBackgroundExecutor(const ThreadBackgroundExecutor&) = delete;
    ThreadBackgroundExecutor& operator=(const ThreadBackgroundExecutor&) = delete;

    void run(Task task) override;
    // Blocks until every task queued so far has finished.
    void waitUntilIdle();

  private:
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace quillmark::platform
