// A long import as the window shows it: the progress bar after a second, hidden at the end, and
// a window that keeps answering while the files are read.
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "Quillmark/platform/manual_main_queue.hpp"
#include "Quillmark/shell/import_progress_bar.hpp"
#include "Quillmark/shell/main_window.hpp"
#include "tests/shell/app_harness.hpp"
#include "tests/support/view_harness.hpp"

namespace quillmark {

// Checks how an import shows its progress and keeps the interface responsive. The first test uses
// a view harness with a manually advanced main queue and a background queue that runs one job at a
// time, so the one-second delay before the status-bar progress bar appears, and each count update,
// can be stepped through exactly. The second test uses the full application harness with thousands
// of drawings and a zero-interval timer. It records how many ticks had passed when the project
// first changed, which shows that the event loop kept running while the files were read.
class ImportProgressTest : public QObject {
    Q_OBJECT

    // Writes `count` small drawings into folder; gives their paths.
    static std::vector<std::string> writeDrawings(const QTemporaryDir& folder, int count) {
        // Each drawing is a triangle whose width cycles through 1 to 50 (i % 50 + 1), so i = 52
        // gives a path out to x = 3; names carry the index, so count files give count distinct
        // paths.
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            const std::string path =
                folder.path().toStdString() + "/drawing" + std::to_string(i) + ".svg";
            std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0L"
                                << (i % 50 + 1) << " 0L0 10Z\"/></svg>";
            paths.push_back(path);
        }
        return paths;
    }

  private slots:
    void theBarShowsALongImportFromItsFirstSecondToItsEnd() {
        testing::ViewHarness<platform::ManualMainQueue> h;
        QMainWindow window;
        auto* bar = new shell::ImportProgressBar(h.bridge, &window);
        window.setStatusBar(bar);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!bar->isVisible());

        QTemporaryDir folder;
        h.manager.importSVGFiles(writeDrawings(folder, 4));
        // Half a second after the start the bar is still hidden; a second half second, one second
        // in total, shows it with the count at 0 of 4.
        h.mainQueue.advance(0.5);
        testing::processEvents(3);
        QVERIFY(!bar->isVisible());
        h.mainQueue.advance(0.5);
        testing::processEvents(3);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->label()->text(), QString("Importing drawings: 0 of 4"));
        QCOMPARE(bar->bar()->maximum(), 4);

        // Three drawings are read on the background queue, but the label changes only after the
        // main queue advances by the manager's progress interval, which delivers the new count.
        h.background.runNext();
        h.background.runNext();
        h.background.runNext();
        h.mainQueue.advance(core::ProjectManager::importProgressIntervalSeconds);
        testing::processEvents(3);
        QCOMPARE(bar->label()->text(), QString("Importing drawings: 3 of 4"));
        QCOMPARE(bar->bar()->value(), 3);

        // Finishing the remaining reads and running what the main queue holds lands all four
        // glyphs and hides the bar.
        h.background.runAll();
        h.mainQueue.runPending();
        testing::processEvents(3);
        QVERIFY(!bar->isVisible());
        QCOMPARE(h.manager.currentProject().glyphs.size(), std::size_t(4));
    }

    // The event loop runs while the files are read: the call returns before anything lands,
    // and timers fire before the import lands.
    void theWindowKeepsAnsweringDuringALargeImport() {
        testing::AppHarness h;
        QTemporaryDir folder;
        const std::vector<std::string> paths = writeDrawings(folder, 3000);
        int ticks = 0;
        int ticksWhenLanded = -1;
        QTimer ticker;
        // A zero interval fires on each pass of the event loop, so ticks counts the passes that
        // ran.
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        const std::size_t observer =
            h.manager.addChangedObserver([&](const core::ProjectManager::Change& change) {
                if (change.property == core::ProjectManager::Property::currentProject &&
                    ticksWhenLanded < 0) {
                    ticksWhenLanded = ticks;
                }
            });
        ticker.start();
        h.manager.importSVGFiles(paths);
        // Right after the call no glyph has landed and the manager reports an import in progress,
        // which shows that importSVGFiles returns before the work is done.
        QVERIFY(h.manager.currentProject().glyphs.empty());
        QVERIFY(h.manager.isImporting());
        h.waitForImport();
        h.manager.removeObserver(observer);
        QVERIFY2(ticksWhenLanded > 0, "the event loop ran while the files were read");
        QCOMPARE(h.manager.currentProject().glyphs.size(), paths.size());
        QVERIFY(!h.window().importProgressBar()->isVisible());
    }
};

}  // namespace quillmark

QTEST_MAIN(quillmark::ImportProgressTest)
#include "import_progress_test.moc"
