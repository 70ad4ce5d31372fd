// The multi-glyph editor: loading for one turn, "Multiple" where the glyphs differ, sliders
// that apply on every reported value as one undo group each, and the overlay drawing.
#include <QLabel>
#include <QSlider>
#include <QStyle>

#include "Quillmark/editing/multi_glyph_editor_view.hpp"
#include "Quillmark/editing/multi_glyph_overlay_canvas.hpp"
#include "Quillmark/editing/multi_metrics_panel.hpp"
#include "Quillmark/editing/multi_value_slider.hpp"
#include "glyph_tab_harness.hpp"

using namespace quillmark;
using testing::boxGlyph;
using Metric = editing::MultiMetricsPanel::Metric;

namespace {

// The glyph is taken by value, so a glyph fresh from boxGlyph can be changed inline and returned.
core::Glyph withLeftSideBearing(core::Glyph glyph, double lsb) {
    glyph.setLeftSideBearing(lsb);
    return glyph;
}

// The x of the thumb's centre for a slider position, in the slider's coordinates.
int thumbX(QSlider* slider, int position) {
    // PM_SliderLength is the thumb's length along the groove. Positions map onto 0 to (width minus
    // that length), and half the thumb is added to reach its centre: a width of 200, a thumb of
    // 20, a range of 0 to 100 and position 50 give 90 + 10 = 100.
    const int length = slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider);
    return QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), position,
                                           slider->width() - length) +
           length / 2;
}

// Presses the thumb, moves it by `steps` pixels at a time `moves` times, and releases it.
void drag(QSlider* slider, int moves, int steps) {
    // The press starts at the thumb's current centre, so it grabs the thumb and each move drags
    // it.
    const int y = slider->height() / 2;
    int x = thumbX(slider, slider->value());
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(x, y));
    for (int i = 0; i < moves; ++i) {
        x += steps;
        QTest::mouseMove(slider, QPoint(x, y));
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x, y));
}

// Undoes steps from the top while each one bears `name` and counts them. It returns -1 as soon as
// a step with another name shows up, so a count means every remaining step had that name and the
// stack is now empty.
int undoGroupsNamed(platform::UndoManager& undo, const std::string& name) {
    int groups = 0;
    while (undo.canUndo()) {
        if (undo.undoActionName() != name) {
            return -1;
        }
        undo.undo();
        ++groups;
    }
    return groups;
}

}  // namespace

class MultiGlyphEditorTest : public QObject {
    Q_OBJECT

    struct Editor {
        testing::GlyphTabHarness h;
        editing::MultiGlyphEditorView* view = nullptr;

        // All glyphs are selected and settled before the view is made, so the editor is built for
        // that selection.
        explicit Editor(std::vector<core::Glyph> glyphs) {
            h.setGlyphs(std::move(glyphs));
            h.manager.selectAllGlyphs();
            h.settle();
            view = new editing::MultiGlyphEditorView(h.bridge);
            view->resize(900, 600);
            view->show();
            h.settle();
        }
        // The destructor body runs before the members are destroyed, so the unparented view is
        // deleted while the harness and its bridge still exist.
        ~Editor() { delete view; }

        editing::MultiValueSlider* slider(Metric metric) const {
            return view->panel()->slider(metric);
        }
        QString shown(Metric metric) const { return slider(metric)->valueLabel()->text(); }
    };

  private slots:
    // There is no settle before the first checks: right after show() the view still shows the
    // loading pane and has no panel, and a single processEvents finishes loading.
    void showsLoadingForOneTurn() {
        testing::GlyphTabHarness h;
        h.setGlyphs({boxGlyph("a", "a"), boxGlyph("b", "b")});
        h.manager.selectAllGlyphs();
        editing::MultiGlyphEditorView view(h.bridge);
        view.show();
        QVERIFY(!view.isFullyLoaded());
        QVERIFY(view.loadingView()->isVisible());
        QVERIFY(view.loadingView()->findChild<QLabel*>()->text() == "Loading editor...");
        QVERIFY(!view.panel());
        QCoreApplication::processEvents();
        QVERIFY(view.isFullyLoaded());
        QVERIFY(!view.loadingView()->isVisible());
        QVERIFY(view.panel()->isVisible());
        QCOMPARE(view.panel()->width(), editing::MultiMetricsPanel::panelWidth);
    }

