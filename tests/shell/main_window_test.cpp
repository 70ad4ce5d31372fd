// The window and its menus as a user meets them: disabled states, title, detail area, toolbar,
// sidebar, warnings box and its fixes, Open Recent, help and the licence notices.
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <set>

#include "Quillmark/editing/glyph_canvas.hpp"
#include "Quillmark/editing/glyph_grid_view.hpp"
#include "Quillmark/editing/glyph_tab_split_view.hpp"
#include "Quillmark/preview/plain_text_editor.hpp"
#include "Quillmark/preview/preview_panel.hpp"
#include "Quillmark/shell/empty_state_view.hpp"
#include "Quillmark/shell/export_warnings_view.hpp"
#include "Quillmark/shell/licenses_view.hpp"
#include "Quillmark/shell/project_sidebar.hpp"
#include "Quillmark/shell/resizable_split_view.hpp"
#include "Quillmark/shell/title_view.hpp"
#include "app_harness.hpp"
#include "tests/support/guide_label_checks.hpp"

using namespace quillmark;

// Checks the main window and its menus through a fresh application harness that is created before
// each test and destroyed after it. Small helpers read state the way a user sees it: a command's
// enabled state by its menu title, the class name of the view in the detail area or in the split's
// top pane, the visible warning titles and fix buttons, and the Open Recent entries.
// dragGlyphDivider sends real mouse events to the splitter handle. tabWidthsAt resizes the window
// and measures the glyph tab's parts, so the layout rules can be checked across many window sizes.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::AppHarness> harness;

    shell::MainWindow& window() { return harness->window(); }
    core::ProjectManager& manager() { return harness->manager; }
    // Commands are looked up by their menu text, so the titles the tests pass must match the menus
    // exactly.
    bool enabled(const char* title) { return harness->app.command(title)->isEnabled(); }
    void trigger(const char* title) {
        // Settling after the trigger lets queued updates reach the widgets before the caller
        // inspects them.
        harness->app.command(title)->trigger();
        testing::AppHarness::settle();
    }
    QString detailName() { return window().detailContent()->objectName(); }
    // The tab view inside the split, or the detail content itself without the preview.
    QString tabName() {
        // With the preview shown, the detail content is a ResizableSplitView and the tab is the
        // top pane's direct child; otherwise the detail content is the tab itself and its class
        // name is given directly.
        if (auto* split = qobject_cast<QWidget*>(window().detailContent());
            split && dynamic_cast<shell::ResizableSplitView*>(split)) {
            return static_cast<shell::ResizableSplitView*>(split)
                ->topPane()
                ->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                ->metaObject()
                ->className();
        }
        return window().detailContent()->metaObject()->className();
    }
    QStringList warningTitles() {
        QStringList titles;
        for (QLabel* title :
             window().sidebar()->warningsView()->findChildren<QLabel*>("exportWarningTitle")) {
            // Rows that are hidden may remain as children, so only titles visible within the
            // sidebar are listed.
            if (title->isVisibleTo(window().sidebar())) {
                titles << title->text();
            }
        }
        return titles;
    }
    // Matches on exact button text and on visibility within the sidebar and gives nullptr
    // otherwise, so a caller that clicks the result needs that fix to be shown.
    QPushButton* fixButton(const QString& text) {
        for (QPushButton* button :
             window().sidebar()->warningsView()->findChildren<QPushButton*>("exportWarningFix")) {
            if (button->text() == text && button->isVisibleTo(window().sidebar())) {
                return button;
            }
        }
        return nullptr;
    }
    editing::GlyphSplitView* glyphTab() { return window().findChild<editing::GlyphSplitView*>(); }

    // Drags the divider between the grid and the editor by dx, as the mouse does.
    void dragGlyphDivider(int dx) {
        // Handle 1 is the divider between the splitter's first and second widgets; the events go
        // straight to it, starting at its centre.
        QSplitterHandle* handle = glyphTab()->splitter()->handle(1);
        const QPoint at = handle->rect().center();
        const QPoint global = handle->mapToGlobal(at);
        auto send = [&](QEvent::Type type, QPoint offset, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at + offset, global + offset, Qt::LeftButton, buttons, {});
            QCoreApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
        // The move goes half the distance, then the full distance, before the release, so the
        // splitter sees an intermediate position as in a real drag.
        send(QEvent::MouseMove, {dx / 2, 0}, Qt::LeftButton);
        send(QEvent::MouseMove, {dx, 0}, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, {dx, 0}, Qt::NoButton);
        testing::AppHarness::settle();
    }

    // The widths the glyph tab gives its parts, with the sample's first drawn glyph selected.
    struct TabWidths {
        int grid;
        int metrics;
        int canvas;
        int sidebar;
    };
    TabWidths tabWidthsAt(QSize size) {
        window().resize(size);
        testing::AppHarness::settle();
        auto* canvas = window().findChild<editing::GlyphCanvas*>();
        auto* metrics = window().findChild<QWidget*>("metricsPanel");
        // All -1 marks a size at which the canvas or the metrics panel is absent, and the failure
        // messages then show these impossible widths.
        if (canvas == nullptr || metrics == nullptr) {
            return {-1, -1, -1, -1};
        }
        return {glyphTab()->grid()->width(), metrics->width(), canvas->width(),
                window().sidebar()->width()};
    }
    void selectSampleGlyph() {
        manager().openSampleProject();
        testing::AppHarness::settle();
        // The third glyph is selected so the glyph tab has a canvas to measure; the wait covers
        // the canvas being created after the selection.
        manager().selectGlyph(manager().currentProject().glyphs.at(2).id);
        testing::AppHarness::settle();
        QTRY_VERIFY(window().findChild<editing::GlyphCanvas*>() != nullptr);
    }

    // How far the tab picker's centre lies from the window's centre.
    int pickerOffCentre() {
        const QWidget* picker = window().tabPicker();
        const QPoint centre = picker->mapTo(&window(), picker->rect().center());
        // Positive means the picker sits right of the window's centre and negative means left;
        // callers allow one pixel either way for rounding.
        return centre.x() - window().width() / 2;
    }

    QStringList recentTitles() {
        QStringList titles;
        for (QAction* action : harness->app.openRecentMenu()->actions()) {
            // Separators become "-" and disabled entries gain " (dimmed)", so one list comparison
            // checks order, dividers and enabled states together.
            titles << (action->isSeparator()
                           ? "-"
                           : action->text() + (action->isEnabled() ? "" : " (dimmed)"));
        }
        return titles;
    }

  private slots:
    // Each test builds its own harness, so windows, settings and recent lists from one test do not
    // reach the next.
    void init() { harness = std::make_unique<testing::AppHarness>(); }
    void cleanup() { harness.reset(); }

    void windowStartsWithTheEmptyStateAndItsLimits() {
        QCOMPARE(window().minimumSize(), QSize(900, 600));
        QCOMPARE(window().sidebar()->width(), shell::MainWindow::sidebarWidth);
        // Equal minimum and maximum widths fix the sidebar at exactly sidebarWidth.
        QCOMPARE(window().sidebar()->minimumWidth(), window().sidebar()->maximumWidth());
        QVERIFY(window().showPreview());
        QCOMPARE(detailName(), QString("emptyState"));
        QCOMPARE(window().sidebar()->glyphCountLabel()->text(), QString("0 glyphs"));
        QVERIFY(!window().sidebar()->exportButton()->isEnabled());
        QVERIFY(!window().sidebar()->warningsContainer()->isVisibleTo(&window()));
        QVERIFY(!window().tabPicker()->isVisibleTo(&window()));
        // With no glyphs the tab picker is hidden and the preview toggle disabled, even though the
        // preview setting itself starts on.
        QVERIFY(!window().previewToggle()->isEnabled());
        QCOMPARE(window().previewToggle()->toolTip(), QString("Toggle font preview panel"));
    }

    void menusHoldTheirCommandsInOrderWithTheirDividers() {
        QStringList layout;
        for (QAction* menu : window().menuBar()->actions()) {
            QStringList items;
            for (QAction* item : menu->menu()->actions()) {
                items << (item->isSeparator() ? "-" : item->text());
            }
            layout << menu->text() + ": " + items.join(" | ");
        }
        // Each menu is flattened to its title, mnemonic ampersand included, followed by its items
        // joined with " | ", with separators shown as "-".
        QCOMPARE(layout,
                 (QStringList{"&File: New Project | Import SVG... | - | Save | Save As... | "
                              "Open Project... | Open Recent | - | Export Font... | - | Quit",
                              "&Edit: Undo | Redo | - | Select All Glyphs | Clear Selection | - | "
                              "Delete Selected",
                              "&View: Show Glyph Grid",
                              "&Help: Quillmark Help | - | Third-Party Licenses..."}));
        // These two commands have no shortcut at all.
        QVERIFY(harness->app.command("Select All Glyphs")->shortcuts().isEmpty());
        QVERIFY(harness->app.command("Third-Party Licenses...")->shortcuts().isEmpty());
    }

    void menuStatesFollowTheDocument() {
        for (const char* title :
             {"New Project", "Import SVG...", "Save", "Save As...", "Open Project...",
              "Open Recent", "Quillmark Help", "Third-Party Licenses..."}) {
            // Commands that need no document are enabled from the start; those that need glyphs, a
            // selection or history are not.
            QVERIFY2(enabled(title), title);
        }
        for (const char* title : {"Export Font...", "Select All Glyphs", "Clear Selection",
                                  "Delete Selected", "Undo", "Redo"}) {
            QVERIFY2(!enabled(title), title);
        }

        harness->importFixtures({"A.svg", "B.svg"});
        QVERIFY(enabled("Export Font..."));
        QVERIFY(enabled("Select All Glyphs"));
        // The import selected its last glyph.
        QVERIFY(enabled("Clear Selection"));
        trigger("Clear Selection");
        QVERIFY(!enabled("Clear Selection"));
        QVERIFY(!enabled("Delete Selected"));
        trigger("Select All Glyphs");
        // Select All picks both imported glyphs, and that enables Delete Selected.
        QCOMPARE(manager().selectedGlyphIds().size(), std::size_t(2));
        QVERIFY(enabled("Delete Selected"));

        trigger("Delete Selected");
        QVERIFY(manager().currentProject().glyphs.empty());
        QVERIFY(!enabled("Export Font..."));
        // After the delete the Undo item's text is still plain "Undo".
        QCOMPARE(harness->app.command("Undo")->text(), QString("Undo"));
        QVERIFY(enabled("Undo"));
        trigger("Undo");
        QCOMPARE(manager().currentProject().glyphs.size(), std::size_t(2));
        // New Project asks nothing, keeps the selection and empties the history.
        trigger("New Project");
        QVERIFY(manager().currentProject().glyphs.empty());
        QVERIFY(enabled("Clear Selection"));
        QVERIFY(!enabled("Undo"));
    }

    void standardShortcutsAreUsed() {
        QCOMPARE(harness->app.command("New Project")->shortcuts(),
                 QKeySequence::keyBindings(QKeySequence::New));
        QCOMPARE(harness->app.command("Undo")->shortcuts(),
                 QKeySequence::keyBindings(QKeySequence::Undo));
        QCOMPARE(harness->app.command("Redo")->shortcuts(),
                 QKeySequence::keyBindings(QKeySequence::Redo));
        // Where the desktop has no key for a standard command, the usual one stands in.
        const auto saveAs = QKeySequence::keyBindings(QKeySequence::SaveAs);
        QCOMPARE(harness->app.command("Save As...")->shortcuts(),
                 saveAs.isEmpty() ? QList<QKeySequence>{QKeySequence("Ctrl+Shift+S")} : saveAs);
        QVERIFY(!harness->app.command("Quit")->shortcuts().isEmpty());
        QCOMPARE(harness->app.command("Import SVG...")->shortcut(), QKeySequence("Ctrl+I"));
        QCOMPARE(harness->app.command("Export Font...")->shortcut(), QKeySequence("Ctrl+E"));
        QCOMPARE(harness->app.command("Delete Selected")->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(harness->app.command("Clear Selection")->shortcut(), QKeySequence("Ctrl+Esc"));
        QCOMPARE(harness->app.command("Show Glyph Grid")->shortcut(), QKeySequence("F9"));
    }

    void undoWithNothingToUndoAnnouncesNothing() {
        int announcements = 0;
        manager().addObserver([&](const core::ProjectManager::Change&) { ++announcements; });
        // performUndoOrRedo is called with both flag values while the history is empty, and the
        // observer's count of zero shows that neither call announces a change.
        harness->app.performUndoOrRedo(false);
        harness->app.performUndoOrRedo(true);
        QCOMPARE(announcements, 0);
    }

    void titleFollowsTheFileLocation() {
        QCOMPARE(window().titleView()->titleLabel()->text(),
                 QString("Quillmark - SVG Letter Loom"));
        QTemporaryDir dir;
        const std::string path = dir.filePath("Serif.fontproj").toStdString();
        // The save panel's answer is queued before Save As runs, so the panel finds it when the
        // command asks.
        harness->dialogs.queueSaveAnswer(platform::SavePanelResult{path, -1});
        trigger("Save As...");
        testing::AppHarness::settle();
        // Once the project has a file location, the title takes the file's name without its
        // .fontproj extension.
        QCOMPARE(window().titleView()->titleLabel()->text(), QString("Quillmark - Serif"));
        QVERIFY(window().titleView()->isBadgeShown());
        QVERIFY(window().titleView()->savedBadge()->isVisible());
        // Editing the name does not change the title.
        manager().editProject([](core::FontProject& p) { p.name = "Other"; });
        testing::AppHarness::settle();
        QCOMPARE(window().titleView()->titleLabel()->text(), QString("Quillmark - Serif"));
        // The badge leaves about two seconds after the save.
        QTRY_VERIFY_WITH_TIMEOUT(!window().titleView()->savedBadge()->isVisible(), 4000);
        QVERIFY(!window().titleView()->isBadgeShown());

        // The saved file is now the only recent project, followed by a divider and the clear
        // command.
        QCOMPARE(recentTitles(), (QStringList{"Serif", "-", "Clear Recent Projects"}));
        // The sample ships in the source tree's resources, which the harness gives.
        QVERIFY2(harness->resources.find("Sample.fontproj"),
                 "Sample.fontproj is not among the resources " QUILLMARK_SOURCE_RESOURCES);
        // After the sample opens, the title shows the default text again even though glyphs are
        // present.
        window().findChild<shell::EmptyStateView*>()->sampleButton()->click();
        testing::AppHarness::settle();
        QCOMPARE(window().titleView()->titleLabel()->text(),
                 QString("Quillmark - SVG Letter Loom"));
        QVERIFY(!manager().currentProject().glyphs.empty());
    }

    void detailAreaFollowsGlyphsTabAndPreview() {
        // Choosing tab 1 with no glyphs still shows the empty state, so the glyphs decide whether
        // any tab appears.
        manager().setSelectedTab(1);
        testing::AppHarness::settle();
        QCOMPARE(detailName(), QString("emptyState"));

        harness->importFixtures({"A.svg"});
        QVERIFY(window().tabPicker()->isVisibleTo(&window()));
        QVERIFY(window().previewToggle()->isEnabled());
        auto* split = dynamic_cast<shell::ResizableSplitView*>(window().detailContent());
        QVERIFY(split);
        QCOMPARE(tabName(),
                 QString("quillmark::editing::GlyphSplitView"));  // the import shows the glyph tab
        QVERIFY(split->bottomPane()->findChild<preview::PreviewPanel*>());
        QCOMPARE(window().tabSegments()->checkedId(), 0);

        // Clicking the second segment updates the manager's selected tab, which keeps the segments
        // and the manager in step.
        window().tabSegments()->button(1)->click();
        testing::AppHarness::settle();
        QCOMPARE(manager().selectedTab(), 1);
        QCOMPARE(tabName(), QString("quillmark::kerning::KerningEditorView"));
        // The out-of-range index 7 still shows the kerning view and leaves no segment checked, as
        // QButtonGroup reports with checkedId -1.
        manager().setSelectedTab(7);
        testing::AppHarness::settle();
        QCOMPARE(tabName(), QString("quillmark::kerning::KerningEditorView"));
        QCOMPARE(window().tabSegments()->checkedId(), -1);
        manager().setSelectedTab(0);
        testing::AppHarness::settle();

        // With the preview off there is no split, and the detail content is the tab itself.
        window().previewToggle()->click();
        testing::AppHarness::settle();
        QVERIFY(!window().showPreview());
        QCOMPARE(tabName(), QString("quillmark::editing::GlyphSplitView"));
        window().previewToggle()->click();
        testing::AppHarness::settle();
        split = dynamic_cast<shell::ResizableSplitView*>(window().detailContent());
        QVERIFY(split);
        QTRY_VERIFY(!split->needsInitialLayout());
        // Switched back on, the split starts anew with its divider at 65% of the splitter's
        // height, for example 390 for a 600-pixel splitter; the wait lets the first layout finish.
        QCOMPARE(split->dividerPosition(), int(0.65 * split->splitter()->height()));

        manager().selectAllGlyphs();
        manager().deleteSelectedGlyphs();
        testing::AppHarness::settle();
        QCOMPARE(detailName(), QString("emptyState"));
        QVERIFY(!window().tabPicker()->isVisibleTo(&window()));
    }

    void previewPanelKeepsItsTextAcrossTabsAndStartsFreshWhenShownAgain() {
        harness->importFixtures({"A.svg"});
        auto* split = dynamic_cast<shell::ResizableSplitView*>(window().detailContent());
        QVERIFY(split);
        auto* panel = split->bottomPane()->findChild<preview::PreviewPanel*>();
        QVERIFY(panel);
        // The panel's starting text is noted so the freshly built panel can be compared with it
        // later.
        const std::string firstPresetText = panel->previewText();
        panel->textEditor()->setFocus();
        QTest::keyClicks(panel->textEditor(), "AVA");
        testing::AppHarness::settle();
        const std::string typed = panel->previewText();
        QVERIFY(typed != firstPresetText);
        QTRY_VERIFY(!split->needsInitialLayout());
        // The divider is moved to leave 200 pixels for the preview, so its kept position can be
        // compared after a tab switch.
        split->splitter()->setSizes({split->splitter()->height() - 200, 200});
        const int dragged = split->dividerPosition();

        window().tabSegments()->button(1)->click();
        testing::AppHarness::settle();
        QCOMPARE(tabName(), QString("quillmark::kerning::KerningEditorView"));
        // Switching tabs keeps the same split and the same panel, so the typed text and the
        // divider position survive.
        QCOMPARE(window().detailContent(), static_cast<QWidget*>(split));
        QCOMPARE(split->bottomPane()->findChild<preview::PreviewPanel*>(), panel);
        QCOMPARE(panel->previewText(), typed);
        QCOMPARE(split->dividerPosition(), dragged);

        window().previewToggle()->click();
        testing::AppHarness::settle();
        window().previewToggle()->click();
        testing::AppHarness::settle();
        // Turning the preview off and on again builds a new split whose panel starts from the
        // preset text, not from the typed text.
        split = dynamic_cast<shell::ResizableSplitView*>(window().detailContent());
        QVERIFY(split);
        QCOMPARE(split->bottomPane()->findChild<preview::PreviewPanel*>()->previewText(),
                 firstPresetText);
    }

    void tabPickerStaysCentredOnTheWindow() {
        harness->importFixtures({"A.svg"});
        QVERIFY(window().tabPicker()->isVisible());
        QCOMPARE(window().tabPicker()->width(), 200);
        QVERIFY(qAbs(pickerOffCentre()) <= 1);
        const int pickerX = window().tabPicker()->mapTo(&window(), QPoint()).x();

        QTemporaryDir dir;
        const std::string path =
            dir.filePath("A Rather Longer Project Name.fontproj").toStdString();
        harness->dialogs.queueSaveAnswer(platform::SavePanelResult{path, -1});
        trigger("Save As...");
        QCOMPARE(window().titleView()->titleLabel()->text(),
                 QString("Quillmark - A Rather Longer Project Name"));
        // The picker's position does not depend on the length of the title.
        QCOMPARE(window().tabPicker()->mapTo(&window(), QPoint()).x(), pickerX);

        window().resize(1300, 760);
        testing::AppHarness::settle();
        QVERIFY(qAbs(pickerOffCentre()) <= 1);
        // Never under the title or the preview toggle.
        const QRect picker = window().tabPicker()->geometry();
        QVERIFY(!picker.intersects(window().titleView()->geometry()));
        QVERIFY(!picker.intersects(window().previewToggle()->geometry()));
    }

    void glyphGridHidesAndShowsWithItsWidth() {
        QAction* item = harness->app.command("Show Glyph Grid");
        QVERIFY(!item->isEnabled());  // no glyph tab yet
        window().resize(1700, 900);   // wide enough for the grid's ideal width
        harness->importFixtures({"A.svg"});
        QVERIFY(item->isEnabled());
        QVERIFY(item->isChecked());
        QCOMPARE(glyphTab()->grid()->minimumWidth(), editing::GlyphSplitView::sidebarMinWidth);
        // With enough room, the grid column starts at its ideal width.
        QCOMPARE(glyphTab()->splitter()->sizes().value(0),
                 editing::GlyphSplitView::sidebarIdealWidth);

        dragGlyphDivider(-150);
        // Dragging 150 pixels left from the ideal width lands at 450, so the ideal width is 600
        // here; the window records the dragged width.
        QCOMPARE(glyphTab()->splitter()->sizes().value(0), 450);
        QCOMPARE(window().glyphColumnWidth(), 450);
        // The divider stops at the grid's minimum.
        dragGlyphDivider(-400);
        QCOMPARE(glyphTab()->splitter()->sizes().value(0),
                 editing::GlyphSplitView::sidebarMinWidth);
        // Dragging 150 pixels right from the minimum gives 450 again, so the minimum here is 300.
        dragGlyphDivider(150);
        QCOMPARE(window().glyphColumnWidth(), 450);

        item->trigger();
        testing::AppHarness::settle();
        QVERIFY(!item->isChecked());
        QVERIFY(!glyphTab()->isGridShown());
        // With the grid hidden, the editor side takes the freed width, over 800 pixels at this
        // window size.
        QVERIFY(glyphTab()->detail()->width() > 800);
        // A tab built anew (the preview switched off) keeps the column hidden.
        window().previewToggle()->click();
        testing::AppHarness::settle();
        QVERIFY(!glyphTab()->isGridShown());
        item->trigger();
        testing::AppHarness::settle();
        QVERIFY(glyphTab()->isGridShown());
        // Shown again, the grid comes back at the last dragged width, 450.
        QCOMPARE(glyphTab()->splitter()->sizes().value(0), 450);

        // The kerning tab has no grid column: the item rests.
        manager().setSelectedTab(1);
        testing::AppHarness::settle();
        QVERIFY(!item->isEnabled());
    }

    // On laptop screens the grid gives way, down to its minimum, so that the canvas keeps room
    // to show the glyph; on a wide screen it has its ideal width, and the canvas takes the rest.
    void glyphGridGivesWayToTheCanvasOnSmallWindows() {
        selectSampleGlyph();
        struct Case {
            QSize window;
            int leastCanvas;
        };
        // Each case pairs a window size with the least canvas width it must leave; at the 900x600
        // minimum, only a canvas at least one pixel wide is required.
        const Case cases[] = {
            {{900, 600}, 1},    {{1024, 768}, 150}, {{1280, 720}, 400},
            {{1366, 768}, 450}, {{1440, 900}, 450}, {{1920, 1080}, 700},
        };
        for (const Case& c : cases) {
            const TabWidths w = tabWidthsAt(c.window);
            // The message lists every measured width, so a failure shows which part took the
            // space.
            const QString at = QString("at %1x%2: grid %3, metrics %4, canvas %5, sidebar %6")
                                   .arg(c.window.width())
                                   .arg(c.window.height())
                                   .arg(w.grid)
                                   .arg(w.metrics)
                                   .arg(w.canvas)
                                   .arg(w.sidebar);
            QVERIFY2(window().size() == c.window, qPrintable(at));
            QVERIFY2(w.grid >= editing::GlyphSplitView::sidebarMinWidth &&
                         w.grid <= editing::GlyphSplitView::sidebarIdealWidth,
                     qPrintable(at));
            // The metrics panel stays at 280 and the sidebar at its fixed width at every size, so
            // only the grid and the canvas share what is left.
            QVERIFY2(w.metrics == 280 && w.sidebar == shell::MainWindow::sidebarWidth,
                     qPrintable(at));
            QVERIFY2(w.canvas >= c.leastCanvas, qPrintable(at));
        }
        // The loop ends at 1920x1080, where the grid has its ideal width.
        QCOMPARE(glyphTab()->grid()->width(), editing::GlyphSplitView::sidebarIdealWidth);

        // Narrowing the window step by step: the grid shrinks first, and the canvas only once
        // the grid is at its minimum; widening gives the same widths back.
        std::vector<TabWidths> narrowing;
        std::set<int> keptCanvas;
        // Steps of 20 pixels from 1920 down to 900 give 52 measurements, all at a height of 800.
        for (int width = 1920; width >= 900; width -= 20) {
            narrowing.push_back(tabWidthsAt({width, 800}));
            const TabWidths& now = narrowing.back();
            if (narrowing.size() > 1) {
                const TabWidths& before = narrowing[narrowing.size() - 2];
                const QString at = QString("%1 wide: grid %2 canvas %3 after %4 and %5")
                                       .arg(width)
                                       .arg(now.grid)
                                       .arg(now.canvas)
                                       .arg(before.grid)
                                       .arg(before.canvas);
                QVERIFY2(now.grid <= before.grid && now.canvas <= before.canvas, qPrintable(at));
                // While the grid gives way, the canvas keeps one width.
                if (now.grid < editing::GlyphSplitView::sidebarIdealWidth &&
                    now.grid > editing::GlyphSplitView::sidebarMinWidth) {
                    QVERIFY2(now.canvas >= 450, qPrintable(at));
                    keptCanvas.insert(now.canvas);
                }
            }
        }
        // Exactly one canvas width was seen while the grid lay between its limits, which shows
        // that the canvas held still while the grid shrank.
        QCOMPARE(int(keptCanvas.size()), 1);
        // Widening walks the same widths upward while step walks the stored list backwards, so
        // each width is compared with the measurement taken at that width while narrowing; width
        // 900 pairs with the last entry, index 51.
        for (int width = 900, step = int(narrowing.size()) - 1; width <= 1920; width += 20) {
            const TabWidths now = tabWidthsAt({width, 800});
            QCOMPARE(now.grid, narrowing[std::size_t(step)].grid);
            QCOMPARE(now.canvas, narrowing[std::size_t(step)].canvas);
            --step;
        }
    }

    // A width the user dragged the grid to is kept where the canvas keeps its room beside it,
    // and comes back when the window is wide again; a change of height alone keeps any width.
    void draggedGlyphGridWidthIsKeptWhereItFits() {
        selectSampleGlyph();
        // Setting 1920x1080 first makes the drag start from the ideal width of 600, so 200 pixels
        // left gives 400.
        tabWidthsAt({1920, 1080});
        dragGlyphDivider(-200);
        QCOMPARE(window().glyphColumnWidth(), 400);
        QCOMPARE(tabWidthsAt({1440, 900}).grid, 400);
        const TabWidths small = tabWidthsAt({1280, 720});
        // At 1280x720 the dragged 400 does not fit beside the canvas, so the grid drops to its
        // minimum while the stored 400 is kept and returns at full size.
        QCOMPARE(small.grid, editing::GlyphSplitView::sidebarMinWidth);
        QVERIFY(small.canvas >= 400);
        QCOMPARE(tabWidthsAt({1920, 1080}).grid, 400);

        // Dragged wider on a small window, the grid keeps what the user chose until the window's
        // width changes.
        tabWidthsAt({1280, 720});
        dragGlyphDivider(150);
        QCOMPARE(window().glyphColumnWidth(), 450);
        // A change of height alone keeps the dragged 450; widening by 20 pixels applies the fit
        // again, which sends the grid back to its minimum.
        QCOMPARE(tabWidthsAt({1280, 800}).grid, 450);
        QCOMPARE(tabWidthsAt({1300, 800}).grid, editing::GlyphSplitView::sidebarMinWidth);
    }

    // The window comes down to its least content size, menu bar and toolbar included, with the
    // findings box shown; the sidebar's form scrolls, and nothing is pressed below its least
    // height.
    void windowComesDownToItsLeastContentSize() {
        // The empty state, then the glyph and the kerning tab with the findings box shown.
        for (const char* state : {"empty", "glyphs", "kerning"}) {
            // The states build on each other: the glyph state imports a drawing, and the kerning
            // state switches tab on top of it.
            if (state == std::string("glyphs")) {
                harness->importFixtures({"A.svg"});
                QVERIFY(window().sidebar()->warningsContainer()->isVisible());
            } else if (state == std::string("kerning")) {
                manager().setSelectedTab(1);
                testing::AppHarness::settle();
            }
            window().resize(shell::MainWindow::minimumContentSize);
            testing::AppHarness::settle();
            // The window accepts exactly the minimum content size.
            QCOMPARE(window().size(), shell::MainWindow::minimumContentSize);
            for (QWidget* part : {static_cast<QWidget*>(window().sidebar()),
                                  static_cast<QWidget*>(window().sidebar()->warningsView()),
                                  window().detailContent()}) {
                if (part->isVisible()) {
                    // No visible part may be squeezed below the height its minimum size hint asks
                    // for.
                    QVERIFY2(part->height() >= part->minimumSizeHint().height(),
                             qPrintable(QString("%1, %2: %3 high, needs %4")
                                            .arg(state)
                                            .arg(part->metaObject()->className())
                                            .arg(part->height())
                                            .arg(part->minimumSizeHint().height())));
                }
            }
            // The sidebar's form scrolls, where the fields need more height than there is; the
            // whole column needs not, so the export button stays at its foot.
            if (state != std::string("empty")) {
                QVERIFY(window()
                            .sidebar()
                            ->findChild<QScrollArea*>("sidebarFieldsScroll")
                            ->verticalScrollBar()
                            ->maximum() > 0);
            }
            QCOMPARE(window()
                         .sidebar()
                         ->findChild<QScrollArea*>("projectSidebarScroll")
                         ->verticalScrollBar()
                         ->maximum(),
                     0);
            const QRect button(window().sidebar()->exportButton()->mapTo(&window(), QPoint()),
                               window().sidebar()->exportButton()->size());
            // The export button lies wholly inside the window.
            QVERIFY(window().rect().contains(button));
        }
        // A smaller request is held at the minimum content size.
        window().resize(800, 500);
        testing::AppHarness::settle();
        QCOMPARE(window().size(), shell::MainWindow::minimumContentSize);
    }

    // The sample's glyph on the glyph tab: its guide names stand apart and within the canvas at
    // every window size from the smallest up, 1280x720 among them, with the glyph grid shown and
    // hidden. (On the narrowest windows the canvas beside the grid is too narrow to draw in.)
    void sampleGuideLabelsStandApartAtEveryWindowSize() {
        manager().openSampleProject();
        testing::AppHarness::settle();
        manager().selectGlyph(manager().currentProject().glyphs.front().id);
        testing::AppHarness::settle();
        // In each dimension, the smallest size is the larger of the size hint and the set minimum.
        const QSize smallest = window().minimumSizeHint().expandedTo(window().minimumSize());
        std::vector<QSize> sizes{smallest, {1280, 720}};
        // After the smallest size and 1280x720, the sizes step 125 pixels in width and 55 in
        // height, up to 1900 by 1150.
        for (int width = smallest.width(); width <= 1900; width += 125) {
            for (int height = smallest.height(); height <= 1150; height += 55) {
                sizes.emplace_back(width, height);
            }
        }
        int drawn = 0;
        for (bool gridShown : {true, false}) {
            // The command toggles the grid, so it is triggered only when the grid's state differs
            // from the one this pass wants.
            if (window().glyphGridShown() != gridShown) {
                trigger("Show Glyph Grid");
            }
            for (const QSize& size : sizes) {
                window().resize(size);
                testing::AppHarness::settle();
                auto* canvas = window().findChild<editing::GlyphCanvas*>();
                QVERIFY(canvas != nullptr);
                // Where the canvas is too small for a usable mapping, it must produce no guide
                // labels, and the size is not counted as drawn.
                if (!editing::CanvasMapping::of(canvas->size(), canvas->metrics()).isUsable()) {
                    QVERIFY(canvas->guideLabels(canvas->size()).empty());
                    continue;
                }
                ++drawn;
                testing::checkGuideLabelsApart(*canvas, canvas->size());
                // The first failing size is logged with its canvas size and grid state, and the
                // test stops so the same failure is not repeated for every later size.
                if (QTest::currentTestFailed()) {
                    qWarning() << "window" << size << "canvas" << canvas->size() << "grid"
                               << gridShown;
                    return;
                }
            }
        }
        QVERIFY(drawn > int(sizes.size()));  // every size without the grid, and some with it
    }

    void frameAndGlyphColumnSurviveARestart() {
        harness->importFixtures({"A.svg"});
        window().resize(1700, 900);
        testing::AppHarness::settle();
        dragGlyphDivider(-200);
        QCOMPARE(window().glyphColumnWidth(), 400);
        // The state goes into the harness's settings, and a second window built on the same
        // environment reads it back from there.
        window().saveWindowState(harness->settings);

        shell::MainWindow next(window().environment());
        next.restoreWindowState(harness->settings);
        QCOMPARE(next.size(), QSize(1700, 900));
        QCOMPARE(next.glyphColumnWidth(), 400);
        next.show();
        testing::AppHarness::settle();
        // The stored column width reaches the splitter only once the new window is shown and laid
        // out.
        QCOMPARE(next.findChild<editing::GlyphSplitView*>()->splitter()->sizes().value(0), 400);

        // A width below the grid's minimum, or a value of another shape, is not taken.
        harness->settings.setInteger(platform::glyphColumnWidthSettingsKey, 20);
        harness->settings.setText(platform::windowGeometrySettingsKey, "not a frame");
        shell::MainWindow third(window().environment());
        const QSize opened = third.size();
        third.restoreWindowState(harness->settings);
        // The rejected width falls back to the ideal width, and the unreadable geometry leaves the
        // window at the size it opened with.
        QCOMPARE(third.glyphColumnWidth(), editing::GlyphSplitView::sidebarIdealWidth);
        QCOMPARE(third.size(), opened);
    }

    // A frame stored on a larger screen comes back within this one's free area, its title bar
    // and borders included; the grid's hidden state comes back with it, and the View menu says so.
    void restoredFrameFitsTheScreenAndKeepsTheGridHidden() {
        harness->importFixtures({"A.svg"});
        const QRect free = window().screen()->availableGeometry();
        // Growing the window 600 by 400 beyond the screen's free area stands for a frame saved on
        // a larger screen.
        window().resize(free.size() + QSize(600, 400));
        harness->app.command("Show Glyph Grid")->trigger();
        testing::AppHarness::settle();
        QVERIFY(!window().glyphGridShown());
        window().saveWindowState(harness->settings);

        testing::AppHarness next;
        next.importFixtures({"A.svg"});
        // The second harness takes the first one's settings, so the restore reads the saved frame
        // and the hidden grid.
        next.settings = harness->settings;
        next.window().restoreWindowState(next.settings);
        testing::AppHarness::settle();
        // A frame geometry that differs from the client geometry means the window has decorations,
        // so the containment check below includes the title bar and borders.
        QVERIFY(next.window().frameGeometry() != next.window().geometry());  // it has a frame
        QVERIFY2(free.contains(next.window().frameGeometry()),
                 qPrintable(QString("%1 %2 %3 %4")
                                .arg(next.window().frameGeometry().x())
                                .arg(next.window().frameGeometry().y())
                                .arg(next.window().frameGeometry().width())
                                .arg(next.window().frameGeometry().height())));
        QVERIFY(!next.window().glyphGridShown());
        QVERIFY(!next.app.command("Show Glyph Grid")->isChecked());
        QVERIFY(!next.window().findChild<editing::GlyphSplitView*>()->isGridShown());
    }

    // Shorter than its parts need (a screen 600 pixels tall), the sidebar's whole column
    // scrolls, down to the export button.
    void shortSidebarScrollsToTheExportButton() {
        harness->importFixtures({"A.svg"});  // with findings
        // A standalone sidebar on the same project manager can be set to 200 pixels high, below
        // what the window's minimum size would allow.
        shell::ProjectSidebar sidebar(window().environment().projectManager);
        sidebar.resize(shell::MainWindow::sidebarWidth, 200);
        sidebar.show();
        testing::AppHarness::settle();
        QVERIFY(sidebar.warningsContainer()->isVisible());
        auto* column = sidebar.findChild<QScrollArea*>("projectSidebarScroll");
        QVERIFY(column != nullptr);
        QScrollBar* bar = column->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Scrolled to the end, the column must show the export button wholly within its viewport.
        bar->setValue(bar->maximum());
        testing::AppHarness::settle();
        const QRect button(sidebar.exportButton()->mapTo(column->viewport(), QPoint()),
                           sidebar.exportButton()->size());
        QVERIFY(column->viewport()->rect().contains(button));
    }

    void sidebarCountsGlyphsAndStartsTheExport() {
        harness->importFixtures({"A.svg", "B.svg"});
        QCOMPARE(window().sidebar()->glyphCountLabel()->text(), QString("2 glyphs"));
        QVERIFY(window().sidebar()->exportButton()->isEnabled());
        window().sidebar()->exportButton()->click();
        testing::AppHarness::settle();
        // The checks found gaps: the warnings alert comes first.
        QVERIFY(!harness->dialogs.alertRequests().empty());
        // Answering with the alert's second button leaves the export unstarted, as the check after
        // it shows.
        QVERIFY(harness->dialogs.answerAlert(1));
        testing::AppHarness::settle();
        QVERIFY(!manager().isExporting());
    }

    void warningsBoxListsFindingsAndItsFixesWork() {
        harness->importFixtures({"A.svg"});
        QVERIFY(window().sidebar()->warningsContainer()->isVisibleTo(&window()));
        QVERIFY(window().sidebar()->warningsView()->isVisibleTo(&window()));
        QCOMPARE(warningTitles(),
                 (QStringList{"Missing Space Character", "Missing .notdef Glyph"}));
        auto* rows = window().sidebar()->warningsView();
        QVERIFY(rows->findChild<QLabel*>("criticalIcon"));
        QVERIFY(rows->findChild<QLabel*>("warningIcon"));
        QVERIFY(fixButton("Add .notdef Glyph"));

        fixButton("Add Space Character")->click();
        testing::AppHarness::settle();
        // The space fix puts a glyph for the space character at the front of the glyph list.
        QCOMPARE(manager().currentProject().glyphs.front().unicode,
                 std::optional<std::string>(" "));
        QCOMPARE(warningTitles(), QStringList{"Missing .notdef Glyph"});

        fixButton("Add .notdef Glyph")->click();
        testing::AppHarness::settle();
        // What is left is information only: no box at all.
        QVERIFY(warningTitles().isEmpty());
        QVERIFY(!window().sidebar()->warningsView()->isVisibleTo(&window()));
        // Nor its padding: the sidebar gives it no space.
        QVERIFY(!window().sidebar()->warningsContainer()->isVisibleTo(&window()));
        // Each fix added one glyph, so the count goes from one to three.
        QCOMPARE(window().sidebar()->glyphCountLabel()->text(), QString("3 glyphs"));
    }

    void openRecentListsProjectsAndClears() {
        QCOMPARE(recentTitles(), QStringList{"No Recent Projects (dimmed)"});
        QTemporaryDir dir;
        for (const char* name : {"Serif.fontproj", "R&D Sans.fontproj"}) {
            harness->dialogs.queueSaveAnswer(
                platform::SavePanelResult{dir.filePath(name).toStdString(), -1});
            trigger("Save As...");
        }
        testing::AppHarness::settle();
        // Newest comes first, and the ampersand is doubled in the menu text so it shows literally
        // instead of marking a mnemonic.
        QCOMPARE(recentTitles(), (QStringList{"R&&D Sans", "Serif", "-", "Clear Recent Projects"}));

        // Entry 1 is Serif, the older project, and triggering it opens that project.
        harness->app.openRecentMenu()->actions().at(1)->trigger();
        testing::AppHarness::settle();
        QCOMPARE(manager().projectDisplayName(), std::string("Serif"));

        // The last entry is Clear Recent Projects; it empties the list and stores an empty list
        // under the recent-projects key instead of removing the key.
        harness->app.openRecentMenu()->actions().last()->trigger();
        testing::AppHarness::settle();
        QVERIFY(harness->recent.recentProjects().empty());
        const auto stored = harness->settings.byteArrayList(platform::recentProjectsSettingsKey);
        QCOMPARE(int(stored.status), int(platform::ByteArrayListRead::Status::found));
        QVERIFY(stored.values.empty());
        QCOMPARE(recentTitles(), QStringList{"No Recent Projects (dimmed)"});
    }

    void helpOpensTheHelpPage() {
        trigger("Quillmark Help");
        // Help opens exactly one address, the app's help page, through the workspace.
        QCOMPARE(harness->workspace.openedUrls(),
                 std::vector<std::string>{shell::QuillmarkApp::helpPageAddress});
    }

    void licencesSheetShowsTheNoticesAndReturnClosesIt() {
        trigger("Third-Party Licenses...");
        // showLicenses reports whether the sheet is up; the sheet is window-modal and holds the
        // shipped notices, which name simdjson.
        QVERIFY(harness->app.showLicenses());
        shell::LicensesView* sheet = harness->app.licensesSheet();
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(sheet->windowModality() == Qt::WindowModal);
        QVERIFY(sheet->textView()->toPlainText().contains("simdjson"));
        QTest::keyClick(sheet, Qt::Key_Return);
        testing::AppHarness::settle();
        // After Return the app reports no sheet and no longer holds a licences sheet object.
        QVERIFY(!harness->app.showLicenses());
        QVERIFY(!harness->app.licensesSheet());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
