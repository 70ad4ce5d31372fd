// The views of a big font in the real window, offscreen, the preview shown under the tab:
// - an edit reaching the glyph grid, steady and the first one after the grid was shown
//   (target: under 16 ms both at 20,000 glyphs);
// - a kerning slider step through the slider's keys (target at 20,000 pairs: under 16 ms on
//   average, under 33 ms at worst);
// - one keystroke in the preview's text of 5,000 characters (target: under 8 ms).
// Each step is timed until the window has settled: the queued refreshes ran and it repainted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/drop/svg_drop_delegate.hpp"
#include "Quillmark/platform/qt/qt_background_executor.hpp"
#include "Quillmark/platform/qt/qt_main_queue.hpp"
#include "Quillmark/platform/recording_workspace.hpp"
#include "Quillmark/preview/plain_text_editor.hpp"
#include "Quillmark/shell/main_window.hpp"
#include "Quillmark/shell/quillmark_app.hpp"
#include "tests/support/controller_fixture.hpp"

namespace {

using namespace quillmark;
using Clock = std::chrono::steady_clock;

// A glyph of two contours of 8 cubic segments each, as a drawing program writes them.
core::Glyph makeGlyph(std::string name, std::string character, int seed) {
    core::Glyph glyph;
    glyph.name = std::move(name);
    glyph.unicode = std::move(character);
    const double cx = 300 + seed % 17, cy = 350;
    for (const double radius : {250.0, 120.0}) {
        const int segments = 8;
        for (int i = 0; i <= segments; ++i) {
            const double a = 2 * M_PI * i / segments;
            const core::Point end{cx + radius * std::cos(a), cy + radius * 1.3 * std::sin(a)};
            if (i == 0) {
                glyph.fontPath.push_back(core::PathCommand::moveTo(end));
                continue;
            }
            const double b = 2 * M_PI * (i - 0.5) / segments;
            glyph.fontPath.push_back(core::PathCommand::curveTo(
                {cx + radius * 1.05 * std::cos(b - 0.1), cy + radius * 1.36 * std::sin(b - 0.1)},
                {cx + radius * 1.05 * std::cos(b + 0.1), cy + radius * 1.36 * std::sin(b + 0.1)},
                end));
        }
        glyph.fontPath.push_back(core::PathCommand::closePath());
    }
    glyph.boundingBox = {cx - 263, cy - 341, 526, 682};
    core::GlyphMetrics metrics;
    metrics.advanceWidth = 600;
    metrics.leftSideBearing = glyph.boundingBox.x;
    metrics.rightSideBearing = 600 - glyph.boundingBox.right();
    glyph.storeMetrics(metrics);
    return glyph;
}

// `glyphs` glyphs: the 52 Latin letters, then CJK ideographs named uniXXXX; `pairs` kerning
// pairs: every pair of two letters first, then ideograph neighbours.
core::FontProject makeProject(int glyphs, int pairs) {
    core::FontProject project;
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters.emplace_back(1, c);
    for (char c = 'a'; c <= 'z'; ++c) letters.emplace_back(1, c);
    for (const std::string& letter : letters) {
        project.glyphs.push_back(
            makeGlyph(letter, letter, static_cast<int>(project.glyphs.size())));
    }
    for (int k = 0; static_cast<int>(project.glyphs.size()) < glyphs; ++k) {
        const char32_t scalar = 0x4E00 + static_cast<char32_t>(k);
        char name[16];
        std::snprintf(name, sizeof name, "uni%04X", static_cast<unsigned>(scalar));
        std::string character;
        character += static_cast<char>(0xE0 | (scalar >> 12));
        character += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        character += static_cast<char>(0x80 | (scalar & 0x3F));
        project.glyphs.push_back(makeGlyph(name, character, k));
    }
    for (const std::string& left : letters) {
        for (const std::string& right : letters) {
            if (static_cast<int>(project.kerningPairs.size()) == pairs) break;
            project.kerningPairs.push_back(
                {core::Uuid::generate(), left, right, -static_cast<double>(left[0] % 40)});
        }
    }
    for (std::size_t i = letters.size(); static_cast<int>(project.kerningPairs.size()) < pairs;
         ++i) {
        const auto& a = project.glyphs[i % project.glyphs.size()];
        const auto& b = project.glyphs[(i * 7 + 3) % project.glyphs.size()];
        project.kerningPairs.push_back({core::Uuid::generate(), a.name, b.name, -10});
    }
    return project;
}

// About `length` characters of sample text in lines of about 80.
std::string sampleText(std::size_t length) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog. ";
    std::string text;
    std::size_t column = 0;
    while (text.size() < length) {
        for (char c : sentence) {
            if (text.size() == length) break;
            if (column >= 80 && c == ' ') {
                text += '\n';
                column = 0;
                continue;
            }
            text += c;
            ++column;
        }
    }
    return text;
}

