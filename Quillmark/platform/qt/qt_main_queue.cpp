/*
 * Runs tasks on the thread of one QObject context that the queue owns. post queues a call to it.
 * postAfter queues a call that then starts a single-shot timer there. scheduleTimer returns a
 * cancellable QtTimer tied to the same context. Delays arrive in seconds and become whole
 * milliseconds.
 */
#include "Quillmark/platform/qt/qt_main_queue.hpp"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <utility>

namespace quillmark::platform::qt {

namespace {

std::chrono::milliseconds toMilliseconds(double seconds) {
    // The negated test also catches NaN, so NaN, zero and negative delays all become 0 ms; 0.0015
    // s becomes llround(1.5) = 2 ms, and capping at 1e9 s keeps the product within long long.
    if (!(seconds > 0)) return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(
        static_cast<long long>(std::llround(std::min(seconds, 1e9) * 1000)));
}

// A one-shot QTimer that deletes itself once it has fired or been invalidated.
class QtTimer : public Timer {
  public:
    QtTimer(QObject* context, double delaySeconds, MainQueue::Task task)
        : timer_(new QTimer(context)) {
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QTimer* timer = timer_;
        // The lambda holds the raw QTimer, not the wrapper, so dropping the QtTimer without
        // invalidate still lets the task run; deleteLater only takes effect after the task
        // returns.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, task = std::move(task)] {
            timer->deleteLater();
            task();
        });
        timer_->start(toMilliseconds(delaySeconds));
    }
    ~QtTimer() override = default;

    void invalidate() override {
        // A second invalidate, or one after the timer fired and was deleted, finds the QPointer
        // null and does nothing.
        if (timer_ == nullptr) return;
        timer_->stop();
        timer_->deleteLater();
        timer_ = nullptr;
    }
    bool isValid() const override { return timer_ != nullptr && timer_->isActive(); }

  private:
    QPointer<QTimer> timer_;
};

}  // namespace

QtMainQueue::QtMainQueue() : context_(std::make_unique<QObject>()) {}

QtMainQueue::~QtMainQueue() = default;

void QtMainQueue::post(Task task) {
    // Queued even when called on the context's thread, so the task never runs inside post itself.
    QMetaObject::invokeMethod(context_.get(), std::move(task), Qt::QueuedConnection);
}

void QtMainQueue::postAfter(double delaySeconds, Task task) {
    QObject* context = context_.get();
    auto delay = toMilliseconds(delaySeconds);
    // Start the timer from the main thread, whichever thread posts.
    QMetaObject::invokeMethod(
        context,
        [context, delay, task = std::move(task)]() mutable {
            // With context as receiver, the task is dropped if the context is destroyed before the
            // delay ends.
            QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(task));
        },
        Qt::QueuedConnection);
}

std::shared_ptr<Timer> QtMainQueue::scheduleTimer(double delaySeconds, Task task) {
    return std::make_shared<QtTimer>(context_.get(), delaySeconds, std::move(task));
}

}  // namespace quillmark::platform::qt
