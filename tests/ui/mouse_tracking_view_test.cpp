// The tracking host as the mouse drives it: which callbacks the presses, drags and releases of
// each button reach, in which coordinates, and that a re-evaluation's callbacks take over.
#include "Quillmark/ui/mouse_tracking_view.hpp"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

using quillmark::ui::MouseButton;
using quillmark::ui::MouseTrackingView;

namespace {

// What one set of callbacks heard, in order.
struct Recorder {
    QStringList events;

    MouseTrackingView::Callbacks callbacks(const QString& tag = {}) {
        return {[this, tag](QPointF p, MouseButton b) {
                    const char* name = b == MouseButton::left    ? "left"
                                       : b == MouseButton::right ? "right"
                                                                 : "middle";
                    events << QString("%1down %2 %3,%4").arg(tag, name).arg(p.x()).arg(p.y());
                },
                [this, tag](QPointF p) {
                    events << QString("%1drag %2,%3").arg(tag).arg(p.x()).arg(p.y());
                },
                [this, tag] { events << tag + "up"; }};
    }
};

}  // namespace

class MouseTrackingViewTest : public QObject {
    Q_OBJECT

  private slots:
    void eachButtonReportsDownDragsAndUp_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("left") << Qt::LeftButton << "left";
        QTest::newRow("right") << Qt::RightButton << "right";
        QTest::newRow("middle") << Qt::MiddleButton << "middle";
        QTest::newRow("further button") << Qt::ExtraButton1 << "middle";
    }

    void eachButtonReportsDownDragsAndUp() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, name);
        Recorder recorder;
        auto* content = new QLabel("content");
        MouseTrackingView view(recorder.callbacks(), content);
        view.resize(200, 100);
        view.show();

        QTest::mousePress(&view, button, {}, QPoint(50, 40));
        QTest::mouseMove(&view, QPoint(60, 30));
        // Beyond the top left corner the coordinates go negative.
        QTest::mouseMove(&view, QPoint(-5, -8));
        QTest::mouseRelease(&view, button, {}, QPoint(-5, -8));

        const QStringList expected{QString("down %1 50,40").arg(name), "drag 60,30", "drag -5,-8",
                                   "up"};
        QCOMPARE(recorder.events, expected);
        QCOMPARE(view.content(), content);
    }

    void clickWithoutMovementIsDownAndUpOnly() {
        Recorder recorder;
        MouseTrackingView view(recorder.callbacks(), new QWidget);
        view.resize(100, 100);
        view.show();
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 20));
        // A move without a pressed button is no drag.
        QTest::mouseMove(&view, QPoint(30, 30));
        // A quick second click is a press like the first.
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(10, 20),
                           view.mapToGlobal(QPointF(10, 20)), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &second);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(10, 20));
        const QStringList expected{"down left 10,20", "up", "down left 10,20", "up"};
        QCOMPARE(recorder.events, expected);
    }

    void hostedContentNeverSeesTheEvents() {
        Recorder recorder;
        auto* content = new QWidget;
        MouseTrackingView view(recorder.callbacks(), content);
        view.resize(100, 100);
        view.show();
        QCOMPARE(content->geometry(), view.rect());
        // Aimed at the content, the press still reaches the host's callbacks.
        QWidget* target = view.childAt(QPoint(40, 40));
        QVERIFY(target == nullptr || target == &view);
        QVERIFY(content->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(view.cursor().shape(), Qt::OpenHandCursor);
        QCOMPARE(view.contextMenuPolicy(), Qt::PreventContextMenu);
    }

    void newCallbacksAndContentTakeOver() {
        Recorder first;
        Recorder second;
        MouseTrackingView view(first.callbacks("first "), new QWidget);
        view.resize(100, 100);
        view.show();

        // Re-evaluated with other values during a drag: the rest goes to the new callbacks.
        QTest::mousePress(&view, Qt::RightButton, {}, QPoint(5, 5));
        view.setCallbacks(second.callbacks("second "));
        QPointer<QWidget> oldContent = view.content();
        auto* rebuilt = new QWidget;
        view.setContent(rebuilt);
        QTest::mouseMove(&view, QPoint(7, 9));
        QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(7, 9));

        QCOMPARE(first.events, QStringList{"first down right 5,5"});
        QCOMPARE(second.events, (QStringList{"second drag 7,9", "second up"}));
        QVERIFY(oldContent.isNull());
        QCOMPARE(view.content(), rebuilt);
    }
};

QTEST_MAIN(MouseTrackingViewTest)
#include "mouse_tracking_view_test.moc"
