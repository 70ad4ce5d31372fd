// The glyph tab's editor pane follows the selection: placeholder, single-glyph editor (kept
// while its glyph stays selected) or multi-glyph editor (new for every selected set).
#include "Quillmark/editing/glyph_tab_split_view.hpp"

#include <QLabel>
#include <QPointer>
#include <QSplitter>

#include "Quillmark/editing/glyph_editor_view.hpp"
#include "Quillmark/editing/glyph_grid_cells.hpp"
#include "Quillmark/editing/glyph_grid_view.hpp"
#include "Quillmark/editing/multi_glyph_editor_view.hpp"
#include "Quillmark/editing/multi_glyph_overlay_canvas.hpp"
#include "Quillmark/platform/recording_workspace.hpp"
#include "Quillmark/ui/view_environment.hpp"
#include "glyph_tab_harness.hpp"

using namespace quillmark;
using testing::boxGlyph;

// Each private slot is one test case that QTEST_MAIN runs in turn, and each builds its own Tab, so
// no glyphs, selection or widgets carry over from one case to the next.
class GlyphTabSplitViewTest : public QObject {
    Q_OBJECT

    struct Tab {
        // The members are built in the order they are declared, so the harness and editorsBuilt
        // exist before `view` is built from them; they are also destroyed in reverse order, so the
        // view goes before the harness it draws from.
        testing::GlyphTabHarness h;
        std::vector<core::Uuid> editorsBuilt;
        // The third argument builds the single-glyph editor: it records every id it is asked for,
        // so a test can count how often an editor was built, and it returns a plain QLabel named
        // "singleEditor" that shown() recognises.
        editing::GlyphSplitView view{h.bridge, h.drop,
                                     [this](ui::ProjectManagerBridge&, const core::Uuid& id) {
                                         editorsBuilt.push_back(id);
                                         auto* editor = new QLabel("editor");
                                         editor->setObjectName("singleEditor");
                                         return editor;
                                     }};

        // The glyphs are stored and settled before the view is shown, so its first layout already
        // holds them; the second settle runs the refreshes and deletions that showing queued.
        explicit Tab(std::vector<core::Glyph> glyphs) {
            h.setGlyphs(std::move(glyphs));
            view.resize(1000, 600);
            view.show();
            h.settle();
        }
        void select(const std::vector<std::string>& names) {
            h.manager.setSelectedGlyphIds(h.ids(names));
            h.settle();
        }
        // The pane is told apart by its objectName: "glyphEditorPlaceholder", "singleEditor" or
        // "multiGlyphEditor".
        QString shown() const { return view.detail()->objectName(); }
    };

  private slots:
    void paneFollowsTheNumberOfSelectedIds() {
        Tab tab({boxGlyph("a", "a"), boxGlyph("b", "b"), boxGlyph("c", "c")});
        QCOMPARE(tab.shown(), QString("glyphEditorPlaceholder"));
        // The prompt is looked for among every QLabel below the placeholder, so its nesting inside
        // the pane can change without breaking the check.
        const QList<QLabel*> texts = tab.view.detail()->findChildren<QLabel*>();
        QStringList words;
        for (QLabel* label : texts) {
            words << label->text();
        }
        QVERIFY(words.contains("Select a glyph to edit"));

        tab.select({"b"});
        QCOMPARE(tab.shown(), QString("singleEditor"));
        // Selecting one glyph built exactly one editor, for b's id.
        QCOMPARE(tab.editorsBuilt, std::vector<core::Uuid>{tab.h.id("b")});

        tab.select({"a", "c"});
        QCOMPARE(tab.shown(), QString("multiGlyphEditor"));

        // A selected id whose glyph is gone: the placeholder.
        const core::Uuid c = tab.h.id("c");
        // "c" is the last glyph of the three, so the pop_back below removes exactly the selected
        // glyph while its id stays selected.
        tab.h.manager.selectGlyph(c);
        tab.h.settle();
        tab.h.manager.editProject([](core::FontProject& p) { p.glyphs.pop_back(); });
        tab.h.settle();
        QCOMPARE(tab.shown(), QString("glyphEditorPlaceholder"));
    }

    void singleEditorIsKeptForItsGlyphAndRebuiltForAnother() {
        Tab tab({boxGlyph("a", "a"), boxGlyph("b", "b")});
        tab.select({"b"});
        // A QPointer turns null once its widget is deleted, which the isNull check further down
        // relies on to see the old editor destroyed.
        QPointer<QWidget> editor = tab.view.detail();

        // The space glyph goes to the front: the same glyph stays selected, the editor stays.
        tab.h.manager.addSpaceGlyph();
        // The settle lets the document change reach the view before the pane is compared.
        tab.h.settle();
        QCOMPARE(tab.view.detail(), editor.data());
        // Other changes of the document leave it alone too.
        tab.h.manager.editGlyph(tab.h.id("b"), [](core::Glyph& g) { g.setLeftSideBearing(80); });
        tab.h.settle();
        QCOMPARE(tab.view.detail(), editor.data());

        tab.select({"a"});
        QVERIFY(tab.view.detail() != editor.data());
        QVERIFY(editor.isNull());  // the old editor is gone
        // Two document changes did not rebuild b's editor, so the factory ran once for b and once
        // for a.
        QCOMPARE(tab.editorsBuilt, (std::vector<core::Uuid>{tab.h.id("b"), tab.h.id("a")}));
    }

