/*
 * Stacks two fixed panes in a vertical QSplitter and swaps content in and out of their zero-margin
 * layouts. Each pane's minimum height bounds the divider, and collapsing is turned off for both.
 * The divider is placed once at 0.65 of the height, and both resize and show events try that
 * placement, since either can come first.
 */
#include "Quillmark/shell/resizable_split_view.hpp"

#include <QLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace quillmark::shell {

namespace {

QWidget* makePane(int minHeight, QWidget* parent) {
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The least height of the pane is what holds the divider within its limits.
    pane->setMinimumHeight(minHeight);
    return pane;
}

// Every layout item is removed. An old widget is deleted later unless it is the content being
// added, so passing the current widget again just re-adds it. A null content leaves the pane
// empty.
void replaceContent(QWidget* pane, QWidget* content) {
    QLayout* layout = pane->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget(); old && old != content) {
            old->deleteLater();
        }
        delete item;
    }
    if (content) {
        layout->addWidget(content);
    }
}

}  // namespace

ResizableSplitView::ResizableSplitView(QWidget* topContent, QWidget* bottomContent,
                                       int minTopHeight, int minBottomHeight, QWidget* parent)
    : QWidget(parent), splitter_(new QSplitter(Qt::Vertical, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    // The handle is one pixel wide and painted in the palette's mid colour.
    splitter_->setHandleWidth(1);
    splitter_->setStyleSheet("QSplitter::handle { background: palette(mid); }");
    splitter_->setChildrenCollapsible(false);
    splitter_->setOpaqueResize(true);
    topPane_ = makePane(minTopHeight, splitter_);
    bottomPane_ = makePane(minBottomHeight, splitter_);
    splitter_->addWidget(topPane_);
    splitter_->addWidget(bottomPane_);
    splitter_->setCollapsible(0, false);
    splitter_->setCollapsible(1, false);
    // A height change is shared by both panes in proportion, as the split view's standard does.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    setTopContent(topContent);
    setBottomContent(bottomContent);
}

void ResizableSplitView::setTopContent(QWidget* content) {
    replaceContent(topPane_, content);
}

void ResizableSplitView::setBottomContent(QWidget* content) {
    replaceContent(bottomPane_, content);
}

// value(0) returns 0 if the splitter reports no sizes.
int ResizableSplitView::dividerPosition() const {
    return splitter_->sizes().value(0);
}

void ResizableSplitView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeDividerOnce();
}

void ResizableSplitView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeDividerOnce();
}

// Placement is skipped once it has been done, and while the splitter has no height or the view is
// hidden, because sizes set then would not hold.
void ResizableSplitView::placeDividerOnce() {
    const int height = splitter_->height();
    if (!needsInitialLayout_ || height <= 0 || !isVisible()) {
        return;
    }
    // With a height of 400, the top pane gets 260 and the bottom gets 400 - 260 - 1 = 139, leaving
    // room for the one-pixel handle.
    const int top = static_cast<int>(0.65 * height);
    splitter_->setSizes({top, height - top - splitter_->handleWidth()});
    needsInitialLayout_ = false;
}

}  // namespace quillmark::shell
