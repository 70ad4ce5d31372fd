/*
 * Shows the project manager's import progress in a status bar, as a label with the counts and a
 * bar. It refreshes on each importProgressChanged from the bridge and hides itself whenever no
 * progress is published.
 */
#include "Quillmark/shell/import_progress_bar.hpp"

#include <QLabel>
#include <QProgressBar>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::shell {

ImportProgressBar::ImportProgressBar(ui::ProjectManagerBridge& bridge, QWidget* parent)
    : QStatusBar(parent), bridge_(bridge) {
    setObjectName("importProgress");
    setSizeGripEnabled(false);
    label_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setMaximumWidth(240);
    addWidget(label_);
    addWidget(bar_);
    connect(&bridge_, &ui::ProjectManagerBridge::importProgressChanged, this,
            [this] { refresh(); });
    refresh();
}

void ImportProgressBar::refresh() {
    const auto& progress = bridge_.manager().importProgress();
    // Empty progress means no import is running.
    if (!progress) {
        hide();
        return;
    }
    label_->setText(tr("Importing drawings: %1 of %2")
                        .arg(static_cast<qulonglong>(progress->done))
                        .arg(static_cast<qulonglong>(progress->total)));
    // For example, 3 done of 12 sets the range 0..12 and the value 3; a total of 0 gives a 0..0
    // range, which QProgressBar draws as busy.
    bar_->setRange(0, static_cast<int>(progress->total));
    bar_->setValue(static_cast<int>(progress->done));
    show();
}

}  // namespace quillmark::shell
