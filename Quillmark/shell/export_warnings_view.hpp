// The sidebar's box of pre-export findings that need attention (critical and warning), each with
// its one-click fix when it has one. Takes no space when there is nothing to show.
#pragma once

#include <QFrame>

class QVBoxLayout;

namespace quillmark::ui {

class ProjectManagerBridge;

class ExportWarningsView : public QFrame {
    Q_OBJECT

  public:
    explicit ExportWarningsView(ProjectManagerBridge& projectManager, QWidget* parent = nullptr);

    // Runs the checks again and shows their current findings.
    void refresh();

  private:
    ProjectManagerBridge& projectManager_;
    QVBoxLayout* rows_;
};

}  // namespace quillmark::ui
