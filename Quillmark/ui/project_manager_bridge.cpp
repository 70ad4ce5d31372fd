#include "Quillmark/ui/project_manager_bridge.hpp"

#include "Quillmark/core/document/project_manager.hpp"

namespace quillmark::ui {

ProjectManagerBridge::ProjectManagerBridge(core::ProjectManager& manager, QObject* parent)
    : QObject(parent), manager_(manager) {
    observerId_ = manager_.addChangedObserver([this](const core::ProjectManager::Change& change) {
        // The progress of an import changes the document's views in nothing.
        if (change.property == core::ProjectManager::Property::importProgress) {
            emit importProgressChanged();
        } else {
            announce();
        }
    });
    loadObserverId_ = manager_.addLoadObserver([this] { emit loaded(); });
}

ProjectManagerBridge::~ProjectManagerBridge() {
    manager_.removeObserver(observerId_);
    manager_.removeObserver(loadObserverId_);
}

void ProjectManagerBridge::announce() {
    // Views refresh once the operation that wrote has finished, not in the middle of it.
    if (pending_) {
        return;
    }
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

}  // namespace quillmark::ui
