// Opens and saves a project in a fresh process, so that a first open and a first save can be
// timed (hyperfine) and their peak memory measured (/usr/bin/time -v).
//   quillmark_project_open_save make GLYPHS FILE            writes a project of GLYPHS glyphs
//                                                           (under 1,000: 40 MB in that many)
//   quillmark_project_open_save open FILE [OPENS [SAVED]]   opens FILE OPENS times, then saves
// Each step's time goes to standard output.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_controller.hpp"
#include "large_project.hpp"

namespace {

using namespace quillmark;

template <typename Step>
void timed(const std::string& label, Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%s: %.1f ms\n", label.c_str(), took.count());
}

int make(int glyphs, const std::string& file) {
    if (glyphs < 1000) {
        bench::writeHugeGlyphsProject(40, glyphs, file);
        return std::filesystem::exists(file) ? 0 : 1;
    }
    const auto folder = std::filesystem::temp_directory_path() /
                        ("quillmark-svg-" + core::Uuid::generate().toString());
    bench::writeLargeProject(glyphs, bench::writeSvgFiles(folder, "glyph"), file);
    std::filesystem::remove_all(folder);
    return std::filesystem::exists(file) ? 0 : 1;
}

int openAndSave(const std::string& file, int opens, const char* saved) {
    bench::BenchController bench;
    for (int i = 1; i <= opens; ++i) {
        timed("open " + std::to_string(i), [&] { bench.manager.loadProject(file); });
    }
    if (saved != nullptr) {
        timed("save", [&] { bench.saveAs(saved); });
        if (!std::filesystem::exists(saved)) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "make" && argc == 4) return make(std::atoi(argv[2]), argv[3]);
        if (mode == "open" && argc >= 3 && argc <= 5) {
            return openAndSave(argv[2], argc > 3 ? std::atoi(argv[3]) : 1,
                               argc > 4 ? argv[4] : nullptr);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s make GLYPHS FILE | open FILE [OPENS [SAVED]]\n",
                 argc > 0 ? argv[0] : "quillmark_project_open_save");
    return 2;
}
