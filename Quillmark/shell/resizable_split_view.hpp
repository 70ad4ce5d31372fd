// Two panes stacked top and bottom with a thin draggable divider. The divider is placed once, at
// 0.65 of the height, as soon as the view has a height; after that it stays where the user drags
// it, within [minTopHeight, height - minBottomHeight]; neither pane collapses.
#pragma once

#include <QWidget>

class QSplitter;

namespace quillmark::shell {

class ResizableSplitView : public QWidget {
    Q_OBJECT

  public:
    ResizableSplitView(QWidget* topContent, QWidget* bottomContent, int minTopHeight,
                       int minBottomHeight, QWidget* parent = nullptr);

    // New content goes into the existing panes; the panes themselves stay.
    void setTopContent(QWidget* content);
    void setBottomContent(QWidget* content);

    QSplitter* splitter() const { return splitter_; }
    QWidget* topPane() const { return topPane_; }
    QWidget* bottomPane() const { return bottomPane_; }
    // The divider's position: the height of the upper pane.
    int dividerPosition() const;
    bool needsInitialLayout() const { return needsInitialLayout_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void placeDividerOnce();

    QSplitter* splitter_;
    QWidget* topPane_;
    QWidget* bottomPane_;
    bool needsInitialLayout_ = true;
};

}  // namespace quillmark::shell
