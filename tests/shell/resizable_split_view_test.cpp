// The top/bottom split: the divider is placed once at 0.65 of the height, then kept within its
// limits under the user's drags; panes never collapse and keep living when content changes.
#include "Quillmark/shell/resizable_split_view.hpp"

#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>

using quillmark::shell::ResizableSplitView;

// Each view here is built with 300 and 150 as its last two arguments, and the tests show them
// acting as the smallest heights of the top and bottom panes: drags stop with the top at 300 and
// the bottom at 150.
class ResizableSplitViewTest : public QObject {
    Q_OBJECT

    // Drags the divider by dy as a mouse does: press on the handle, move, release.
    static void dragDivider(ResizableSplitView& view, int dy) {
        // A QSplitter keeps a hidden handle at index 0, so the divider between the two panes is
        // handle 1.
        QSplitterHandle* handle = view.splitter()->handle(1);
        // The press lands on the handle's top edge, midway across, so a move of dy shifts the grab
        // point by exactly dy.
        const QPointF start(handle->width() / 2, 0);
        const QPointF end = start + QPointF(0, dy);
        auto send = [handle](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            // Each event carries both the local point and its screen point worked out from the
            // same handle, so the press and the move agree wherever the window sits.
            QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, end, Qt::LeftButton);
        // Once the button is released no button is held, hence NoButton for the buttons state.
        send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    }

  private slots:
    // With a height of 1000 the divider lands at 0.65 × 1000 = 650, measured from the top.
    void dividerWaitsForAHeightThenSitsAt065() {
        ResizableSplitView view(new QLabel("top"), new QLabel("bottom"), 300, 150);
        QVERIFY(view.needsInitialLayout());  // not shown yet: no height to place it at
        view.resize(600, 1000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!view.needsInitialLayout());
        QCOMPARE(view.dividerPosition(), 650);
    }

    void laterResizesDoNotPlaceItAgain() {
        ResizableSplitView view(new QLabel("top"), new QLabel("bottom"), 300, 150);
        view.resize(600, 1000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Starting at 650, a drag of -200 aims for 450.
        dragDivider(view, -200);
        // The handle's grab area reaches a little above the line it draws.
        QVERIFY(qAbs(view.dividerPosition() - 450) <= 3);
        const int dragged = view.dividerPosition();
        view.resize(600, 1200);
        QCoreApplication::processEvents();
        // Placing it again would put it at 0.65 × 1200 = 780; the extra 200 pixels may instead
        // grow the top pane, but never move it above where the drag left it.
        QVERIFY(view.dividerPosition() != static_cast<int>(0.65 * 1200));
        QVERIFY(view.dividerPosition() >= dragged);
    }

    void dragsStopAtTheLimits() {
        ResizableSplitView view(new QLabel("top"), new QLabel("bottom"), 300, 150);
        view.resize(600, 1000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // 650 - 600 would leave a 50-pixel top pane, so the drag stops at the top minimum of 300.
        dragDivider(view, -600);
        QCOMPARE(view.dividerPosition(), 300);
        // 300 + 900 would run past the bottom, so it stops where the bottom pane keeps 150 and the
        // handle still fits: 1000 - 150 - handle width.
        dragDivider(view, 900);
        const int handle = view.splitter()->handleWidth();
        QCOMPARE(view.dividerPosition(), 1000 - 150 - handle);
        QCOMPARE(view.splitter()->sizes().value(1), 150);
    }

    void panesNeverCollapse() {
        ResizableSplitView view(new QLabel("top"), new QLabel("bottom"), 300, 150);
        view.resize(600, 1000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!view.splitter()->childrenCollapsible());
        QVERIFY(!view.splitter()->isCollapsible(0));
        QVERIFY(!view.splitter()->isCollapsible(1));
        QSplitterHandle* handle = view.splitter()->handle(1);
        // A double-click on the handle must not shrink either pane below its minimum.
        QTest::mouseDClick(handle, Qt::LeftButton);
        QVERIFY(view.splitter()->sizes().value(0) >= 300);
        QVERIFY(view.splitter()->sizes().value(1) >= 150);
    }

    // The panes stay the same widgets and only their content is swapped, so the divider placed at
    // 650 stays put.
    void newContentGoesIntoTheSamePanes() {
        ResizableSplitView view(new QLabel("top"), new QLabel("bottom"), 300, 150);
        view.resize(600, 1000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget* top = view.topPane();
        QWidget* bottom = view.bottomPane();
        auto* newTop = new QLabel("new top");
        view.setTopContent(newTop);
        view.setBottomContent(new QLabel("new bottom"));
        QCOMPARE(view.topPane(), top);
        QCOMPARE(view.bottomPane(), bottom);
        QCOMPARE(newTop->parentWidget(), top);
        QCOMPARE(view.dividerPosition(), 650);
    }
};

QTEST_MAIN(ResizableSplitViewTest)
#include "resizable_split_view_test.moc"
