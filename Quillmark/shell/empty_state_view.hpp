// What the detail area shows while the document has no glyphs: an invitation to import SVG
// files (by the button or by dropping them here) and the sample project.
#pragma once

#include <QWidget>

class QPushButton;

namespace quillmark::ui {
struct ViewEnvironment;
}  // namespace quillmark::ui

namespace quillmark::shell {

class EmptyStateView : public QWidget {
    Q_OBJECT

  public:
    explicit EmptyStateView(const ui::ViewEnvironment& environment, QWidget* parent = nullptr);

    QPushButton* importButton() const { return importButton_; }
    QPushButton* sampleButton() const { return sampleButton_; }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    const ui::ViewEnvironment& environment_;
    QPushButton* importButton_;
    QPushButton* sampleButton_;
};

}  // namespace quillmark::shell
