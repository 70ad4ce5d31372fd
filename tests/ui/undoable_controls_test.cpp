// The sliders and the character field as a user works them: live writes, one named undo step per
// drag or focus period, rounding, captions, and undo/redo replaying the values.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include "Quillmark/ui/undoable_character_field.hpp"
#include "Quillmark/ui/undoable_int_field.hpp"
#include "Quillmark/ui/undoable_scale_slider.hpp"
#include "Quillmark/ui/undoable_slider.hpp"
#include "tests/support/editor_harness.hpp"

using namespace quillmark;
using ui::UndoableScaleSlider;
using ui::UndoableSlider;

namespace {

// The step of the underlying slider at this value of the control's range.
int stepAt(const UndoableSlider& control, double position) {
    // Maps the position linearly from the control's range onto 0 to the slider's maximum, taking
    // the slider's minimum to be 0. In {-100, 300} the position 10.4 is 110.4/400 of the way,
    // rounded to the nearest step.
    const QSlider* slider = control.slider();
    const auto& range = control.range();
    return static_cast<int>(
        std::lround((position - range.lower) / (range.upper - range.lower) * slider->maximum()));
}

// The centre of the slider's handle, where a drag grabs it.
QPoint handleCentre(QSlider* slider) {
    // The style option is filled from the slider's own state so the style places the handle where
    // it is drawn; sliderPosition matters because, during a drag, it is what moves the handle.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = slider->invertedAppearance();
    // subControlRect gives the handle's rectangle in the slider's coordinates, which is what the
    // QTest mouse calls on the slider expect.
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

}  // namespace

class UndoableControlsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::EditorHarness> harness;
    // The window owns every placed control through its layout, so resetting it deletes them.
    std::unique_ptr<QWidget> window;
    double model = 0;  // the value the plain controls are bound to
    // The character field's bound value; nullopt stands for no character.
    std::optional<std::string> character;

    // Reads and writes go straight to model, so a test sees each live write the moment the control
    // makes it.
    ui::Binding<double> modelBinding() {
        return {[this] { return model; }, [this](double v) { model = v; }};
    }

    // Places a control in the test window and shows it.
    template <typename Control>
    Control* place(Control* control) {
        // The layout reparents the control into the window; the returned pointer stays owned by
        // the window.
        window->layout()->addWidget(control);
        window->show();
        testing::EditorHarness::settle();
        return control;
    }

    // A drag as the slider reports it: pressed, moved to these positions, released.
    static void drag(UndoableSlider& control, std::initializer_list<double> positions) {
        QSlider* slider = control.slider();
        // Setting the slider down before the moves and up after them brackets one edit, so the
        // step is filed at the release. An empty list presses and releases without moving.
        slider->setSliderDown(true);
        for (double position : positions) {
            slider->setSliderPosition(stepAt(control, position));
        }
        slider->setSliderDown(false);
        testing::EditorHarness::settle();
    }

    std::string undoName() { return harness->undo().undoActionName(); }

  private slots:
    void init() {
        harness = std::make_unique<testing::EditorHarness>();
        window = std::make_unique<QWidget>();
        // The layout takes the window as its parent and becomes the window's layout, which place
        // relies on.
        new QVBoxLayout(window.get());
        window->resize(300, 200);
        model = 0;
        character.reset();
    }
    void cleanup() {
        // The window goes first: its controls were built on harness->bridge and must not outlive
        // the harness.
        window.reset();
        harness.reset();
    }

    // Starting from 50, moves to 10.4 and 73.6 write 10 and 74 at once. The single step appears
    // only after the release, and undo and redo carry model, caption and slider between 50 and 74.
    void sliderDragStoresWholeNumbersAndIsOneStep() {
        model = 50;
        auto* control = place(new UndoableSlider("Width", modelBinding(), {-100, 300},
                                                 "Change Width", harness->bridge));
        QCOMPARE(control->valueText()->text(), QString("50"));

        QSlider* slider = control->slider();
        slider->setSliderDown(true);
        slider->setSliderPosition(stepAt(*control, 10.4));
        QCOMPARE(model, 10.0);  // live, rounded
        slider->setSliderPosition(stepAt(*control, 73.6));
        QCOMPARE(model, 74.0);
        QCOMPARE(control->valueText()->text(), QString("74"));
        QVERIFY(!harness->undo().canUndo());  // nothing until the drag ends
        slider->setSliderDown(false);
        testing::EditorHarness::settle();
        QCOMPARE(undoName(), std::string("Change Width"));

        harness->undoStep();
        QCOMPARE(model, 50.0);
        QCOMPARE(control->valueText()->text(), QString("50"));
        // Undo moves the handle as well, back to the step for 50.
        QCOMPARE(slider->value(), stepAt(*control, 50));
        QVERIFY(!harness->undo().canUndo());
        QCOMPARE(harness->undo().redoActionName(), std::string("Change Width"));
        harness->redoStep();
        QCOMPARE(model, 74.0);
        QCOMPARE(undoName(), std::string("Change Width"));
    }

