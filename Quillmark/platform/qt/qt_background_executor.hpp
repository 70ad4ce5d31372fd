#pragma once

#include <QThreadPool>

#include "Quillmark/platform/background_executor.hpp"

namespace quillmark::platform::qt {

// Background work on a QThreadPool (the global pool unless one is given). Callable from any
// thread.
class QtBackgroundExecutor : public BackgroundExecutor {
  public:
    explicit QtBackgroundExecutor(QThreadPool* pool = QThreadPool::globalInstance());
    void run(Task task) override;

  private:
    QThreadPool* pool_;
};

}  // namespace quillmark::platform::qt
