// The edit session every undoable control keeps: one named step per edit, from the value it began
// with; a load in the middle ends the edit without a step and the edit goes on from the loaded
// value; a session whose step has nowhere to go files none.
#include "Quillmark/ui/edit_session.hpp"

#include <QTest>
#include <optional>
#include <string>

#include "tests/support/editor_harness.hpp"

using namespace quillmark;

class EditSessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::EditorHarness> harness;
    // The value the sessions edit; a load leaves it alone, as it would a value no load replaces.
    double model = 0;

    ui::Binding<double> binding() {
        return {[this] { return model; }, [this](double v) { model = v; }};
    }

  private slots:
    void init() {
        harness = std::make_unique<testing::EditorHarness>();
        model = 0;
    }
    void cleanup() { harness.reset(); }

    void oneEditIsOneNamedStepBackToItsStart() {
        ui::EditSession<double> session(harness->bridge, binding(), "Change Width", nullptr);
        model = 10;
        session.begin();
        QVERIFY(session.isEditing());
        QCOMPARE(session.startValue(), 10.0);
        model = 20;
        model = 30;
        session.end();
        QVERIFY(!session.isEditing());
        QCOMPARE(harness->undo().undoActionName(), std::string("Change Width"));
        harness->undoStep();
        QCOMPARE(model, 10.0);
        QVERIFY(!harness->undo().canUndo());
        harness->redoStep();
        QCOMPARE(model, 30.0);

        // An end with no edit under way, and an edit that ends where it began, file nothing.
        harness->undo().removeAllActions();
        session.end();
        session.setEditing(true);
        session.setEditing(false);
        QVERIFY(!harness->undo().canUndo());
    }

    void aLoadRestartsTheEditUnderWayFromTheLoadedValue() {
        ui::EditSession<double> editing(harness->bridge, binding(), "Change Width", nullptr);
        ui::EditSession<double> idle(harness->bridge, binding(), "Change Width", nullptr);
        int editingLoads = 0;
        int idleLoads = 0;
        editing.setLoadHandler([&] {
            ++editingLoads;
            QVERIFY(editing.isEditing());
            QCOMPARE(editing.startValue(), model);
        });
        idle.setLoadHandler([&] { ++idleLoads; });
        model = 5;
        editing.begin();
        model = 7;
        harness->manager.newProject();
        QCOMPARE(editingLoads, 1);
        QCOMPARE(idleLoads, 1);  // the control hears every load, in an edit or not
        QVERIFY(!idle.isEditing());
        QCOMPARE(editing.startValue(), 7.0);
        QVERIFY(!harness->undo().canUndo());

        model = 9;
        editing.end();
        harness->undoStep();
        QCOMPARE(model, 7.0);  // the loaded value, never the 5 from before the load
        QVERIFY(!harness->undo().canUndo());
    }

    void aStepWithNowhereToGoFilesNothing() {
        std::optional<ui::EditSession<double>::Step> step;
        ui::EditSession<double> session(
            harness->bridge, [this] { return model; }, [&] { return step; }, nullptr);
        session.begin();
        model = 4;
        session.end();
        QVERIFY(!harness->undo().canUndo());

        // The step is read as the edit ends: its name and setter then.
        session.begin();
        step = ui::EditSession<double>::Step{"Change Kerning A/V", [this](double v) { model = v; }};
        model = 6;
        session.end();
        QCOMPARE(harness->undo().undoActionName(), std::string("Change Kerning A/V"));
        harness->undoStep();
        QCOMPARE(model, 4.0);
    }
};

QTEST_MAIN(EditSessionTest)
#include "edit_session_test.moc"