    // The drag passes through 120 but ends at 20.3, which rounds to the starting 20, so no step is
    // filed although model changed in between.
    void dragEndingWhereItStartedRegistersNothing() {
        model = 20;
        auto* control = place(new UndoableSlider("Width", modelBinding(), {-100, 300},
                                                 "Change Width", harness->bridge));
        drag(*control, {120, 20.3});
        QCOMPARE(model, 20.0);
        // Pressed and released without moving.
        drag(*control, {});
        QVERIFY(!harness->undo().canUndo());
    }

    // The handle is grabbed at its centre and moved 60 pixels right. How far that goes depends on
    // style and size, so the test checks only that the value rose and equals the rounded position.
    void sliderDraggedWithTheMouse() {
        model = 0;
        auto* control = place(new UndoableSlider("Width", modelBinding(), {-100, 300},
                                                 "Change Width", harness->bridge));
        QSlider* slider = control->slider();
        const QPoint grab = handleCentre(slider);
        QTest::mousePress(slider, Qt::LeftButton, {}, grab);
        QTest::mouseMove(slider, grab + QPoint(60, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(60, 0));
        testing::EditorHarness::settle();

        QVERIFY(model > 0);
        // model holds position() rounded to a whole number.
        QCOMPARE(model, std::round(control->position()));
        QCOMPARE(undoName(), std::string("Change Width"));
        harness->undoStep();
        QCOMPARE(model, 0.0);
    }

    void keyStepIsAnEditOfItsOwn() {
        model = 0;
        auto* control = place(new UndoableSlider("Width", modelBinding(), {-100, 300},
                                                 "Change Width", harness->bridge));
        control->slider()->setFocus();
        // Once settled, the two presses leave one step: a single undo returns to 0 and empties the
        // stack.
        QTest::keyClick(control->slider(), Qt::Key_Right);
        QTest::keyClick(control->slider(), Qt::Key_Right);
        testing::EditorHarness::settle();
        QCOMPARE(model, 8.0);  // two steps of a hundredth of the range
        harness->undoStep();
        QCOMPARE(model, 0.0);
        QVERIFY(!harness->undo().canUndo());
    }

    // Held on the groove the slider pages again and again, and a middle click jumps the handle
    // and drags it: each press to its release is one step, and the slider takes the focus, so
    // the arrow keys move it next.
    void groovePressesAreOneStepEachAndTakeTheFocus() {
        model = 0;
        auto* field = place(new QLineEdit);
        auto* control = place(new UndoableSlider("Width", modelBinding(), {-100, 300},
                                                 "Change Width", harness->bridge));
        // Focus only takes hold in an active window, so the window is activated and waited on
        // before setFocus and hasFocus are used.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The line edit holds the focus first, so the slider having focus after each press shows
        // that the press took it.
        field->setFocus();
        QSlider* slider = control->slider();
        const int y = slider->height() / 2;
        struct Press {
            Qt::MouseButton button;
            QPoint at;
            QPoint to;
            int holdMs;
        };
        // At 0 the handle sits a quarter of the way along the range, so a left press near the
        // right end pages upward. The middle press lands near the middle of the range and then
        // drags 20 pixels on.
        for (const Press& press : {Press{Qt::LeftButton, {slider->width() - 2, y}, {}, 1200},
                                   Press{Qt::MiddleButton, {slider->width() / 2, y}, {20, 0}, 0}}) {
            QTest::mousePress(slider, press.button, {}, press.at);
            QTest::qWait(press.holdMs);
            QTest::mouseMove(slider, press.at + press.to);
            QTest::mouseRelease(slider, press.button, {}, press.at + press.to);
            testing::EditorHarness::settle();
            // The hold paged more than once (a page is a tenth of the range).
            QVERIFY2(model > (press.holdMs ? 80.0 : 0.0), qPrintable(QString::number(model)));
            QCOMPARE(undoName(), std::string("Change Width"));
            harness->undoStep();
            QCOMPARE(model, 0.0);
            QVERIFY(!harness->undo().canUndo());
            QVERIFY(slider->hasFocus());
            // Focus goes back to the line edit so the next press has to take it again.
            field->setFocus();
        }
    }

    // Stores 1.23456 as 1.23, to hundredths, and captions it as a whole percent, 123%.
    void scaleSliderStoresHundredthsAndShowsPercent() {
        model = 1;
        auto* control = place(new UndoableScaleSlider("Scale", modelBinding(), {0.25, 2.0},
                                                      "Scale Glyph", harness->bridge));
        QCOMPARE(control->valueText()->text(), QString("100%"));
        drag(*control, {1.23456});
        QCOMPARE(model, 1.23);
        QCOMPARE(control->valueText()->text(), QString("123%"));
        QCOMPARE(undoName(), std::string("Scale Glyph"));
        harness->undoStep();
        QCOMPARE(model, 1.0);
        QCOMPARE(control->valueText()->text(), QString("100%"));
    }

    void roundingTakesHalvesAwayFromZero() {
        // roundToWhole takes halves away from zero, 2.5 to 3 and -2.5 to -3, unlike
        // formatDecimalText, which takes halves to even.
        QCOMPARE(UndoableSlider::roundToWhole(2.5), 3.0);
        QCOMPARE(UndoableSlider::roundToWhole(-2.5), -3.0);
        QCOMPARE(UndoableSlider::roundToWhole(73.4), 73.0);
        // 0.125 is exact in binary, so it is a true half and goes up to 0.13.
        QCOMPARE(UndoableScaleSlider::roundToHundredths(0.125), 0.13);
        QCOMPARE(UndoableScaleSlider::roundToHundredths(1.23456), 1.23);
        QCOMPARE(UndoableScaleSlider::percentCaption(1.25), std::string("125%"));
    }

    // Undo writes back the exact 12.6 the edit started from, not the 13 the caption shows.
    void undoWritesTheExactValueWithoutRounding() {
        model = 12.6;  // set by another editor, not a whole number
        auto* control = place(new UndoableSlider("Width", modelBinding(), {-100, 300},
                                                 "Change Width", harness->bridge));
        QCOMPARE(control->valueText()->text(), QString("13"));
        drag(*control, {40});
        harness->undoStep();
        QCOMPARE(model, 12.6);
    }

    void characterFieldKeepsOneGraphemeCluster() {
        // Builds the one-character string A.
        character.emplace(1, 'A');
        auto* field = place(new ui::UndoableCharacterField(
            "Unicode", {[this] { return character; }, [this](auto v) { character = v; }},
            "Change Unicode", harness->bridge));
        QLineEdit* edit = field->lineEdit();
        QCOMPARE(edit->text(), QString("A"));
        edit->setFocus(Qt::MouseFocusReason);

        // Writes are live while the field has focus; no step is filed until the focus leaves,
        // further down.
        edit->selectAll();
        QTest::keyClicks(edit, "B");
        QCOMPARE(character, std::optional<std::string>("B"));
        // Typed after the B, the text BC stores B again and the field shows it.
        edit->end(false);
        QTest::keyClicks(edit, "C");
        QCOMPARE(character, std::optional<std::string>("B"));
        QCOMPARE(edit->text(), QString("B"));
        // Erased: no character.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(character, std::nullopt);
        QCOMPARE(edit->text(), QString());
        // Pasted, an e with a combining accent and an x: the accented e, accent kept as typed.
        edit->insert(QString::fromUtf8("e\u0301x"));
        QCOMPARE(character, std::optional<std::string>("e\u0301"));
        edit->selectAll();
        edit->insert(QString::fromUtf8("\u00e9x"));
        // The precomposed form is kept as typed as well, so the field does not turn one form into
        // the other.
        QCOMPARE(character, std::optional<std::string>("\u00e9"));
        QVERIFY(!harness->undo().canUndo());

        edit->clearFocus();
        testing::EditorHarness::settle();
        QCOMPARE(undoName(), std::string("Change Unicode"));
        // One undo takes back every edit of the focus period, returning to A, and redo brings back
        // the last value.
        harness->undoStep();
        QCOMPARE(character, std::optional<std::string>("A"));
        QCOMPARE(edit->text(), QString("A"));
        harness->redoStep();
        QCOMPARE(character, std::optional<std::string>("\u00e9"));
    }

    // Typed and then erased, the value is back to nullopt when the focus leaves, so the focus
    // period files nothing.
    void characterFieldFocusWithoutChangeRegistersNothing() {
        character.reset();
        auto* field = place(new ui::UndoableCharacterField(
            "Unicode", {[this] { return character; }, [this](auto v) { character = v; }},
            "Change Unicode", harness->bridge));
        QLineEdit* edit = field->lineEdit();
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(edit, "Q");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return);  // Return does not end the edit
        edit->clearFocus();
        testing::EditorHarness::settle();
        QCOMPARE(character, std::nullopt);
        QVERIFY(!harness->undo().canUndo());
    }

