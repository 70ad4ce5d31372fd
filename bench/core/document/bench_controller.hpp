// A document controller for benchmarks: the tests' controller fixture on a manual clock, with
// scripted panels, a silent log and no font generator.
#pragma once

#include "Quillmark/platform/manual_main_queue.hpp"
#include "tests/support/controller_fixture.hpp"

namespace quillmark::bench {

struct BenchController : testing::ControllerFixture<platform::ManualMainQueue> {
    // The manual clock, also by this name.
    platform::ManualMainQueue& queue = mainQueue;
};

}  // namespace quillmark::bench
