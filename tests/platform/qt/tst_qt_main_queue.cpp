/*
 * These tests cover QtMainQueue and QtBackgroundExecutor against a running Qt event loop. Posted
 * tasks run later on the main thread in posting order, including posts made from a worker or
 * another thread. postAfter waits its delay and orders tasks by due time. A timer fires once,
 * stops when invalidated, and still fires when its handle is dropped. The QTRY macros and qWait
 * spin the event loop so that queued tasks get their chance to run.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "Quillmark/platform/qt/qt_background_executor.hpp"
#include "Quillmark/platform/qt/qt_main_queue.hpp"

using quillmark::platform::Timer;
using quillmark::platform::qt::QtBackgroundExecutor;
using quillmark::platform::qt::QtMainQueue;

class TestQtMainQueue : public QObject {
    Q_OBJECT

  private slots:
    void postRunsLaterOnTheMainThreadInOrder() {
        QtMainQueue queue;
        std::vector<int> ran;
        queue.post([&] { ran.push_back(1); });
        queue.post([&] { ran.push_back(2); });
        // post never runs the task inline, so nothing has run yet.
        QVERIFY(ran.empty());
        QTRY_COMPARE(ran.size(), std::size_t(2));
        QCOMPARE(ran, (std::vector<int>{1, 2}));
    }

    void postFromAWorkerThreadRunsOnTheMainThread() {
        QtMainQueue queue;
        QtBackgroundExecutor executor;
        std::atomic<bool> workerOffMain{false};
        QThread* ranOn = nullptr;
        QThread* main = QThread::currentThread();
        executor.run([&] {
            // The flag is atomic because it is written on the worker thread and read on the main
            // thread.
            workerOffMain = QThread::currentThread() != main;
            queue.post([&] { ranOn = QThread::currentThread(); });
        });
        QTRY_VERIFY(ranOn != nullptr);
        QCOMPARE(ranOn, main);
        QVERIFY(workerOffMain.load());
    }

    void postAfterWaitsItsDelayAndOrdersByDueTime() {
        QtMainQueue queue;
        std::vector<int> ran;
        QElapsedTimer clock;
        clock.start();
        qint64 lateAt = -1;
        queue.postAfter(0.15, [&] {
            ran.push_back(2);
            lateAt = clock.elapsed();
        });
        // This task is posted from another thread after the 0.15 task, yet its 0.02 delay still
        // makes it run first.
        std::thread([&] { queue.postAfter(0.02, [&] { ran.push_back(1); }); }).join();
        QTRY_COMPARE(ran.size(), std::size_t(2));
        QCOMPARE(ran, (std::vector<int>{1, 2}));
        // The bound is 140 ms, 10 ms under the 150 ms delay, so the check allows the timer to fire
        // slightly early.
        QVERIFY2(lateAt >= 140, qPrintable(QString::number(lateAt)));
    }

    void timerFiresOnceAndIsSpent() {
        QtMainQueue queue;
        int fired = 0;
        std::shared_ptr<Timer> timer = queue.scheduleTimer(0.02, [&] { ++fired; });
        QVERIFY(timer->isValid());
        QTRY_COMPARE(fired, 1);
        QVERIFY(!timer->isValid());
        // Waiting 60 ms after the timer fired shows that it does not fire a second time.
        QTest::qWait(60);
        QCOMPARE(fired, 1);
    }

    void invalidatedTimerNeverFires() {
        QtMainQueue queue;
        int fired = 0;
        std::shared_ptr<Timer> timer = queue.scheduleTimer(0.03, [&] { ++fired; });
        timer->invalidate();
        QVERIFY(!timer->isValid());
        timer->invalidate();  // twice is harmless
        bool laterRan = false;
        // The later task is due at 80 ms, well past the timer's 30 ms, so by the time it runs the
        // timer would have fired had it still been valid.
        queue.postAfter(0.08, [&] { laterRan = true; });
        QTRY_VERIFY(laterRan);
        QCOMPARE(fired, 0);
    }

    void droppedHandleKeepsTheTimerRunning() {
        QtMainQueue queue;
        int fired = 0;
        // The returned handle is discarded, and the timer still fires.
        queue.scheduleTimer(0.01, [&] { ++fired; });
        QTRY_COMPARE(fired, 1);
    }
};

// Only a core application is created, since these tests show no widgets.
QTEST_GUILESS_MAIN(TestQtMainQueue)
#include "tst_qt_main_queue.moc"