    // The live write of B stays in the model, but with the field gone no step is filed.
    void characterFieldDestroyedWhileFocusedRegistersNothing() {
        character.emplace(1, 'A');
        auto* field = place(new ui::UndoableCharacterField(
            "Unicode", {[this] { return character; }, [this](auto v) { character = v; }},
            "Change Unicode", harness->bridge));
        QLineEdit* edit = field->lineEdit();
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, "B");
        QVERIFY(edit->hasFocus());
        // The editor goes away mid-edit (say, its glyph was deleted from the keyboard).
        delete field;
        testing::EditorHarness::settle();
        QCOMPARE(character, std::optional<std::string>("B"));
        QVERIFY(!harness->undo().canUndo());
    }

    // A refused value returns to the start when the field is left; the reason stays under it
    // for a few seconds, or until the field is edited again.
    void refusalReasonOutlastsTheReturnForAWhile() {
        std::int64_t ascender = 800;
        auto* number = place(new ui::UndoableIntField(
            "Ascender", {[&] { return ascender; }, [&](std::int64_t v) { ascender = v; }},
            "Change Ascender", harness->bridge));
        // Any value below -200 is refused with this reason; nullopt accepts the value.
        number->setRefusal([](std::int64_t v) {
            return v < -200 ? std::optional<std::string>("must be above the descender")
                            : std::nullopt;
        });
        auto* other = place(new QLineEdit);
        QLabel* reason = number->refusalLine();
        // Typing -350 shows the reason at once; leaving returns both the value and the text to
        // 800, while the reason stays.
        const auto refuseAndLeave = [&] {
            number->lineEdit()->setFocus(Qt::TabFocusReason);
            number->lineEdit()->selectAll();
            QTest::keyClicks(number->lineEdit(), "-350");
            QVERIFY(reason->isVisibleTo(window.get()));
            other->setFocus(Qt::TabFocusReason);
            testing::EditorHarness::settle();
            QCOMPARE(ascender, std::int64_t(800));
            QCOMPARE(number->lineEdit()->text(), QString("800"));
            QVERIFY(reason->isVisibleTo(window.get()));
            QCOMPARE(reason->text(), QString("must be above the descender"));
        };
        refuseAndLeave();
        // Time is moved on through harness->mainQueue: half a second short of the linger the
        // reason still shows, and half a second past it the reason is gone.
        harness->mainQueue.advance(ui::UndoableIntField::refusalLingerSeconds - 0.5);
        QVERIFY(reason->isVisibleTo(window.get()));
        harness->mainQueue.advance(1);
        QVERIFY(!reason->isVisibleTo(window.get()));

        // Editing again hides the reason at once, and it stays hidden after a full linger span.
        refuseAndLeave();
        number->lineEdit()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(number->lineEdit(), "9");
        QVERIFY(!reason->isVisibleTo(window.get()));
        harness->mainQueue.advance(ui::UndoableIntField::refusalLingerSeconds);
        QVERIFY(!reason->isVisibleTo(window.get()));
    }
};

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(UndoableControlsTest)
#include "undoable_controls_test.moc"