    void multiEditorIsNewForEverySelectedSet() {
        Tab tab({boxGlyph("a", "a"), boxGlyph("b", "b"), boxGlyph("c", "c")});
        tab.select({"a", "b"});
        QPointer<QWidget> first = tab.view.detail();
        // Changing the metrics of the selected glyphs edits the document but keeps the selected
        // set, so the same multi-editor widget must stay.
        tab.h.manager.applyMetricsToSelectedGlyphs(70, std::nullopt, std::nullopt, std::nullopt);
        tab.h.settle();
        QCOMPARE(tab.view.detail(), first.data());

        tab.select({"a", "b", "c"});
        QVERIFY(tab.view.detail() != first.data());
        QCOMPARE(tab.shown(), QString("multiGlyphEditor"));
    }

    void twoIdsOfWhichOneIsStaleShowTheMultiEditorWithOneGlyph() {
        Tab tab({boxGlyph("a", "a"), boxGlyph("b", "b")});
        core::ProjectManager::GlyphIdSet selection = tab.h.ids({"a"});
        // A freshly generated id matches no glyph, so the selection holds two ids but only one
        // live glyph.
        selection.insert(core::Uuid::generate());
        tab.h.manager.setSelectedGlyphIds(selection);
        tab.h.settle();
        QCOMPARE(tab.shown(), QString("multiGlyphEditor"));
        // The cast relies on shown() having just confirmed that the pane is the multi-glyph
        // editor.
        auto* editor = static_cast<editing::MultiGlyphEditorView*>(tab.view.detail());
        // The multi editor finishes loading only after a turn of the event loop, so QTRY_VERIFY
        // keeps processing events until it reports loaded.
        QTRY_VERIFY(editor->isFullyLoaded());
        tab.h.settle();
        QCOMPARE(tab.h.names(editor->canvas()->glyphs()), std::vector<std::string>{"a"});
    }

    void windowEnvironmentBuildsTheSingleGlyphEditor() {
        testing::GlyphTabHarness h;
        h.setGlyphs({boxGlyph("a", "a"), boxGlyph("b", "b")});
        platform::RecordingWorkspace workspace;
        const ui::ViewEnvironment environment{h.bridge, workspace, h.drop, {}};
        // Built from a ViewEnvironment rather than a factory, the view must make the real
        // GlyphEditorView; dynamic_cast yields null for any other widget, which the QVERIFY
        // catches.
        editing::GlyphSplitView view(environment);
        view.resize(1000, 600);
        view.show();
        h.manager.selectGlyph(h.id("b"));
        h.settle();
        auto* editor = dynamic_cast<editing::GlyphEditorView*>(view.detail());
        QVERIFY(editor);
        QCOMPARE(editor->glyphId(), h.id("b"));
        QTRY_VERIFY(editor->isFullyLoaded());
    }

    void filterKeepsListOrderAndDuplicates() {
        const core::Glyph a = boxGlyph("a");
        const core::Glyph b = boxGlyph("b");
        const core::Glyph c = boxGlyph("c");
        core::Glyph twin = boxGlyph("twin");
        twin.id = a.id;
        const std::vector<core::Glyph> list{c, a, b, twin};
        // The filter walks the list, not the id set: from c, a, b, twin it keeps a, b and twin, in
        // that order. twin passes because it shares a's id, and the generated id adds nothing.
        const auto selected = editing::GlyphSplitView::filterSelectedGlyphs(
            list, {b.id, a.id, core::Uuid::generate()});
        std::vector<std::string> names;
        for (const core::Glyph& g : selected) {
            names.push_back(g.name);
        }
        QCOMPARE(names, (std::vector<std::string>{"a", "b", "twin"}));
    }

    void gridSitsInTheSidebarColumn() {
        Tab tab({boxGlyph("a", "a")});
        // The grid is the splitter's first widget and keeps at least sidebarMinWidth.
        QCOMPARE(tab.view.splitter()->widget(0), static_cast<QWidget*>(tab.view.grid()));
        QCOMPARE(tab.view.grid()->minimumWidth(), editing::GlyphSplitView::sidebarMinWidth);
        QVERIFY(tab.view.grid()->width() >= editing::GlyphSplitView::sidebarMinWidth);
        // Clicking a card in the grid shows its editor.
        editing::GlyphGridView* grid = tab.view.grid();
        // The click lands on the centre of card 0 in the cards widget's own coordinates; toPoint
        // rounds the centre of the floating-point rect.
        QTest::mouseClick(grid->cards(), Qt::LeftButton, {},
                          grid->cards()->cardRect(0).center().toPoint());
        tab.h.settle();
        QCOMPARE(tab.shown(), QString("singleEditor"));
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(GlyphTabSplitViewTest)
#include "glyph_tab_split_view_test.moc"
