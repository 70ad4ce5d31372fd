// The main window's bar that shows how far a long import has read, while the controller
// publishes its progress; hidden otherwise.
#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;

namespace quillmark::ui {
class ProjectManagerBridge;
}

namespace quillmark::shell {

class ImportProgressBar : public QStatusBar {
    Q_OBJECT

  public:
    explicit ImportProgressBar(ui::ProjectManagerBridge& bridge, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QProgressBar* bar() const { return bar_; }

  private:
    void refresh();

    ui::ProjectManagerBridge& bridge_;
    QLabel* label_;
    QProgressBar* bar_;
};

}  // namespace quillmark::shell
