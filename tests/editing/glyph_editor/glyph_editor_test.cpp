// The single-glyph editor driven with the mouse: canvas drags of each button with their limits
// and undo steps, the drawing and the guide names' places, the loading step, the metrics panel's
// sliders and character field, and undo steps that stay with their own glyph when the glyph list
// changes under them.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "Quillmark/editing/editor_loading_view.hpp"
#include "Quillmark/editing/glyph_canvas.hpp"
#include "Quillmark/editing/glyph_editor_view.hpp"
#include "Quillmark/editing/metrics_panel.hpp"
#include "Quillmark/ui/undoable_character_field.hpp"
#include "Quillmark/ui/undoable_slider.hpp"
#include "Quillmark/ui/view_style.hpp"
#include "tests/support/editor_harness.hpp"
#include "tests/support/guide_label_checks.hpp"

using namespace quillmark;
using editing::GlyphCanvas;

namespace {

// At this size the em (1000 units, ascender 800, descender -200) maps at half a point per unit.
constexpr QSize halfScaleSize(580, 600);

// The five values checkGlyph compares, in the order of its arguments.
struct Expected {
    double leftSideBearing;
    double verticalOffset;
    double rightSideBearing;
    double advanceWidth;
    double scale;
};

}  // namespace

// Registering the type lets Expected serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Expected)

class GlyphEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::EditorHarness> harness;
    // The canvas is built from harness->bridge, so cleanup destroys the canvas before the harness.
    std::unique_ptr<GlyphCanvas> canvas;

    // At halfScaleSize, one view point is two font units, which every drag distance below relies
    // on. settle lets the canvas finish laying out before a test reads or drags it.
    void makeCanvas(std::size_t index = 0) {
        canvas = std::make_unique<GlyphCanvas>(
            harness->bridge, harness->id(index),
            editing::CanvasMetrics::of(harness->manager.currentProject()));
        canvas->resize(halfScaleSize);
        canvas->show();
        testing::EditorHarness::settle();
    }

    // A drag of the canvas from `from` through `to`, in view points.
    void drag(Qt::MouseButton button, QPoint from, std::initializer_list<QPoint> to) {
        // Mouse events go to the canvas's tracking view, not to the canvas widget itself.
        QWidget* host = canvas->trackingView();
        QTest::mousePress(host, button, {}, from);
        QPoint last = from;
        for (QPoint point : to) {
            QTest::mouseMove(host, point);
            last = point;
        }
        // The button is released at the last point, so an empty list gives a press and a release
        // at the same spot.
        QTest::mouseRelease(host, button, {}, last);
        testing::EditorHarness::settle();
    }

    // The comparisons are exact. A failing QCOMPARE returns only from this helper, but the test is
    // still marked failed.
    void checkGlyph(const Expected& e, std::size_t index = 0) {
        const core::Glyph& glyph = harness->glyph(index);
        QCOMPARE(glyph.leftSideBearing(), e.leftSideBearing);
        QCOMPARE(glyph.verticalOffset(), e.verticalOffset);
        QCOMPARE(glyph.rightSideBearing(), e.rightSideBearing);
        QCOMPARE(glyph.advanceWidth(), e.advanceWidth);
        QCOMPARE(glyph.scale(), e.scale);
    }

    std::string undoName() { return harness->undo().undoActionName(); }

    // Coordinates are truncated to whole pixels.
    static QColor pixel(const QImage& image, double x, double y) {
        return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
    }
    // A margin of 60 keeps antialiased edge pixels of a blue line counting as blue.
    static bool isBluish(const QColor& c) { return c.blue() > c.red() + 60; }

  private slots:
    // init and cleanup run around every test slot, so each test starts with a fresh harness.
    void init() { harness = std::make_unique<testing::EditorHarness>(); }
    void cleanup() {
        canvas.reset();
        harness.reset();
    }

    // The drag ends 25 points right and 10 points up, which is 50 units right and 20 units up. The
    // left side bearing goes from 50 to 100, the right one from 50 to 0, the offset becomes 20 and
    // the advance stays 600. Both moves share one undo step.
    void leftDragMovesBothWaysAsOneGroupOfTwoSteps() {
        // The square from 50 to 550: advance 600, both side bearings 50.
        makeCanvas();
        QCOMPARE(editing::CanvasMapping::of(canvas->size(), canvas->metrics()).s, 0.5);
        drag(Qt::LeftButton, {200, 300}, {{210, 296}, {225, 290}});
        checkGlyph({100, 20, 0, 600, 1});
        // The bounding box and the first outline point move with the glyph.
        QCOMPARE(harness->glyph().boundingBox, (core::Rect{100, 20, 500, 500}));
        QCOMPARE(harness->glyph().fontPath.front().point(), (core::Point{100, 20}));
        QCOMPARE(undoName(), std::string("Drag Glyph Position"));
        QVERIFY(!canvas->isDragging());

        harness->undoStep();  // one undo reverts both moves
        checkGlyph({50, 0, 50, 600, 1});
        QCOMPARE(harness->glyph().boundingBox, (core::Rect{50, 0, 500, 500}));
        QVERIFY(!harness->undo().canUndo());
        QCOMPARE(harness->undo().redoActionName(), std::string("Drag Glyph Position"));
        harness->redoStep();  // one redo reapplies both
        checkGlyph({100, 20, 0, 600, 1});
        QCOMPARE(undoName(), std::string("Drag Glyph Position"));
    }

    // A left drag takes the step name of the axis it moved along. Level: 30 points are 60 units,
    // so the bearings become 110 and -10. Upright: 40 points down gives an offset of -80. A right
    // drag of 40 points makes the right bearing 130 and the advance 680. The 20 points of rise in
    // that drag change nothing.
    void eachDragIsOneNamedStep_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Expected>("after");
        QTest::newRow("left, level") << Qt::LeftButton << QPoint(230, 300)
                                     << "Drag Left Sidebearing" << Expected{110, 0, -10, 600, 1};
        QTest::newRow("left, upright") << Qt::LeftButton << QPoint(200, 340)
                                       << "Drag Vertical Offset" << Expected{50, -80, 50, 600, 1};
        QTest::newRow("right") << Qt::RightButton << QPoint(240, 280) << "Drag Right Sidebearing"
                               << Expected{50, 0, 130, 680, 1};
        // 100 points up are 200 font units: 0.2 more scale, about the left edge.
        QTest::newRow("middle") << Qt::MiddleButton << QPoint(180, 200) << "Drag Scale"
                                << Expected{50, 0, 50, 700, 1.2};
    }

    // Each row is one drag, one named step, then one undo back to the square, after which nothing
    // is left to undo.
    void eachDragIsOneNamedStep() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, to);
        QFETCH(QString, name);
        QFETCH(Expected, after);
        makeCanvas();
        drag(button, {200, 300}, {to});
        checkGlyph(after);
        QCOMPARE(QString::fromStdString(undoName()), name);
        harness->undoStep();
        checkGlyph({50, 0, 50, 600, 1});
        QVERIFY(!harness->undo().canUndo());
    }

    // The rows show these ranges. The right bearing stays within -100 to 300, with the advance
    // following it. The left bearing also stays within -100 to 300, while the advance stays 600.
    // The offset stays within -500 to 500. Scale rises by 0.001 per unit dragged: 500 units up
    // give 1.5 and an advance of 50+750+50. Scale is capped at 2.0 and floored at 0.25, which
    // gives 225.
    void dragsStopAtTheirLimits_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<Expected>("after");
        // Far beyond the canvas edges, negative coordinates included.
        QTest::newRow("right, far right")
            << Qt::RightButton << QPoint(2000, 300) << Expected{50, 0, 300, 850, 1};
        QTest::newRow("right, far left")
            << Qt::RightButton << QPoint(-900, 300) << Expected{50, 0, -100, 450, 1};
        QTest::newRow("left, far up left")
            << Qt::LeftButton << QPoint(-900, -900) << Expected{-100, 500, 200, 600, 1};
        QTest::newRow("left, far down right")
            << Qt::LeftButton << QPoint(2000, 2000) << Expected{300, -500, -200, 600, 1};
        QTest::newRow("middle, 500 units up")
            << Qt::MiddleButton << QPoint(200, 50) << Expected{50, 0, 50, 850, 1.5};
        QTest::newRow("middle, 2000 units up")
            << Qt::MiddleButton << QPoint(200, -700) << Expected{50, 0, 50, 1100, 2.0};
        // 1200 points down are 2400 units, which would push the scale below zero. The floor holds
        // it at 0.25, so the outline is 125 wide.
        QTest::newRow("middle, far down")
            << Qt::MiddleButton << QPoint(200, 1500) << Expected{50, 0, 50, 225, 0.25};
    }

    void dragsStopAtTheirLimits() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, to);
        QFETCH(Expected, after);
        makeCanvas();
        drag(button, {200, 300}, {to});
        checkGlyph(after);
    }

    // Each drag either never moves or ends where it began. None of them changes the glyph or
    // leaves an undo step.
    void noMovementOrAReturnToTheStartRegistersNothing() {
        makeCanvas();
        drag(Qt::LeftButton, {200, 300}, {});
        drag(Qt::LeftButton, {200, 300}, {{260, 250}, {200, 300}});
        drag(Qt::RightButton, {200, 300}, {{100, 300}, {200, 300}});
        drag(Qt::MiddleButton, {200, 300}, {{200, 100}, {200, 300}});
        checkGlyph({50, 0, 50, 600, 1});
        QVERIFY(!harness->undo().canUndo());
    }

    // The offset comes from the press point at the current scale, not from adding up moves. The
    // same 25 points give 50 units before the resize and 25 after it, so the bearing goes from 100
    // to 75.
    void resizeDuringADragUsesTheNewScale() {
        makeCanvas();
        QWidget* host = canvas->trackingView();
        QTest::mousePress(host, Qt::RightButton, {}, {100, 300});
        QTest::mouseMove(host, {125, 300});
        QCOMPARE(harness->glyph().rightSideBearing(), 100.0);  // 25 points at 0.5
        canvas->resize(1080, 1080);                            // one point per unit now
        QTest::mouseMove(host, {125, 300});
        QCOMPARE(harness->glyph().rightSideBearing(), 75.0);
        QTest::mouseRelease(host, Qt::RightButton, {}, {125, 300});
        QCOMPARE(undoName(), std::string("Drag Right Sidebearing"));
    }

    // The drag changes nothing, and a column sampled every 7 pixels shows only the base colour.
    void paneTooSmallToMapDrawsAndDragsNothing() {
        makeCanvas();
        canvas->resize(70, 600);  // under the 80 points the margins take: no usable scale
        drag(Qt::LeftButton, {10, 300}, {{40, 200}});
        checkGlyph({50, 0, 50, 600, 1});
        QVERIFY(!harness->undo().canUndo());
        const QImage image = canvas->trackingView()->content()->grab().toImage();
        const QColor base = canvas->palette().color(QPalette::Base);
        for (int y = 0; y < image.height(); y += 7) {
            QCOMPARE(image.pixelColor(35, y), base);
        }
    }

    // m maps font units to view points. Each sample sits where only one element is drawn. The
    // origin sample is taken at y 650, above the square, so the fill cannot cover it.
    void drawsGuidesMetricLinesAndTheFilledOutline() {
        makeCanvas();
        const editing::CanvasMapping m =
            editing::CanvasMapping::of(canvas->size(), canvas->metrics());
        const QColor base = canvas->palette().color(QPalette::Base);
        const QColor text = canvas->palette().color(QPalette::Text);
        QImage image = canvas->trackingView()->content()->grab().toImage();

        QCOMPARE(pixel(image, m.x(300), m.y(250)), text);   // inside the square
        QCOMPARE(pixel(image, m.x(300), m.y(650)), base);   // above it
        QVERIFY(isBluish(pixel(image, m.x(-40), m.y(0))));  // the baseline left of the em
        const QColor advance = pixel(image, m.x(600), m.y(560));
        QVERIFY(advance.red() > advance.blue() + 60);       // the advance line in red
        QVERIFY(isBluish(pixel(image, m.x(0), m.y(650))));  // the origin line in blue

        // Without an outline: every line and label, no fill.
        harness->manager.editGlyph(harness->id(), [](core::Glyph& g) { g.fontPath.clear(); });
        testing::EditorHarness::settle();
        image = canvas->trackingView()->content()->grab().toImage();
        QCOMPARE(pixel(image, m.x(300), m.y(250)), base);
        QVERIFY(isBluish(pixel(image, m.x(-40), m.y(0))));
        const editing::GuideLabel baseline = canvas->guideLabels(halfScaleSize).front();
        QCOMPARE(baseline.text, QString("Baseline"));
        // Rows within 2 points of the baseline are skipped, so the line itself cannot pass for the
        // label. Once a blue pixel is found, the inner loop stops and the flag stays true.
        bool labelDrawn = false;  // in blue, where the canvas places it
        const QRect box = baseline.rect.toAlignedRect();
        for (int x = box.left(); x <= box.right(); ++x) {
            for (int y = box.top(); y <= box.bottom() && !labelDrawn; ++y) {
                labelDrawn = std::abs(y - m.y(0)) > 2 && isBluish(pixel(image, x, y));
            }
        }
        QVERIFY(labelDrawn);
    }

    // The guide lines' names never cover one another and stay within the canvas, however close
    // their lines are and at any size; names with room stand beside their lines, at the right.
    void guideLabelsNeverOverlap_data() {
        QTest::addColumn<double>("ascender");
        QTest::addColumn<double>("descender");
        QTest::addColumn<double>("capHeight");
        QTest::addColumn<double>("xHeight");
        QTest::newRow("the sample's heights") << 800.0 << -200.0 << 700.0 << 500.0;
        QTest::newRow("cap height at the x-height") << 800.0 << -200.0 << 600.0 << 600.0;
        QTest::newRow("cap height 10 units over the x-height") << 800.0 << -200.0 << 610.0 << 600.0;
        QTest::newRow("all five lines within 30 units") << 20.0 << -10.0 << 15.0 << 5.0;
        QTest::newRow("cap height and x-height on the ascender")
            << 800.0 << -200.0 << 800.0 << 800.0;
    }
    // The metrics are given as units per em, ascender, descender, cap height and x-height.
    // Twenty-four canvas sizes are checked, and the test stops at the first failing size rather
    // than repeating one fault.
    void guideLabelsNeverOverlap() {
        QFETCH(double, ascender);
        QFETCH(double, descender);
        QFETCH(double, capHeight);
        QFETCH(double, xHeight);
        makeCanvas();
        canvas->setMetrics({1000, ascender, descender, capHeight, xHeight});
        for (int width : {300, 450, 700, 1200}) {
            for (int height : {100, 140, 200, 300, 500, 900}) {
                testing::checkGuideLabelsApart(*canvas, QSizeF(width, height));
                if (QTest::currentTestFailed()) return;
            }
        }
    }

    // The sample font gives five labels. Each must sit less than its own height above its line, or
    // below it for the descender. All labels share one x centre, lie right of the middle, and fit
    // over the visible part of their line.
    void guideLabelsWithRoomStayBesideTheirLines() {
        makeCanvas();
        const std::vector<editing::GuideLabel> labels = canvas->guideLabels(halfScaleSize);
        QCOMPARE(labels.size(), std::size_t(5));
        const std::vector<testing::DrawnGuideLine> lines =
            testing::linesOfGuideLabels(*canvas, halfScaleSize, labels);
        QCOMPARE(lines.size(), labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const QRectF& rect = labels[i].rect;
            // Just above its line (the descender's just below): nearer to it than its own height.
            const double gap = labels[i].text == "Descender" ? rect.center().y() - lines[i].y
                                                             : lines[i].y - rect.center().y();
            QVERIFY2(gap > 0 && gap < rect.height(), qPrintable(labels[i].text));
            // In one column at the right, over the part of its line the canvas shows.
            QCOMPARE(rect.center().x(), labels[0].rect.center().x());
            QVERIFY2(rect.left() > halfScaleSize.width() / 2.0, qPrintable(labels[i].text));
            QVERIFY2(rect.left() >= std::max(lines[i].left, 0.0) &&
                         rect.right() <= std::min<double>(lines[i].right, halfScaleSize.width()),
                     qPrintable(labels[i].text));
        }
        // The third label is the cap height's, drawn in its own guide colour.
        QCOMPARE(labels[2].text, QString("Cap"));
        QCOMPARE(labels[2].colour, ui::style::capHeightGuide);
    }

    // The editor first shows only its loading view. The canvas and the panel exist only after the
    // event loop has run. The canvas then gets the width left after the 280-point panel and the
    // divider.
    void editorLoadsOnTheNextTurnOfTheMainLoop() {
        editing::GlyphEditorView editor(harness->bridge, harness->id());
        editor.resize(900, 600);
        editor.show();
        QVERIFY(!editor.isFullyLoaded());
        QVERIFY(editor.canvas() == nullptr);
        auto* loading = editor.findChild<editing::EditorLoadingView*>();
        QVERIFY(loading && loading->isVisible());
        QVERIFY(loading->findChild<QLabel*>()->text() == "Loading editor...");

        testing::EditorHarness::settle();
        QVERIFY(editor.isFullyLoaded());
        QVERIFY(editor.findChild<editing::EditorLoadingView*>() == nullptr);
        QVERIFY(editor.canvas()->isVisible());
        QCOMPARE(editor.metricsPanel()->width(), 280);
        QCOMPARE(editor.metricsPanel()->nameText()->text(), QString("A"));
        QCOMPARE(editor.canvas()->width(),
                 900 - 280 - editor.findChild<QFrame*>("editorDivider")->width());
    }

    void panelSlidersWriteThroughTheMetricRules() {
        editing::GlyphEditorView editor(harness->bridge, harness->id());
        editor.show();
        testing::EditorHarness::settle();
        editing::MetricsPanel* panel = editor.metricsPanel();
        // The value is mapped linearly onto the slider's integer positions and rounded. Keeping
        // the slider down holds the drag open, so the undo step is named only on release.
        auto dragTo = [&](const QString& label, double value, bool release = true) {
            ui::UndoableSlider* control = panel->slider(label);
            QSlider* slider = control->slider();
            const auto& range = control->range();
            slider->setSliderDown(true);
            slider->setSliderPosition(static_cast<int>(std::lround(
                (value - range.lower) / (range.upper - range.lower) * slider->maximum())));
            if (release) {
                slider->setSliderDown(false);
            }
            testing::EditorHarness::settle();
        };

        // While the slider is held, the advance is already 700 and the right bearing is 700-50-500
        // = 150. The outline does not move.
        dragTo("Advance Width", 700, false);
        checkGlyph({50, 0, 150, 700, 1});  // while dragging
        QCOMPARE(harness->glyph().boundingBox, (core::Rect{50, 0, 500, 500}));
        panel->slider("Advance Width")->slider()->setSliderDown(false);
        QCOMPARE(undoName(), std::string("Change Advance Width"));
        harness->undoStep();
        checkGlyph({50, 0, 50, 600, 1});

        // With the advance fixed at 600, a left bearing of 80 leaves a right bearing of 20. Scale
        // 2 makes the outline 1000 wide, so the advance becomes 80+1000+20 = 1100.
        dragTo("Left Sidebearing", 80);
        checkGlyph({80, 0, 20, 600, 1});
        QCOMPARE(harness->glyph().boundingBox.x, 80.0);
        QCOMPARE(undoName(), std::string("Change Left Sidebearing"));

        dragTo("Scale", 2.0);
        checkGlyph({80, 0, 20, 1100, 2});
        QCOMPARE(harness->glyph().boundingBox, (core::Rect{80, 0, 1000, 1000}));
        QCOMPARE(undoName(), std::string("Scale Glyph"));

        const std::vector<std::pair<QString, std::string>> names{
            {"Right Sidebearing", "Change Right Sidebearing"},
            {"Vertical Offset", "Change Vertical Offset"}};
        for (const auto& [label, name] : names) {
            dragTo(label, 10);
            QCOMPARE(undoName(), name);
        }
        // A right bearing of 10 makes the advance 80+1000+10 = 1090. The vertical offset is now
        // 10.
        checkGlyph({80, 10, 10, 1090, 2});
        // The slider's caption follows an undo.
        harness->undoStep();
        QCOMPARE(panel->slider("Vertical Offset")->valueText()->text(), QString("0"));
    }

    // With the whole text selected, typing Z changes the character at once and leaves every metric
    // alone. The undo step is named only once focus leaves the field, and an undo puts the old
    // text back in the field.
    void unicodeFieldChangesTheCharacterOnly() {
        editing::GlyphEditorView editor(harness->bridge, harness->id());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        testing::EditorHarness::settle();
        QLineEdit* field = editor.metricsPanel()->unicodeField()->lineEdit();
        QCOMPARE(field->text(), QString("A"));
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, "Z");
        QCOMPARE(harness->glyph().unicode, std::optional<std::string>("Z"));
        checkGlyph({50, 0, 50, 600, 1});
        field->clearFocus();
        testing::EditorHarness::settle();
        QCOMPARE(undoName(), std::string("Change Unicode"));
        harness->undoStep();
        QCOMPARE(harness->glyph().unicode, std::optional<std::string>("A"));
        QCOMPARE(field->text(), QString("A"));
    }

    // setAscender reports success, and after one settle the open canvas already holds the new
    // ascender.
    void fontMetricChangeReachesTheCanvasAtOnce() {
        editing::GlyphEditorView editor(harness->bridge, harness->id());
        editor.show();
        testing::EditorHarness::settle();
        QVERIFY(harness->manager.setAscender(900));
        testing::EditorHarness::settle();
        QCOMPARE(editor.canvas()->metrics().ascender, 900.0);
    }

    // The harness is rebuilt with two squares, and the editor is opened on A.
    void stepsStayWithTheirGlyphWhenTheListChanges() {
        harness = std::make_unique<testing::EditorHarness>(
            std::vector<core::Glyph>{testing::squareGlyph("A"), testing::squareGlyph("B")});
        const core::Uuid a = harness->id(0);
        editing::GlyphEditorView editor(harness->bridge, a);
        editor.resize(900, 600);
        editor.show();
        testing::EditorHarness::settle();

        // A canvas drag and a slider drag, then a glyph enters the list without an undo step.
        QWidget* host = editor.canvas()->trackingView();
        QTest::mousePress(host, Qt::LeftButton, {}, {200, 300});
        QTest::mouseMove(host, {230, 300});
        QTest::mouseRelease(host, Qt::LeftButton, {}, {230, 300});
        QSlider* advance = editor.metricsPanel()->slider("Advance Width")->slider();
        advance->setSliderDown(true);
        // The slider's far end gives an advance of 1200.
        advance->setSliderPosition(advance->maximum());
        advance->setSliderDown(false);
        testing::EditorHarness::settle();
        const core::GlyphMetrics edited = harness->manager.findGlyph(a)->metrics();
        QCOMPARE(edited.advanceWidth, 1200.0);
        QVERIFY(edited.leftSideBearing > 50);

        // Adding the space and deleting B take no undo steps. So the two undos below revert A's
        // slider step and drag, which are found by id even though A now sits at index 1.
        harness->manager.addSpaceGlyph();
        harness->manager.deleteGlyph(harness->manager.currentProject().glyphs.back().id);  // B
        testing::EditorHarness::settle();
        // Collects, at each call, every glyph other than A. The check after the undos shows that
        // the remaining glyph is untouched.
        const auto othersBefore = [&] {
            std::vector<core::Glyph> others;
            for (const core::Glyph& glyph : harness->manager.currentProject().glyphs) {
                if (glyph.id != a) {
                    others.push_back(glyph);
                }
            }
            return others;
        };
        const std::vector<core::Glyph> others = othersBefore();
        QCOMPARE(others.size(), std::size_t(1));  // the space

        harness->undoStep();
        harness->undoStep();
        QCOMPARE(harness->id(1), a);
        checkGlyph({50, 0, 50, 600, 1}, 1);
        QCOMPARE(othersBefore().front().metrics(), others.front().metrics());
        QCOMPARE(othersBefore().front().fontPath, others.front().fontPath);

        // Once the glyph is gone, its steps do nothing.
        harness->redoStep();
        harness->manager.deleteGlyph(a);
        testing::EditorHarness::settle();
        const core::FontProject before = harness->manager.currentProject();
        harness->redoStep();
        QCOMPARE(harness->manager.currentProject().glyphs.size(), before.glyphs.size());
        QCOMPARE(harness->manager.currentProject().glyphs.front().metrics(),
                 before.glyphs.front().metrics());
    }
};

// QTEST_MAIN supplies main(). The moc include after it is needed because the test class with
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(GlyphEditorTest)
#include "glyph_editor_test.moc"
