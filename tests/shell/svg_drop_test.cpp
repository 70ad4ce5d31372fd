// Dropping SVG files: which items are taken, the copies in fresh folders, the import on the main
// queue, the clean-up, and drops onto the empty state.
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <fstream>

#include "Quillmark/editing/glyph_tab_split_view.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/manual_main_queue.hpp"
#include "Quillmark/shell/empty_state_view.hpp"
#include "Quillmark/ui/svg_drop_items.hpp"
#include "app_harness.hpp"

using namespace quillmark;
namespace fs = std::filesystem;
using Item = core::SVGDropDelegate::Item;

// Each drop test builds its own ManualHarness, so no queue, folder or log carries over between
// tests.
class SvgDropTest : public QObject {
    Q_OBJECT

    // A controller on a manual clock, so the test decides when each queue runs.
    struct ManualHarness {
        // Tasks on these queues run only when the test calls runAll or runPending, which lets it
        // check the state between the copy, the import and the clean-up.
        platform::ManualMainQueue mainQueue;
        platform::ManualBackgroundExecutor background;
        platform::ScriptedDialogs dialogs;
        platform::MemorySettingsStore settings;
        core::RecentProjectsManager recent{settings};
        exporting::FontGenerator generator{mainQueue, background, testing::developmentGenerator()};
        std::vector<std::string> managerLog;
        core::ProjectManager manager{
            {.mainQueue = mainQueue,
             .dialogs = dialogs,
             .recentProjects = recent,
             .fontGenerator = generator,
             .background = background,
             .resources = testing::sourceResources(),
             .log = [this](const std::string& l) { managerLog.push_back(l); }}};
        // The delegate makes its copy folders inside this directory, which is what foldersLeft
        // counts.
        QTemporaryDir temporary;
        std::vector<std::string> log;
        core::SVGDropDelegate drop{{.projectManager = manager,
                                    .mainQueue = mainQueue,
                                    .background = background,
                                    .temporaryDirectory = temporary.path().toStdString(),
                                    .log = [this](const std::string& l) { log.push_back(l); }}};

        std::vector<std::string> glyphNames() const {
            std::vector<std::string> names;
            for (const core::Glyph& glyph : manager.currentProject().glyphs) {
                names.push_back(glyph.name);
            }
            return names;
        }
        // Runs the copies, the import's reading and the main queue until all are done.
        void runQueues() {
            // Work on one queue can post work to the other, so the loop stops only once a full
            // pass of both ran nothing.
            while (background.runAll() + mainQueue.runPending() > 0) {
            }
        }
        // Counts the entries directly inside the temporary directory, whether folders or files.
        std::size_t foldersLeft() const {
            return std::distance(fs::directory_iterator(temporary.path().toStdString()),
                                 fs::directory_iterator());
        }
    };

    // The first field marks the item as SVG (conformsToSVG), the second is the file, which may be
    // empty.
    static Item svg(const fs::path& file) { return {true, file}; }
    static fs::path fixture(const char* name) { return fs::path(SHELL_FIXTURES) / name; }

  private slots:
    void onlySvgItemsAreImportedAndTheFoldersGo() {
        ManualHarness h;
        const std::vector<Item> items{
            svg(fixture("A.svg")), {false, fixture("picture.png")}, svg(fixture("B.svg"))};
        // A mixed drop is valid as long as at least one item is SVG; the PNG is simply skipped.
        QVERIFY(core::SVGDropDelegate::validateDrop(items));
        QVERIFY(h.drop.performDrop(items));
        // Nothing is copied or imported before the queues run.
        QCOMPARE(h.background.pendingCount(), std::size_t(2));
        QVERIFY(h.manager.currentProject().glyphs.empty());

        h.background.runAll();
        QCOMPARE(h.foldersLeft(), std::size_t(2));  // one fresh folder per copy
        // Running the main queue starts the import, which needs another round on the background
        // queue to read the copied files.
        h.mainQueue.runPending();
        // The import reads the copies off the main thread: their folders stay until it has.
        QVERIFY(h.manager.isImporting());
        QCOMPARE(h.foldersLeft(), std::size_t(2));
        h.runQueues();
        QCOMPARE(h.glyphNames(), (std::vector<std::string>{"A", "B"}));
        // Both folders are gone only after the import has read the files, so the clean-up follows
        // the reading.
        QCOMPARE(h.foldersLeft(), std::size_t(0));
        QCOMPARE(h.log, (std::vector<std::string>{"✓ Fresh SVG data loaded for: A.svg",
                                                  "✓ Fresh SVG data loaded for: B.svg"}));
    }

    void dropsWithoutSvgAreRefused() {
        ManualHarness h;
        const std::vector<Item> items{{false, fixture("picture.png")}};
        QVERIFY(!core::SVGDropDelegate::validateDrop(items));
        QVERIFY(!h.drop.performDrop(items));
        // An empty drop is refused as well, and neither queue gets any work.
        QVERIFY(!h.drop.performDrop({}));
        QCOMPARE(h.background.pendingCount(), std::size_t(0));
        QCOMPARE(h.mainQueue.pendingCount(), std::size_t(0));
    }

