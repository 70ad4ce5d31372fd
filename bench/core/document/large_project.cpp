/*
 * Builds benchmark inputs: outline path data shaped like a drawing program's, a thousand SVG files
 * holding it, and saved projects in two forms. writeLargeProject runs the files through a
 * BenchController's import. Then, in a single editProject call, it adds renamed copies of the
 * imported glyphs and 500 kerning pairs before saving through the controller.
 * writeHugeGlyphsProject skips the controller, fills a FontProject with long curve outlines sized
 * from a byte target, and writes encodeProject's text straight to the file.
 */
#include "large_project.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "Quillmark/core/model/project_file.hpp"
#include "bench_controller.hpp"

namespace quillmark::bench {

std::string glyphPathData(int seed) {
    std::string data;
    // The outer contour comes first, then the inner one; each is an ellipse 1.3 times taller than
    // it is wide, closed by Z.
    for (const double radius : {40.0, 22.0}) {
        // seed % 7 shifts the centre right by 0 to 6, so neighbouring seeds give different data.
        const double cx = 50 + seed % 7, cy = 50;
        const int segments = 12;
        // There are thirteen points for 12 segments: point 0 is the M, and point 12, at angle 2π,
        // lands back on it.
        for (int i = 0; i <= segments; ++i) {
            const double a = 2 * M_PI * i / segments;
            const double x = cx + radius * std::cos(a), y = cy + radius * 1.3 * std::sin(a);
            char buffer[160];
            if (i == 0) {
                std::snprintf(buffer, sizeof buffer, "M%.3f %.3f", x, y);
            } else {
                // Control points sit either side of the segment's middle angle, 0.1 radians off.
                // They are pushed a little outside the curve, with factors of 1.05 and 1.36
                // against the endpoints' 1 and 1.3.
                const double b = 2 * M_PI * (i - 0.5) / segments;
                std::snprintf(buffer, sizeof buffer, " C%.3f %.3f %.3f %.3f %.3f %.3f",
                              cx + radius * 1.05 * std::cos(b - 0.1),
                              cy + radius * 1.36 * std::sin(b - 0.1),
                              cx + radius * 1.05 * std::cos(b + 0.1),
                              cy + radius * 1.36 * std::sin(b + 0.1), x, y);
            }
            data += buffer;
        }
        data += " Z ";
    }
    return data;
}

std::vector<std::string> writeSvgFiles(const std::filesystem::path& folder,
                                       const std::string& prefix) {
    std::vector<std::string> paths;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 1000; ++i) {
        const auto path = folder / (prefix + std::to_string(i) + ".svg");
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/"
                               "svg\" viewBox=\"0 0 100 100\">\n  <path fill=\"#000\" d=\""
                            << glyphPathData(i) << "\"/>\n</svg>\n";
        paths.push_back(path.string());
    }
    return paths;
}

void writeLargeProject(int glyphs, const std::vector<std::string>& svgFiles,
                       const std::string& path) {
    BenchController bench;
    bench.importFiles(svgFiles);
    bench.manager.editProject([glyphs](core::FontProject& project) {
        // Copies come from a snapshot taken before the loop, so appended copies are never copied
        // again. With 5,000 glyphs and 1,000 imported, copies 1 to 4 each add 1,000 renamed
        // glyphs; under 2,000 glyphs, none are added.
        const auto base = project.glyphs;
        for (int copy = 1; copy < glyphs / 1000; ++copy) {
            for (auto glyph : base) {
                glyph.id = core::Uuid::generate();
                glyph.name += "." + std::to_string(copy);
                project.glyphs.push_back(std::move(glyph));
            }
        }
        for (int i = 0; i < 500; ++i) {
            // Values run from -10 to -49 and repeat every 40 pairs.
            project.kerningPairs.push_back({core::Uuid::generate(), "glyph" + std::to_string(i),
                                            "glyph" + std::to_string(i + 1), -10.0 - i % 40});
        }
    });
    bench.saveAs(path);
}

void writeHugeGlyphsProject(int megabytes, int glyphs, const std::string& path) {
    core::FontProject project;
    const std::size_t target = static_cast<std::size_t>(megabytes) * 1000 * 1000;
    for (int g = 0; g < glyphs; ++g) {
        core::Glyph glyph;
        glyph.id = core::Uuid::generate();
        glyph.name = glyphs == 1 ? "huge" : "huge" + std::to_string(g);
        glyph.unicode = std::string(1, static_cast<char>('A' + g % 26));
        glyph.viewBox = {0, 0, 100, 100};
        glyph.boundingBox = {0, 0, 100, 100};
        glyph.storeMetrics({600, 50, 50, 0, 1});
        // A curve's text in the file is about 380 bytes, with its part of the path data.
        for (std::size_t i = 0; i < target / 380 / static_cast<std::size_t>(glyphs); ++i) {
            // Curves are laid out in rows of 1,000: x steps by 1/7 along a row, and y steps by 1/3
            // per row.
            const double x = static_cast<double>(i % 1000) / 7,
                         y = static_cast<double>(i / 1000) / 3;
            glyph.fontPath.push_back(
                core::PathCommand::curveTo({x, y}, {x + 1.25, y + 0.5}, {x + 2.5, y}));
            // Every 25th curve also adds one glyphPathData outline to the SVG path, so the glyph
            // carries both forms.
            if (i % 25 == 0) glyph.svgPath += glyphPathData(static_cast<int>(i));
        }
        project.glyphs.push_back(std::move(glyph));
    }
    std::ofstream(path, std::ios::binary) << core::encodeProject(project);
}

}  // namespace quillmark::bench
