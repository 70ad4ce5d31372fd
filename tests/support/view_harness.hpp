// The document controller as the view tests build it (the controller fixture, with the resources
// of the running test), seen through the bridge; and turns of the event loop.
#pragma once

#include <QApplication>
#include <QTest>
#include <string>

#include "Quillmark/core/document/resource_locations.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "tests/support/controller_fixture.hpp"

namespace quillmark::testing {

template <class MainQueue>
struct ViewHarness : ControllerFixture<MainQueue> {
    ViewHarness()
        : ControllerFixture<MainQueue>(
              {.resources = core::ResourceLocations::forRunningExecutable()}) {}

    ui::ProjectManagerBridge bridge{this->manager};
};

// Runs the event loop `turns` times.
inline void processEvents(int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        QCoreApplication::processEvents();
    }
}

// Runs the event loop `turns` times, each time also carrying out the deferred deletions.
inline void processEventsAndDeletions(int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace quillmark::testing