    void characterRowsAndCommonValues() {
        Editor e({withLeftSideBearing(boxGlyph("a", "x"), 50),
                  withLeftSideBearing(boxGlyph("b", "x"), 80)});
        QCOMPARE(e.view->panel()->nameValue()->text(), QString("2 selected"));
        // Even the same character reads "Multiple".
        QCOMPARE(e.view->panel()->unicodeValue()->text(), QString("Multiple"));

        QCOMPARE(e.shown(Metric::leftSideBearing), QString("Multiple"));
        // The "Multiple" caption is drawn in the colour (255, 149, 0).
        QCOMPARE(
            e.slider(Metric::leftSideBearing)->valueLabel()->palette().color(QPalette::WindowText),
            QColor(255, 149, 0));
        // When the left side bearings differ, the slider rests at -100, which is raw position 0,
        // rather than at either glyph's value.
        QCOMPARE(e.slider(Metric::leftSideBearing)->sliderValue(), -100.0);
        QCOMPARE(e.slider(Metric::leftSideBearing)->slider()->value(), 0);
        // Shared values, whole numbers with %.0f.
        QCOMPARE(e.shown(Metric::rightSideBearing), QString("Multiple"));
        // With boxGlyph's right edge at 450, both advances are 450 + 50 = 500, so they show as one
        // value; the right side bearings differ because b's left bearing changed while its advance
        // stayed.
        QCOMPARE(e.shown(Metric::advanceWidth), QString("500"));
        QCOMPARE(e.shown(Metric::verticalOffset), QString("0"));
        // Scale is shown with two decimals, unlike the whole-number bearings.
        QCOMPARE(e.shown(Metric::scale), QString("1.00"));

        // Exact equality: no tolerance; 0 and -0 are one value.
        std::vector<core::Glyph> glyphs{boxGlyph("a"), boxGlyph("b")};
        glyphs[0].storeMetrics({.advanceWidth = 50});
        // Advances that differ by only 1e-7 already count as different.
        glyphs[1].storeMetrics({.advanceWidth = 50.0000001});
        QCOMPARE(editing::MultiMetricsPanel::commonValue(glyphs, Metric::advanceWidth),
                 std::nullopt);
        glyphs[0].storeMetrics({.verticalOffset = 0.0});
        // 0.0 and -0.0 compare equal as doubles, so the common offset is 0.
        glyphs[1].storeMetrics({.verticalOffset = -0.0});
        QCOMPARE(editing::MultiMetricsPanel::commonValue(glyphs, Metric::verticalOffset),
                 std::optional<double>(0.0));
        // An empty list has no common value rather than a default one.
        QCOMPARE(editing::MultiMetricsPanel::commonValue({}, Metric::scale), std::nullopt);
    }

    void scaleSliderRestsAtOneWhenScalesDiffer() {
        std::vector<core::Glyph> glyphs{boxGlyph("a"), boxGlyph("b")};
        glyphs[1].setScale(1.5);
        Editor differing(glyphs);
        QCOMPARE(differing.shown(Metric::scale), QString("Multiple"));
        // When the scales differ, the slider rests at 1.0, not at -100 or at either glyph's scale.
        QCOMPARE(differing.slider(Metric::scale)->sliderValue(), 1.0);

        glyphs[0].setScale(0.75);
        glyphs[1].setScale(0.75);
        // The same vector, now with both scales at 0.75, gives a separate editor that shows the
        // shared value.
        Editor same(glyphs);
        QCOMPARE(same.shown(Metric::scale), QString("0.75"));
        QCOMPARE(same.slider(Metric::scale)->sliderValue(), 0.75);
    }

