// A document controller for benchmarks: the tests' controller fixture on a manual clock and a
// pool of worker threads, with scripted panels, a silent log and no font generator.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "Quillmark/platform/manual_main_queue.hpp"
#include "Quillmark/platform/scripted_dialogs.hpp"
#include "Quillmark/platform/thread_background_executor.hpp"
#include "tests/support/controller_fixture.hpp"

namespace quillmark::bench {

struct BenchController
    : testing::ControllerFixture<platform::ManualMainQueue, platform::ScriptedDialogs,
                                 platform::ThreadBackgroundExecutor> {
    // The manual clock, also by this name.
    platform::ManualMainQueue& queue = mainQueue;

    // The longest that one step of an import held the main thread: on the clock, and in the
    // main thread's own CPU time (which other processes on the machine do not lengthen).
    struct LongestStep {
        double wallSeconds = 0;
        double cpuSeconds = 0;
    };

    // Imports the files and waits until the import has landed; the steps on the main thread are
    // the call and each run of the main queue.
    LongestStep importFiles(const std::vector<std::string>& paths) {
        LongestStep longest;
        StepTimer step;
        manager.importSVGFiles(paths);
        step.stop(longest);
        while (manager.isImporting()) {
            background.waitUntilIdle();  // the reading has posted its landing
            StepTimer run;
            queue.runPending();
            run.stop(longest);
        }
        return longest;
    }

    // Times one step on the clock and in the calling thread's CPU time.
    struct StepTimer {
        static double threadCpuSeconds() {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
        }
        void stop(LongestStep& longest) const {
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            longest.wallSeconds = std::max(longest.wallSeconds, wall);
            longest.cpuSeconds = std::max(longest.cpuSeconds, threadCpuSeconds() - cpuStart);
        }
        std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
        double cpuStart = threadCpuSeconds();
    };
};

}  // namespace quillmark::bench
