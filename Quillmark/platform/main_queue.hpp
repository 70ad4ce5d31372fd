#pragma once

#include <functional>
#include <memory>

namespace quillmark::platform {

// A scheduled one-shot timer; invalidating it before it fires cancels it. Main thread only.
class Timer {
  public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    // True until the timer has fired or been invalidated.
    virtual bool isValid() const = 0;
};

// The application's main (UI) thread queue: tasks run there one at a time, in posting order.
class MainQueue {
  public:
    using Task = std::function<void()>;

    virtual ~MainQueue() = default;
    // Runs task on the main thread after the current work. Callable from any thread.
    virtual void post(Task task) = 0;
    // Runs task on the main thread about delaySeconds from now. Callable from any thread.
    virtual void postAfter(double delaySeconds, Task task) = 0;
    // A one-shot timer firing task after delaySeconds on the main thread. Main thread only.
    virtual std::shared_ptr<Timer> scheduleTimer(double delaySeconds, Task task) = 0;
};

}  // namespace quillmark::platform