// The application as the user starts it, with scripted panels and settings in memory.
struct App : testing::ControllerFixture<platform::qt::QtMainQueue, platform::ScriptedDialogs,
                                        platform::qt::QtBackgroundExecutor> {
    platform::RecordingWorkspace workspace;
    core::SVGDropDelegate drop{{.projectManager = manager,
                                .mainQueue = mainQueue,
                                .background = background,
                                .log = [](const std::string&) {}}};
    shell::QuillmarkApp app{{.projectManager = manager,
                             .recentProjects = recent,
                             .workspace = workspace,
                             .dropDelegate = drop,
                             .resources = {}}};

    App(int glyphs, int pairs) {
        app.window().resize(1280, 860);
        app.window().show();
        manager.setCurrentProject(makeProject(glyphs, pairs));
        settle();
    }

    // Lets the queued refreshes, repaints and deferred deletions run.
    static void settle() {
        for (int turn = 0; turn < 6; ++turn) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    template <typename T>
    T* find(const char* objectName = nullptr) const {
        T* found =
            objectName ? app.window().findChild<T*>(objectName) : app.window().findChild<T*>();
        if (!found) std::abort();
        return found;
    }
};

// Times step() plus the settling of the window; the worst step goes into a counter.
template <typename Prepare, typename Step>
void timeSteps(benchmark::State& state, Prepare prepare, Step step) {
    double worst = 0;
    for (auto _ : state) {
        prepare();
        const Clock::time_point start = Clock::now();
        step();
        App::settle();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
    }
    state.counters["worst_ms"] = worst * 1e3;
}

// One metric edit of the selected glyph, as the metrics panel writes it.
void editAdvance(App& app, const core::Uuid& id, int iteration) {
    app.manager.editGlyph(id, [iteration](core::Glyph& glyph) {
        glyph.setAdvanceWidth(glyph.advanceWidth() + (iteration % 2 ? -1 : 1));
    });
}

// The glyph tab of a project of range(0) glyphs, one glyph selected (its editor shown).
struct GlyphTab {
    explicit GlyphTab(const benchmark::State& state)
        : app(static_cast<int>(state.range(0)), 1000),
          id(app.manager.currentProject().glyphs[100].id) {
        app.manager.selectGlyph(id);
        App::settle();
    }
    App app;
    core::Uuid id;
};

void BM_GridEditSteady(benchmark::State& state) {
    GlyphTab tab(state);
    App& app = tab.app;
    const core::Uuid id = tab.id;
    int iteration = 0;
    timeSteps(
        state, [] {}, [&] { editAdvance(app, id, iteration++); });
}

void BM_GridEditFirstAfterShowing(benchmark::State& state) {
    GlyphTab tab(state);
    App& app = tab.app;
    const core::Uuid id = tab.id;
    int iteration = 0;
    timeSteps(
        state,
        [&] {
            // The glyph tab is built anew when it is shown again.
            app.manager.setSelectedTab(1);
            App::settle();
            app.manager.setSelectedTab(0);
            App::settle();
        },
        [&] { editAdvance(app, id, iteration++); });
}

// A rename moves the glyph in the display order.
void BM_GridRename(benchmark::State& state) {
    GlyphTab tab(state);
    App& app = tab.app;
    const core::Uuid id = tab.id;
    int iteration = 0;
    timeSteps(
        state, [] {},
        [&] {
            app.manager.editGlyph(id, [&](core::Glyph& glyph) {
                glyph.name = "renamed" + std::to_string(iteration++ % 7);
            });
        });
}

void BM_KerningSliderStep(benchmark::State& state) {
    App app(static_cast<int>(std::max<std::int64_t>(state.range(0), 1000)),
            static_cast<int>(state.range(0)));
    app.manager.setSelectedTab(1);
    App::settle();
    const auto& pairs = app.manager.currentProject().kerningPairs;
    const auto shown = std::find_if(pairs.begin(), pairs.end(), [](const core::KerningPair& pair) {
        return pair.leftGlyph == "A" && pair.rightGlyph == "V";
    });
    app.manager.setSelectedKerningPairId(shown->id);
    App::settle();
    auto* slider = app.find<QSlider>("kerningSlider");
    int iteration = 0;
    timeSteps(
        state, [] {},
        [&] { QTest::keyClick(slider, iteration++ % 2 ? Qt::Key_Left : Qt::Key_Right); });
}

void BM_PreviewKeystroke(benchmark::State& state) {
    App app(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    auto* editor = app.find<preview::PlainTextEditor>();
    editor->setPlainText(QString::fromStdString(sampleText(5000)));
    editor->moveCursor(QTextCursor::End);
    editor->setFocus();
    App::settle();
    int iteration = 0;
    timeSteps(
        state, [] {},
        [&] {
            if (iteration++ % 2) {
                QTest::keyClick(editor, Qt::Key_Backspace);
            } else {
                QTest::keyClick(editor, Qt::Key_A);
            }
        });
}

void scales(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GridEditSteady)->Apply(scales)->Iterations(40);
BENCHMARK(BM_GridEditFirstAfterShowing)->Apply(scales)->Iterations(10);
BENCHMARK(BM_GridRename)->Apply(scales)->Iterations(20);
BENCHMARK(BM_KerningSliderStep)->Apply(scales)->Iterations(60);
BENCHMARK(BM_PreviewKeystroke)->Apply(scales)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    // The real widgets without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
