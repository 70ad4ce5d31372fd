// The kerning adjustment pane as the user works it: the slider, Reset and drags in the canvas,
// each one named undo step that undo and redo replay on the pair it was made for; the canvas's
// fit and drawing.
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <cmath>
#include <memory>

#include "Quillmark/kerning/kerning_adjustment_view.hpp"
#include "Quillmark/kerning/kerning_canvas.hpp"
#include "Quillmark/kerning/kerning_editor_view.hpp"
#include "Quillmark/ui/mouse_tracking_view.hpp"
#include "kerning_harness.hpp"

using namespace quillmark;
using testing::pair;

class KerningAdjustmentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::KerningHarness> harness;
    std::unique_ptr<kerning::KerningAdjustmentView> pane;

    core::ProjectManager& manager() { return harness->manager; }
    platform::UndoManager& undo() { return harness->manager.undoManager(); }
    double value(std::size_t index = 0) { return harness->pairs().at(index).value; }

    // Glyphs A and V (advance 500 each) and the pairs; the pane shows the pair at index.
    void show(std::vector<core::KerningPair> pairs, int index = 0,
              std::vector<std::string> glyphs = {"A", "V"}) {
        harness->load(glyphs, std::move(pairs));
        pane = std::make_unique<kerning::KerningAdjustmentView>(harness->bridge, index);
        pane->resize(800, 600);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        harness->settle();
    }

    QRect sliderHandle() {
        QSlider* slider = pane->slider();
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                               slider);
    }

    // Presses the handle, moves it to each position in turn and releases it there.
    void dragSlider(std::initializer_list<int> positions) {
        QSlider* slider = pane->slider();
        const QPoint press = sliderHandle().center();
        const int start = slider->value();
        QTest::mousePress(slider, Qt::LeftButton, {}, press);
        QVERIFY(slider->isSliderDown());
        QPoint at = press;
        const int span = slider->width() - sliderHandle().width();
        for (const int position : positions) {
            const int offset =
                QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), position,
                                                span) -
                QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), start, span);
            at = QPoint(press.x() + offset, press.y());
            QTest::mouseMove(slider, at);
            harness->settle();
        }
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        harness->settle();
    }

    ui::MouseTrackingView* host() { return pane->canvasHost(); }

    void dragCanvas(Qt::MouseButton button, QPoint from, std::initializer_list<QPoint> moves) {
        QTest::mousePress(host(), button, {}, from);
        QPoint at = from;
        for (const QPoint& move : moves) {
            at = move;
            QTest::mouseMove(host(), at);
        }
        QTest::mouseRelease(host(), button, {}, at);
        harness->settle();
    }

    // Points per font unit of the canvas for the pair's current value.
    double canvasScale() {
        return kerning::KerningCanvas::fitScale(host()->size(), 1000 + value());
    }

    void undoOnce() {
        QVERIFY(undo().canUndo());
        undo().undo();
        harness->settle();
    }
    void redoOnce() {
        QVERIFY(undo().canRedo());
        undo().redo();
        harness->settle();
    }

  private slots:
    void init() { harness = std::make_unique<testing::KerningHarness>(); }
    void cleanup() {
        pane.reset();
        harness.reset();
    }

    void headerAndValueText() {
        show({pair("A", "V", -35.4)});
        QCOMPARE(pane->titleLabel()->text(), QString("Adjust Kerning: A + V"));
        QCOMPARE(pane->valueLabel()->text(), QString("-35"));
        QCOMPARE(pane->slider()->minimum(), -300);
        QCOMPARE(pane->slider()->maximum(), 300);
        QCOMPARE(pane->slider()->value(), -35);
        QVERIFY(!pane->showsMissingPair());
    }

    void sliderDragIsOneStepThatUndoAndRedoReplay() {
        show({pair("T", "o"), pair("A", "V", 12)}, 1);
        dragSlider({0, -20, -40});
        QCOMPARE(value(1), -40.0);
        QCOMPARE(pane->valueLabel()->text(), QString("-40"));
        QCOMPARE(QString::fromStdString(undo().undoActionName()), QString("Change Kerning A/V"));

        undoOnce();
        QCOMPARE(value(1), 12.0);
        QCOMPARE(pane->valueLabel()->text(), QString("+12"));
        QCOMPARE(pane->slider()->value(), 12);
        QVERIFY(!undo().canUndo());
        QCOMPARE(QString::fromStdString(undo().redoActionName()), QString("Change Kerning A/V"));
        redoOnce();
        QCOMPARE(value(1), -40.0);
        QCOMPARE(value(0), 0.0);
    }

    void sliderDragBackToTheStartRegistersNothing() {
        show({pair("A", "V", 10)});
        dragSlider({60, 10});
        QCOMPARE(value(), 10.0);
        QVERIFY(!undo().canUndo());
    }

    void keyboardStepIsAnEditOfItsOwn() {
        show({pair("A", "V", 10)});
        pane->slider()->setFocus();
        QTest::keyClick(pane->slider(), Qt::Key_Right);
        harness->settle();
        QCOMPARE(value(), 11.0);
        undoOnce();
        QCOMPARE(value(), 10.0);
    }

    void grooveHoldIsOneStep() {
        show({pair("A", "V", 0)});
        QSlider* slider = pane->slider();
        const QPoint end(slider->width() - 2, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, end);
        QTest::qWait(1000);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
        harness->settle();
        QVERIFY2(value() > 20, qPrintable(QString::number(value())));  // pages of 10, repeated
        undoOnce();
        QCOMPARE(value(), 0.0);
        QVERIFY(!undo().canUndo());
    }

    void resetIsOneStepAndNothingAtZero() {
        show({pair("A", "V", 25)});
        QTest::mouseClick(pane->resetButton(), Qt::LeftButton);
        harness->settle();
        QCOMPARE(value(), 0.0);
        QCOMPARE(pane->valueLabel()->text(), QString("+0"));
        QCOMPARE(QString::fromStdString(undo().undoActionName()), QString("Change Kerning A/V"));

        // Reset at 0 registers nothing more.
        undo().removeAllActions();
        QTest::mouseClick(pane->resetButton(), Qt::LeftButton);
        harness->settle();
        QVERIFY(!undo().canUndo());
    }

    void canvasDragFollowsThePointerAtThePressScale() {
        show({pair("A", "V")});
        // Tall enough that the width limits the scale, so the drawing rescales with the value.
        pane->resize(800, 1400);
        harness->settle();
        QVERIFY(kerning::KerningCanvas::fitScale(host()->size(), 1000) !=
                kerning::KerningCanvas::fitScale(host()->size(), 1050));
        const double scale = canvasScale();
        // The drawing rescales as the total width changes; the drag keeps the press's scale.
        dragCanvas(Qt::LeftButton, {300, 200}, {{320, 260}, {350, 100}});
        QVERIFY(qAbs(value() - 50 / scale) < 1e-9);
        QCOMPARE(QString::fromStdString(undo().undoActionName()), QString("Change Kerning A/V"));
        undoOnce();
        QCOMPARE(value(), 0.0);
        redoOnce();
        QVERIFY(qAbs(value() - 50 / scale) < 1e-9);
    }

    void canvasDragStopsAtTwoHundred() {
        show({pair("A", "V", 300)});
        // A value set above 200 with the slider snaps to 200 at the first move.
        dragCanvas(Qt::LeftButton, {300, 200}, {{301, 200}});
        QCOMPARE(value(), 200.0);
        dragCanvas(Qt::LeftButton, {700, 200}, {{0, 200}, {-400, 200}});
        QCOMPARE(value(), -200.0);
    }

    void otherButtonsAndClicksChangeNothing() {
        show({pair("A", "V", 30)});
        dragCanvas(Qt::RightButton, {300, 200}, {{400, 200}});
        dragCanvas(Qt::MiddleButton, {300, 200}, {{400, 200}});
        dragCanvas(Qt::LeftButton, {300, 200}, {});
        QCOMPARE(value(), 30.0);
        QVERIFY(!undo().canUndo());
    }

    void missingGlyphLeavesOnlyTheControls() {
        show({pair("A", "Q", 5)});
        QVERIFY(!pane->canvas()->inputs().rightGlyph);
        dragCanvas(Qt::LeftButton, {300, 200}, {{400, 200}});
        QCOMPARE(value(), 5.0);
        QVERIFY(!undo().canUndo());
        dragSlider({40});
        QCOMPARE(value(), 40.0);
        QCOMPARE(QString::fromStdString(undo().undoActionName()), QString("Change Kerning A/Q"));
    }

    void undoFollowsItsPairById() {
        // A step made for T o still reaches T o after the pair before it is deleted, and does
        // nothing once T o itself is gone.
        const auto first = pair("A", "V", 7);
        const auto target = pair("T", "o", 0);
        show({first, target}, 1, {"A", "V", "T", "o"});
        dragSlider({30});
        QCOMPARE(value(1), 30.0);

        kerning::KerningEditorView editor(harness->bridge);
        editor.deletePair(first.id);
        harness->settle();
        undoOnce();
        QCOMPARE(harness->pairs().size(), std::size_t(1));
        QCOMPARE(harness->pairs()[0].id, target.id);
        QCOMPARE(value(0), 0.0);

        redoOnce();
        QCOMPARE(value(0), 30.0);
        // With T o gone, the pair now at its old position is left alone.
        editor.deletePair(target.id);
        manager().editProject([&](core::FontProject& project) {
            project.kerningPairs = {pair("A", "V", 98), pair("V", "A", 99)};
        });
        harness->settle();
        undoOnce();
        QCOMPARE(value(0), 98.0);
        QCOMPARE(value(1), 99.0);
    }

    void paneWhosePairIsGone() {
        show({pair("A", "V")}, 0);
        pane->setPairIndex(3);
        QVERIFY(pane->showsMissingPair());
        QTest::mouseClick(pane->resetButton(), Qt::LeftButton);
        QCOMPARE(value(), 0.0);
        QVERIFY(!undo().canUndo());
    }

    void fitScale_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("scale");
        QTest::newRow("height-bound") << QSizeF(1080, 480) << 1000.0 << 0.4;
        QTest::newRow("width-bound") << QSizeF(1080, 2080) << 1000.0 << 1.0;
        QTest::newRow("no width at all") << QSizeF(1080, 480) << 0.0 << 0.4;
        QTest::newRow("kerned narrower") << QSizeF(580, 2080) << 800.0 << 0.625;
    }
    void fitScale() {
        QFETCH(QSizeF, size);
        QFETCH(double, total);
        QFETCH(double, scale);
        QCOMPARE(kerning::KerningCanvas::fitScale(size, total), scale);
    }

    void fitPairCoversTheDrawnExtent_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("leftAdvance");
        QTest::addColumn<double>("rightAdvance");
        QTest::addColumn<double>("kerning");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("left");
        // As long as the right glyph ends past the left advance, the sum is the extent.
        QTest::newRow("plain pair") << QSizeF(1080, 2080) << 500.0 << 500.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("kerned narrower")
            << QSizeF(580, 2080) << 500.0 << 500.0 << -200.0 << 0.625 << 0.0;
        // Narrow glyphs pulled together past each other: the right glyph starts left of the
        // origin and ends before the left advance.
        QTest::newRow("total below zero")
            << QSizeF(580, 2080) << 100.0 << 100.0 << -250.0 << 2.0 << -150.0;
        QTest::newRow("total zero")
            << QSizeF(1080, 480) << 100.0 << 100.0 << -200.0 << 0.4 << -100.0;
        QTest::newRow("right glyph ends inside the left one")
            << QSizeF(580, 2080) << 500.0 << 100.0 << -200.0 << 1.0 << 0.0;
        QTest::newRow("no room: lower than the margins")
            << QSizeF(1080, 60) << 500.0 << 500.0 << 0.0 << 0.0 << 0.0;
    }
    void fitPairCoversTheDrawnExtent() {
        QFETCH(QSizeF, size);
        QFETCH(double, leftAdvance);
        QFETCH(double, rightAdvance);
        QFETCH(double, kerning);
        QFETCH(double, scale);
        QFETCH(double, left);
        const kerning::KerningCanvas::Fit fit =
            kerning::KerningCanvas::fitPair(size, leftAdvance, rightAdvance, kerning);
        QCOMPARE(fit.scale, scale);
        QCOMPARE(fit.left, left);
    }

    void negativeTotalAdvanceStaysInViewAndDragsForward() {
        // Two glyphs 80 wide with a value of -190: the advances and the value sum to -30.
        kerning::KerningCanvas canvas;
        double k = -190;
        canvas.setInputs({.leftGlyph = testing::squareGlyph("i", 80, 60),
                          .rightGlyph = testing::squareGlyph("l", 80, 60),
                          .kerningValue = {[&] { return k; }, [&](double v) { k = v; }},
                          .registerUndo = {}});
        const QSizeF size(460, 2080);
        QImage image(size.toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            canvas.drawPair(painter, size);
        }
        // Scale 2 with -110 at the left margin: the right square spans x 40..160, the left
        // one 260..380, both 120 high above the baseline at 2040.
        auto inked = [&](int x, int y) { return image.pixelColor(x, y).lightness() < 200; };
        QVERIFY(inked(100, 1980));
        QVERIFY(inked(320, 1980));
        QVERIFY(!inked(210, 1980));

        // Rightwards is always more: 30 points are 15 units at the press's scale.
        canvas.handleMouseDown({100, 500}, ui::MouseButton::left);
        canvas.handleMouseDragged({130, 500}, size);
        QCOMPARE(k, -175.0);
        canvas.handleMouseDragged({150, 500}, size);
        QCOMPARE(k, -165.0);
        canvas.handleMouseDragged({80, 500}, size);
        QCOMPARE(k, -200.0);
        canvas.handleMouseUp();
    }

    void dragWithoutRoomToDrawLeavesTheValueFinite() {
        // Glyphs without advance in a canvas exactly as wide as its margins give 0/0 for the
        // scale; no such number may reach the document.
        double k = 0;
        kerning::KerningCanvas canvas;
        canvas.setInputs({.leftGlyph = testing::squareGlyph("A", 0),
                          .rightGlyph = testing::squareGlyph("V", 0),
                          .kerningValue = {[&] { return k; }, [&](double v) { k = v; }},
                          .registerUndo = {}});
        QVERIFY(std::isnan(kerning::KerningCanvas::fitScale({80, 80}, 0)));
        canvas.handleMouseDown({40, 40}, ui::MouseButton::left);
        canvas.handleMouseDragged({40, 40}, {80, 80});
        canvas.handleMouseUp();
        QCOMPARE(k, 0.0);
    }

    void drawingPlacesTheRightGlyphByTheValueAndShowsTheArrow() {
        // Squares of side 400 advancing by 500; canvas 1080 x 1080 gives scale 1 (width-bound
        // at value 0): the left square spans x 40..440, the right one starts at 540 + k.
        kerning::KerningCanvas canvas;
        double k = 0;
        canvas.setInputs({.leftGlyph = testing::squareGlyph("A"),
                          .rightGlyph = testing::squareGlyph("V"),
                          .kerningValue = {[&] { return k; }, [&](double v) { k = v; }},
                          .registerUndo = {}});
        auto render = [&] {
            QImage image(1080, 1080, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            canvas.drawPair(painter, QSizeF(1080, 1080));
            return image;
        };
        auto inked = [](const QImage& image, double x, double y) {
            return image.pixelColor(int(x), int(y)).lightness() < 200;
        };
        const double s0 = kerning::KerningCanvas::fitScale({1080, 1080}, 1000);
        QCOMPARE(s0, 1.0);
        QImage plain = render();
        QVERIFY(inked(plain, 240, 1080 - 240));   // inside the left square
        QVERIFY(inked(plain, 740, 1080 - 240));   // inside the right square
        QVERIFY(!inked(plain, 490, 1080 - 240));  // between them
        QVERIFY(!inked(plain, 520, 1080 - 540));  // no arrow at 0

        k = -100;  // total 900: still width-bound by 1000/900
        const double s = 1000.0 / 900;
        QImage kerned = render();
        QVERIFY(inked(kerned, 40 + (500 - 100 + 20) * s, 1080 - (40 + 200 * s)));
        QVERIFY(!inked(kerned, 40 + (500 - 100 + 420) * s, 1080 - (40 + 200 * s)));
        // The arrow runs from the left advance back to the right glyph's origin at y 500.
        const double arrowY = 1080 - (40 + 500 * s);
        QVERIFY(kerned.pixelColor(int(40 + 450 * s), int(arrowY)) != QColor(Qt::white));
        QVERIFY(kerned.pixelColor(int(40 + 450 * s), int(arrowY) - 20) == QColor(Qt::white));

        // Without one of the glyphs only the background is drawn.
        canvas.setInputs({.leftGlyph = testing::squareGlyph("A"),
                          .rightGlyph = std::nullopt,
                          .kerningValue = {[&] { return k; }, [&](double v) { k = v; }},
                          .registerUndo = {}});
        QImage bare = render();
        QVERIFY(!inked(bare, 240, 1080 - 240));
    }
};

QTEST_MAIN(KerningAdjustmentTest)
#include "kerning_adjustment_test.moc"
