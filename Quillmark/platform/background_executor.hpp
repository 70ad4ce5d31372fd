#pragma once

#include <functional>

namespace quillmark::platform {

// Runs work off the main thread (the user-initiated global queue). Callable from any thread.
class BackgroundExecutor {
  public:
    using Task = std::function<void()>;

    virtual ~BackgroundExecutor() = default;
    virtual void run(Task task) = 0;
};

}  // namespace quillmark::platform
