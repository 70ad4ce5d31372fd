// Every kind of undoable control in the middle of an edit when a load (Open, Open Recent, Open
// Sample, New) replaces the document: the load ends the edit without an undo step, Undo then
// leaves the loaded document as it is, and an edit that goes on after the load is one step back
// to the loaded value, never to the previous document's.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <optional>

#include "Quillmark/shell/project_sidebar.hpp"
#include "Quillmark/ui/undoable_slider.hpp"
#include "app_harness.hpp"

using namespace quillmark;

namespace {

enum class Control { text, character, integer, decimal, slider, scaleSlider, kerningSlider };
enum class Load { open, openRecent, openSample, newProject };

// The sample's glyph and pair the glyph and kerning controls edit.
const char* const glyphName = "A";
const char* const pairLeft = "A";
const char* const pairRight = "V";

}  // namespace

Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(Load)

class UndoAfterLoadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::AppHarness> harness;
    QTemporaryDir dir;
    std::string projectPath;  // a copy of the sample, opened first and then opened again

    core::ProjectManager& manager() { return harness->manager; }
    const core::FontProject& project() { return manager().currentProject(); }

    const core::Glyph* glyph() {
        for (const core::Glyph& glyph : project().glyphs) {
            if (glyph.name == glyphName) {
                return &glyph;
            }
        }
        return nullptr;
    }
    const core::KerningPair* pair() {
        for (const core::KerningPair& pair : project().kerningPairs) {
            if (pair.leftGlyph == pairLeft && pair.rightGlyph == pairRight) {
                return &pair;
            }
        }
        return nullptr;
    }

    // The shown control of this accessible (or object) name and type, if there is one.
    template <typename Widget>
    Widget* shown(const QString& name) {
        for (Widget* widget : harness->window().findChildren<Widget*>()) {
            if ((widget->accessibleName() == name || widget->objectName() == name) &&
                widget->isVisibleTo(&harness->window())) {
                return widget;
            }
        }
        return nullptr;
    }

    QString controlName(Control control) {
        switch (control) {
            case Control::text:
                return "Font Name";
            case Control::character:
                return "Unicode";
            case Control::integer:
                return "Units Per Em";
            case Control::decimal:
                return "Ascender";
            case Control::slider:
                return "Advance Width";
            case Control::scaleSlider:
                return "Scale";
            case Control::kerningSlider:
                return "kerningSlider";
        }
        return {};
    }
    bool isSlider(Control control) {
        return control == Control::slider || control == Control::scaleSlider ||
               control == Control::kerningSlider;
    }

    QWidget* widgetOf(Control control) {
        const QString name = controlName(control);
        if (isSlider(control)) {
            return shown<QSlider>(name);
        }
        return shown<QLineEdit>(name);
    }

    // The document value the control edits, as text.
    std::string modelValue(Control control) {
        const core::Glyph* g = glyph();
        const core::KerningPair* p = pair();
        switch (control) {
            case Control::text:
                return project().name;
            case Control::character:
                return g ? g->unicode.value_or("(none)") : "(no glyph)";
            case Control::integer:
                return std::to_string(project().unitsPerEm);
            case Control::decimal:
                return QString::number(project().ascender).toStdString();
            case Control::slider:
                return g ? QString::number(g->advanceWidth()).toStdString() : "(no glyph)";
            case Control::scaleSlider:
                return g ? QString::number(g->scale()).toStdString() : "(no glyph)";
            case Control::kerningSlider:
                return p ? QString::number(p->value).toStdString() : "(no pair)";
        }
        return {};
    }

    // The document before the load: the copy as opened, with every value a control edits set
    // elsewhere, the glyph selected (or the kerning tab on the pair); no undo step.
    void prepareDocumentBeforeLoad(Control control) {
        // The field the window focused first ends its edit, unchanged, before any of it.
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        manager().loadProject(projectPath);
        manager().editProject([](core::FontProject& p) {
            p.name = "Before the Load";
            p.unitsPerEm = 2000;
            p.ascender = 900;
            for (core::Glyph& g : p.glyphs) {
                if (g.name == glyphName) {
                    g.unicode = "Q";
                    g.setAdvanceWidth(700);
                    g.setScale(1.5);
                }
            }
            for (core::KerningPair& k : p.kerningPairs) {
                if (k.leftGlyph == pairLeft && k.rightGlyph == pairRight) {
                    k.value = -40;
                }
            }
        });
        if (control == Control::kerningSlider) {
            manager().setSelectedTab(1);
            manager().setSelectedKerningPairId(pair()->id);
        } else {
            manager().selectGlyph(glyph()->id);
        }
        testing::AppHarness::settle();
        QVERIFY(!manager().undoManager().canUndo());
    }

    // Begins an edit as a user does: focus in a field, or the press on a slider held.
    void beginEdit(QWidget* widget, Control control) {
        QVERIFY2(widget, qPrintable(controlName(control)));
        if (auto* slider = qobject_cast<QSlider*>(widget)) {
            slider->setSliderDown(true);
        } else {
            widget->setFocus(Qt::MouseFocusReason);
            QVERIFY(widget->hasFocus());
        }
        testing::AppHarness::settle();
    }

    // Changes the value within the edit under way: types into the field, moves the held slider.
    void changeValue(QWidget* widget) {
        if (auto* slider = qobject_cast<QSlider*>(widget)) {
            slider->setSliderPosition(slider->minimum() +
                                      (slider->maximum() - slider->minimum()) / 4);
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            line->selectAll();
            QTest::keyClicks(line, "1234");
        }
        testing::AppHarness::settle();
    }

    // Ends the edit: the slider is released, and another field is clicked (it takes the focus).
    void endEdit(QWidget* widget) {
        if (auto* slider = qobject_cast<QSlider*>(widget); slider && slider->isSliderDown()) {
            slider->setSliderDown(false);
        }
        QLineEdit* other = shown<QLineEdit>("Designer");
        other->setFocus(Qt::MouseFocusReason);
        testing::AppHarness::settle();
    }

    void load(Load kind) {
        // The menu's loads ask first about modified work; "Don't Save" lets them go on, with the
        // edit still under way (the scripted question takes no focus).
        if (manager().isModified() && kind != Load::openSample) {
            harness->dialogs.queueAlertAnswer(1);
        }
        switch (kind) {
            case Load::open:
                harness->dialogs.queueOpenAnswer(std::vector<std::string>{projectPath});
                harness->app.command("Open Project...")->trigger();
                break;
            case Load::openRecent: {
                QAction* entry = nullptr;
                for (QAction* action : harness->app.openRecentMenu()->actions()) {
                    if (action->text() == "Opened") {
                        entry = action;
                    }
                }
                QVERIFY(entry);
                entry->trigger();
                break;
            }
            case Load::openSample:
                // What the empty state's button does; the sample has the copy's glyph ids.
                manager().openSampleProject();
                break;
            case Load::newProject:
                harness->app.command("New Project")->trigger();
                break;
        }
        QCOMPARE(project().name,
                 std::string(kind == Load::newProject ? "My Font" : "Quillmark Sample"));
        QVERIFY(!manager().undoManager().canUndo());
        testing::AppHarness::settle();
    }

    // The row's control, the row's load, and the widget the edit began in.
    struct Edit {
        Control control;
        Load kind;
        QPointer<QWidget> widget;
    };

    // The document before the load, an edit of the row's control begun on it, then the load.
    void loadDuringAnEdit(Edit& edit) {
        QFETCH(Control, control);
        QFETCH(Load, kind);
        edit = {control, kind, nullptr};
        prepareDocumentBeforeLoad(control);
        edit.widget = widgetOf(control);
        if (!QTest::currentTestFailed()) {
            beginEdit(edit.widget, control);
        }
        if (!QTest::currentTestFailed()) {
            load(kind);
        }
    }

    void undo() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        testing::AppHarness::settle();
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        projectPath = dir.filePath("Opened.fontproj").toStdString();
        std::filesystem::copy_file(std::string(QUILLMARK_SOURCE_RESOURCES) + "/Sample.fontproj",
                                   projectPath);
    }
    void init() {
        harness = std::make_unique<testing::AppHarness>();
        harness->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness->window()));
    }
    void cleanup() { harness.reset(); }

    void loadEndsTheEditWithoutAStep_data() {
        QTest::addColumn<Control>("control");
        QTest::addColumn<Load>("kind");
        const std::pair<const char*, Control> controls[] = {
            {"text", Control::text},
            {"character", Control::character},
            {"integer", Control::integer},
            {"decimal", Control::decimal},
            {"slider", Control::slider},
            {"scale slider", Control::scaleSlider},
            {"kerning slider", Control::kerningSlider},
        };
        const std::pair<const char*, Load> loads[] = {
            {"open", Load::open},
            {"open recent", Load::openRecent},
            {"open sample", Load::openSample},
            {"new", Load::newProject},
        };
        for (const auto& [controlName, control] : controls) {
            for (const auto& [loadName, kind] : loads) {
                QTest::addRow("%s, %s", controlName, loadName) << control << kind;
            }
        }
    }
    void loadEndsTheEditWithoutAStep() {
        Edit edit;
        loadDuringAnEdit(edit);
        if (QTest::currentTestFailed()) {
            return;
        }
        const auto [control, kind, widget] = edit;
        const std::string loaded = modelValue(control);
        // A field that keeps the focus shows the loaded value.
        if (auto* line = qobject_cast<QLineEdit*>(widget.data())) {
            QVERIFY(line->hasFocus());
            QCOMPARE(line->text().toStdString(), loaded == "(none)" ? std::string() : loaded);
        }
        endEdit(widget);
        QVERIFY(!manager().undoManager().canUndo());
        QCOMPARE(modelValue(control), loaded);
        undo();
        QCOMPARE(modelValue(control), loaded);
        QCOMPARE(project().name,
                 std::string(kind == Load::newProject ? "My Font" : "Quillmark Sample"));
    }

    void editGoingOnAfterTheLoadUndoesToTheLoadedValue_data() {
        loadEndsTheEditWithoutAStep_data();
    }
    void editGoingOnAfterTheLoadUndoesToTheLoadedValue() {
        Edit edit;
        loadDuringAnEdit(edit);
        if (QTest::currentTestFailed()) {
            return;
        }
        const auto [control, kind, widget] = edit;
        if (!widget || !widget->isVisibleTo(&harness->window())) {
            // The glyph or pair is gone from the new document, and its editor with it.
            QCOMPARE(kind, Load::newProject);
            return;
        }
        const std::string loaded = modelValue(control);
        changeValue(widget);
        endEdit(widget);
        QVERIFY(manager().undoManager().canUndo());
        QVERIFY(modelValue(control) != loaded);
        undo();
        QCOMPARE(modelValue(control), loaded);
        QVERIFY(!manager().undoManager().canUndo());
    }
};

QTEST_MAIN(UndoAfterLoadTest)
#include "undo_after_load_test.moc"
