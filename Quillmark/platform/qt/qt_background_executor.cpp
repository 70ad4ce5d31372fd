/*
 * Hands each task to a QThreadPool, which it does not own, to run on a pool thread.
 */
#include "Quillmark/platform/qt/qt_background_executor.hpp"

#include <utility>

namespace quillmark::platform::qt {

QtBackgroundExecutor::QtBackgroundExecutor(QThreadPool* pool) : pool_(pool) {}

void QtBackgroundExecutor::run(Task task) {
    pool_->start(std::move(task));
}

}  // namespace quillmark::platform::qt