    // Both files are named A.svg, but the second holds B.svg's drawing; separate folders keep the
    // second copy from overwriting the first before it is read.
    void sameFileNamesGoToDifferentFoldersAndBothReachTheImport() {
        ManualHarness h;
        QTemporaryDir elsewhere;
        const fs::path second = fs::path(elsewhere.path().toStdString()) / "A.svg";
        fs::copy_file(fixture("B.svg"), second);
        QVERIFY(h.drop.performDrop({svg(fixture("A.svg")), svg(second)}));
        h.background.runAll();
        QCOMPARE(h.foldersLeft(), std::size_t(2));
        h.runQueues();
        // The second copy replaced the first glyph of that name: both were imported.
        QCOMPARE(h.glyphNames(), std::vector<std::string>{"A"});
        // The stored path is the second file's drawing, so the copy taken from B.svg was the one
        // imported last.
        QVERIFY(h.manager.currentProject().glyphs.front().svgPath.find("L10 100") !=
                std::string::npos);
        QCOMPARE(h.foldersLeft(), std::size_t(0));
    }

    void importFollowsTheOrderInWhichCopiesFinish() {
        ManualHarness h;
        QVERIFY(h.drop.performDrop({svg(fixture("A.svg")), svg(fixture("B.svg"))}));
        h.background.runAll();
        h.runQueues();
        // The last destination posted is selected: B finished last.
        const core::Glyph* b = nullptr;
        for (const core::Glyph& glyph : h.manager.currentProject().glyphs) {
            if (glyph.name == "B") {
                b = &glyph;
            }
        }
        QVERIFY(b);
        QVERIFY(h.manager.selectedGlyphIds().contains(b->id));
    }

    void unreadableFilesAreReportedAndTheOthersImported() {
        ManualHarness h;
        // The "gone" folder is never created, so this file cannot be read, and foldersLeft counts
        // only the delegate's own folders.
        const fs::path missing = fs::path(h.temporary.path().toStdString()) / "gone" / "C.svg";
        QVERIFY(h.drop.performDrop({svg(missing), svg(fixture("A.svg")), {true, std::nullopt}}));
        h.background.runAll();
        h.runQueues();
        QCOMPARE(h.glyphNames(), std::vector<std::string>{"A"});
        // Three items give two log lines: the failed read comes first, then A's success, so the
        // item without a file adds no line of its own.
        QCOMPARE(h.log.size(), std::size_t(2));
        QVERIFY(QString::fromStdString(h.log[0]).startsWith("✗ Failed to read SVG: "));
        QCOMPARE(h.foldersLeft(), std::size_t(0));
    }

    void everyCopyFailingStillAcceptsTheDrop() {
        ManualHarness h;
        // Items marked as SVG are accepted even though none has a file; nothing comes of them and
        // the project stays empty.
        QVERIFY(h.drop.performDrop({{true, std::nullopt}, {true, std::nullopt}}));
        h.background.runAll();
        h.runQueues();
        QVERIFY(h.manager.currentProject().glyphs.empty());
    }

    void mimeDataItemsNameTheSvgFiles() {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(fixture("A.svg").string())),
                      QUrl::fromLocalFile(QString::fromStdString(fixture("picture.png").string())),
                      QUrl("https://example.com/remote.svg")});
        // One item per URL, in order: the PNG is marked non-SVG, and the remote URL counts as SVG
        // but has no local file.
        const std::vector<Item> items = ui::svgDropItems(&data);
        QCOMPARE(items.size(), std::size_t(3));
        QVERIFY(items[0].conformsToSVG && items[0].file == fixture("A.svg"));
        QVERIFY(!items[1].conformsToSVG);
        QVERIFY(items[2].conformsToSVG && !items[2].file);
    }

    void droppingOnTheEmptyStateImportsAndShowsTheGlyphTab() {
        // The full app window, so the drop goes through the empty-state view the user sees.
        testing::AppHarness h;
        auto* empty = h.window().findChild<shell::EmptyStateView*>();
        QVERIFY(empty && empty->acceptDrops());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(fixture("A.svg").string())),
                      QUrl::fromLocalFile(QString::fromStdString(fixture("B.svg").string()))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(empty, &enter);
        QVERIFY(enter.isAccepted());
        // Offered as a move too, the drop is still taken as a copy: the source keeps its files.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(empty, &drop);
        QVERIFY(drop.isAccepted());
        // The view sets the action to Copy itself, rather than taking the Move it was also
        // offered.
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QTRY_COMPARE(h.manager.currentProject().glyphs.size(), std::size_t(2));
        testing::AppHarness::settle();
        // After the import the empty state is either removed or hidden, and the glyph tab's split
        // view is there.
        QVERIFY(!h.window().findChild<shell::EmptyStateView*>() ||
                !h.window().findChild<shell::EmptyStateView*>()->isVisible());
        QVERIFY(h.window().findChild<editing::GlyphSplitView*>());

        QMimeData pictures;
        pictures.setUrls(
            {QUrl::fromLocalFile(QString::fromStdString(fixture("picture.png").string()))});
        // A new empty-state view, because the window's own one may be hidden or gone after the
        // import.
        shell::EmptyStateView fresh(h.window().environment());
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &pictures, Qt::LeftButton,
                                Qt::NoModifier);
        // Acceptance is cleared first, so the view alone would have to accept it; drops holding
        // only a PNG must stay refused.
        refused.setAccepted(false);
        QCoreApplication::sendEvent(&fresh, &refused);
        QVERIFY(!refused.isAccepted());
    }
};

QTEST_MAIN(SvgDropTest)
#include "svg_drop_test.moc"
