// The fixed-width sidebar: the font's names and metrics as undoable fields, the glyph count, the
// pre-export findings with their fixes, and the export button.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillmark::ui {
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::shell {

class ExportWarningsView;

class ProjectSidebar : public QWidget {
    Q_OBJECT

  public:
    explicit ProjectSidebar(ui::ProjectManagerBridge& projectManager, QWidget* parent = nullptr);

    void refresh();

    QPushButton* exportButton() const { return exportButton_; }
    QLabel* glyphCountLabel() const { return glyphCount_; }
    ExportWarningsView* warningsView() const { return warnings_; }
    QWidget* warningsContainer() const { return warningsContainer_; }

  private:
    ui::ProjectManagerBridge& projectManager_;
    QLabel* glyphCount_;
    QWidget* warningsContainer_;
    ExportWarningsView* warnings_;
    QPushButton* exportButton_;
};

}  // namespace quillmark::shell