    void draggingAppliesEveryReportedValueAsItsOwnUndoGroup() {
        Editor e({withLeftSideBearing(boxGlyph("a", {}, 50, 0, 450, 700), 50),
                  withLeftSideBearing(boxGlyph("b", {}, 80, 0, 300, 700), 80)});
        // A copy of the glyphs before the drag, for the comparison after every step is undone.
        const std::vector<core::Glyph> before = e.h.manager.currentProject().glyphs;
        // The stack is emptied so that only the drag's own groups are counted.
        e.h.manager.undoManager().removeAllActions();
        editing::MultiValueSlider* lsb = e.slider(Metric::leftSideBearing);

        // While dragging, the caption shows the thumb's value and outside changes leave the
        // thumb where the pointer holds it.
        QSlider* slider = lsb->slider();
        const int y = slider->height() / 2;
        int x = thumbX(slider, slider->value());
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(x, y));
        QVERIFY(lsb->isEditing());
        for (int i = 0; i < 10; ++i) {
            x += 12;
            QTest::mouseMove(slider, QPoint(x, y));
            // Settling after each move lets each reported value be applied as its own group before
            // the next one; ten moves give the ten groups checked below.
            e.h.settle();
        }
        const double reached = lsb->sliderValue();
        // The thumb moved 120 pixels to the right from its resting position at -100, so the value
        // must have risen.
        QVERIFY(reached > -100);
        QCOMPARE(lsb->valueLabel()->text(), QString::asprintf("%.0f", reached));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x, y));
        e.h.settle();
        QVERIFY(!lsb->isEditing());

        // Both glyphs took the last value exactly; each outline moved by its own difference.
        const core::Glyph& a = e.h.glyph("a");
        const core::Glyph& b = e.h.glyph("b");
        QCOMPARE(a.leftSideBearing(), reached);
        QCOMPARE(b.leftSideBearing(), reached);
        // The outline shifts by the difference between the new and old bearing, so the box's left
        // edge lands on the new bearing. With reached = 30, a moves by -20 and b by -50, and both
        // end at 30.
        QCOMPARE(a.boundingBox.x, 50 + (reached - 50));
        QCOMPARE(b.boundingBox.x, 80 + (reached - 80));
        QCOMPARE(a.advanceWidth(), before[0].advanceWidth());
        QCOMPARE(e.shown(Metric::leftSideBearing), QString::asprintf("%.0f", reached));

        // Ten reported values, ten groups; undoing them all brings back the glyphs as they were.
        QCOMPARE(undoGroupsNamed(e.h.manager.undoManager(), "Apply Metrics to 2 Glyphs"), 10);
        const std::vector<core::Glyph>& after = e.h.manager.currentProject().glyphs;
        for (std::size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].metrics(), before[i].metrics());
            QCOMPARE(after[i].boundingBox, before[i].boundingBox);
        }
        e.h.settle();
        // After everything is undone the two bearings are 50 and 80 again, so the caption and the
        // slider go back to their "differing" state.
        QCOMPARE(e.shown(Metric::leftSideBearing), QString("Multiple"));
        QCOMPARE(lsb->sliderValue(), -100.0);
    }

    void outsideChangesLeaveTheThumbAloneWhileDragging() {
        Editor e({boxGlyph("a"), boxGlyph("b")});
        editing::MultiValueSlider* offset = e.slider(Metric::verticalOffset);
        QSlider* slider = offset->slider();
        const int y = slider->height() / 2;
        const int x = thumbX(slider, slider->value());
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseMove(slider, QPoint(x + 30, y));
        e.h.settle();
        // The raw position and the value reached by the move, which the outside edit must not
        // disturb.
        const int held = slider->value();
        const double shown = offset->sliderValue();

        // An edit made elsewhere (here: on both glyphs at once) while the user holds the thumb.
        for (const char* name : {"a", "b"}) {
            // The edit comes from the manager, not from the slider, while the mouse button is
            // still down.
            e.h.manager.editGlyph(e.h.id(name), [](core::Glyph& g) { g.setVerticalOffset(-400); });
        }
        e.h.settle();
        QCOMPARE(slider->value(), held);
        QCOMPARE(offset->valueLabel()->text(), QString::asprintf("%.0f", shown));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x + 30, y));
        e.h.settle();

        // Once released, the next outside change moves the thumb to the shared value.
        for (const char* name : {"a", "b"}) {
            e.h.manager.editGlyph(e.h.id(name), [](core::Glyph& g) { g.setVerticalOffset(-300); });
        }
        e.h.settle();
        QCOMPARE(offset->sliderValue(), -300.0);
        // positionOf maps a metric value onto the QSlider's raw integer scale.
        QCOMPARE(slider->value(), offset->positionOf(-300));
        QCOMPARE(offset->valueLabel()->text(), QString("-300"));
    }

    void eachSliderWritesItsOwnMetric() {
        struct Case {
            Metric metric;
            int position;  // where the user leaves the thumb
            double value;
            // A pointer to the getter that reads the metric back, called below through .*.
            double (core::Glyph::*read)() const;
        };
        // Each case pairs a raw slider position with the metric value both glyphs must end with.
        const Case cases[] = {
            {Metric::rightSideBearing, 1300, 30, &core::Glyph::rightSideBearing},
            {Metric::verticalOffset, 5500, 50, &core::Glyph::verticalOffset},
            {Metric::scale, 1250, 1.5, &core::Glyph::scale},
        };
        for (const Case& c : cases) {
            // A fresh Editor for each case, so no case sees another's values or undo steps.
            Editor e({boxGlyph("a", {}, 50, 0, 450, 700), boxGlyph("b", {}, 60, 0, 300, 700)});
            e.h.manager.undoManager().removeAllActions();
            // The keyboard's End/Home and a thumb placed by the user all report through here.
            e.slider(c.metric)->slider()->setValue(c.position);
            e.h.settle();
            for (const char* name : {"a", "b"}) {
                QCOMPARE((e.h.glyph(name).*c.read)(), c.value);
            }
            QCOMPARE(e.h.manager.undoManager().undoActionName(),
                     std::string("Apply Metrics to 2 Glyphs"));
        }
    }

    void advanceWidthKeepsTheOutlineAndUndoesInOneStep() {
        Editor e({boxGlyph("a", {}, 50, 0, 400, 700), boxGlyph("b", {}, 50, 0, 550, 700)});
        const std::vector<core::Glyph> before = e.h.manager.currentProject().glyphs;
        e.h.manager.undoManager().removeAllActions();
        editing::MultiValueSlider* advance = e.slider(Metric::advanceWidth);
        // Glyph a's right edge is 400 and b's is 550, so an advance of 700 leaves right bearings
        // of 300 and 150 while both outlines stay in place.
        advance->slider()->setValue(advance->positionOf(700));
        e.h.settle();
        QCOMPARE(e.h.glyph("a").advanceWidth(), 700.0);
        QCOMPARE(e.h.glyph("a").rightSideBearing(), 300.0);
        QCOMPARE(e.h.glyph("b").rightSideBearing(), 150.0);
        QCOMPARE(e.h.glyph("b").leftSideBearing(), 50.0);
        QCOMPARE(e.h.glyph("b").boundingBox, before[1].boundingBox);
        QCOMPARE(e.shown(Metric::advanceWidth), QString("700"));

        QCOMPARE(e.h.manager.undoManager().undoActionName(),
                 std::string("Apply Metrics to 2 Glyphs"));
        // A single undo empties the stack, so the whole change was one group.
        e.h.manager.undoManager().undo();
        QVERIFY(!e.h.manager.undoManager().canUndo());
        QCOMPARE(e.h.glyph("a").metrics(), before[0].metrics());
        QCOMPARE(e.h.glyph("b").metrics(), before[1].metrics());
    }

    void sliderDragRecordsNothingWhenTheSelectionIsEmpty() {
        Editor e({boxGlyph("a"), boxGlyph("b")});
        // The selection is cleared after the editor is built: the sliders still move, but nothing
        // is selected to apply to, so no undo step is recorded and the advance stays at 450 + 50.
        e.h.manager.clearSelection();
        e.h.manager.undoManager().removeAllActions();
        drag(e.slider(Metric::advanceWidth)->slider(), 3, 10);
        e.h.settle();
        QVERIFY(!e.h.manager.undoManager().canUndo());
        QCOMPARE(e.h.glyph("a").advanceWidth(), 500.0);
    }

    void overlayDrawsGuidesAndTranslucentGlyphsInPaletteOrder() {
        // Canvas 1000 x 600 with ascender 800, descender -200: scale 0.5, origin at x 150, the
        // baseline at y 450, the ascender at y 50. Glyph i is a box from x 100 i to 100 i + 80.
        std::vector<core::Glyph> glyphs;
        for (int i = 0; i < 9; ++i) {
            glyphs.push_back(
                boxGlyph("g" + std::to_string(i), {}, 100.0 * i, 100, 100.0 * i + 80, 300));
        }
        glyphs[1].fontPath.clear();  // no outline: drawn as nothing, colour still used up
        editing::MultiGlyphOverlayCanvas canvas;
        // With scale 0.5 and the baseline at y 450, the last two values put guides at 450 - 250 =
        // 200 and 450 - 350 = 100, the rows checked as x and cap below.
        canvas.setContent(glyphs, 800, -200, 500, 700);
        canvas.resize(1000, 600);
        const QImage image = canvas.grab().toImage();
        // x 990 lies right of every glyph (the ninth ends at 150 + 0.5 × 880 = 590), so it samples
        // the bare background.
        const QColor background = image.pixelColor(990, 300);

        // Glyph i spans x 150 + 50i to 150 + 50i + 40 on the canvas and y 300 to 400, so this
        // samples its centre.
        auto centreOf = [&](int i) { return image.pixelColor(150 + 50 * i + 20, 350); };
        auto tinted = [&](int i) {
            const QColor expected = editing::MultiGlyphOverlayCanvas::colors[i % 8];
            const QColor seen = centreOf(i);
            // Each glyph is blended at 40 percent over the background; a tolerance of 3 per
            // channel absorbs rounding.
            auto mix = [](int over, int under) { return 0.4 * over + 0.6 * under; };
            return std::abs(seen.red() - mix(expected.red(), background.red())) <= 3 &&
                   std::abs(seen.green() - mix(expected.green(), background.green())) <= 3 &&
                   std::abs(seen.blue() - mix(expected.blue(), background.blue())) <= 3;
        };
        QVERIFY(tinted(0));                 // blue
        QCOMPARE(centreOf(1), background);  // empty outline
        QVERIFY(tinted(2));                 // still green
        // The colours are used in a cycle of eight (i % 8), so the ninth glyph repeats the first
        // glyph's colour.
        QVERIFY(tinted(8));                 // the ninth takes blue again
        QCOMPARE(centreOf(8), centreOf(0));

        for (int y : {450, 50, 550, 200, 100}) {  // baseline, ascender, descender, x, cap
            // The guides run across to x 980: the ascender at 450 - 400 = 50, the descender at 450
            // + 100 = 550.
            QVERIFY2(image.pixelColor(980, y) != background, qPrintable(QString::number(y)));
        }
        // y 445 lies between guide lines, so nothing is drawn there.
        QCOMPARE(image.pixelColor(980, 445), background);
        // At y 20, above the ascender, only the vertical origin line at x 150 is drawn; 10 pixels
        // to its right is background.
        QVERIFY(image.pixelColor(150, 20) != background);  // the origin line
        QCOMPARE(image.pixelColor(160, 20), background);

        // No room for the em: nothing is drawn at all.
        canvas.resize(1000, 100);
        const QImage flat = canvas.grab().toImage();
        // Two points of the same image compare equal because nothing at all was drawn on the
        // 100-pixel-high canvas.
        QCOMPARE(flat.pixelColor(150, 50), flat.pixelColor(990, 50));
    }
};

QTEST_MAIN(MultiGlyphEditorTest)
#include "multi_glyph_editor_test.moc"
