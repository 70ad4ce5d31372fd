#pragma once

#include <QObject>
#include <memory>

#include "Quillmark/platform/main_queue.hpp"

namespace quillmark::platform::qt {

// The main queue on Qt's event loop: queued calls into the application's thread and single-shot
// QTimers. post/postAfter are callable from any thread; create it on the main thread after the
// QApplication.
class QtMainQueue : public MainQueue {
  public:
    QtMainQueue();
    ~QtMainQueue() override;

    void post(Task task) override;
    void postAfter(double delaySeconds, Task task) override;
    std::shared_ptr<Timer> scheduleTimer(double delaySeconds, Task task) override;

  private:
    std::unique_ptr<QObject> context_;  // lives in the main thread; tasks run in its thread
};

}  // namespace quillmark::platform::qt
