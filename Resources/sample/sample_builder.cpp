/*
 * Draws each capital as bitmap rows, merges the inked runs into rectangles and writes them as SVG
 * path data, one file per letter. buildSample then drives the controller through a new document,
 * the import of those files, the space and .notdef glyphs, names and kerning. The files must be
 * written before buildSample reads them from the same folder.
 */
#include "Resources/sample/sample_builder.hpp"

#include <array>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace quillmark::sample {

namespace {

constexpr int cell = 10;  // SVG units per grid cell; 7 rows give 70, that is 700 font units

using Bitmap = std::array<const char*, 7>;

// Our letters, drawn row by row from the top; '#' is ink.
const std::array<Bitmap, 26> letters{{
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"},                // I
    {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
}};

// Columns and rows are half-open, counted in grid cells.
struct Run {
    int start;
    int end;     // one past the last cell
    int top;     // first row
    int bottom;  // one past the last row
};

}  // namespace

std::string letterPathData(char letter) {
    // Rejecting anything else keeps the index into letters within its 26 bitmaps.
    if (letter < 'A' || letter > 'Z') {
        throw std::invalid_argument("not a capital letter");
    }
    // For example, 'C' - 'A' gives index 2.
    const Bitmap& bitmap = letters[static_cast<std::size_t>(letter - 'A')];
    // Runs of ink per row; a run that repeats the one above it extends that rectangle down.
    std::vector<Run> finished;
    std::vector<Run> open;
    for (int row = 0; row < 7; ++row) {
        std::vector<Run> next;
        const std::string line = bitmap[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(line.size());) {
            if (line[static_cast<std::size_t>(column)] != '#') {
                ++column;
                continue;
            }
            // Scans to the end of this ink run: on the row "#.###", a run starting at column 2
            // ends at 5.
            int end = column;
            while (end < static_cast<int>(line.size()) &&
                   line[static_cast<std::size_t>(end)] == '#') {
                ++end;
            }
            Run run{column, end, row, row + 1};
            // Only a run with exactly the same columns merges, and it keeps the top of the run
            // above it while its bottom becomes this row plus one. For H, the columns [0,1) and
            // [4,5) grow through rows 0 to 2. Row 3's [0,5) matches neither, so both finish with
            // bottom 3, and H ends with 5 rectangles.
            for (auto it = open.begin(); it != open.end(); ++it) {
                if (it->start == column && it->end == end) {
                    run.top = it->top;
                    // After erase the iterator is invalid, so the loop must stop. Erasing also
                    // lets only one run below extend a given open run.
                    open.erase(it);
                    break;
                }
            }
            next.push_back(run);
            column = end;
        }
        // Open runs that nothing below continued end at their last row.
        finished.insert(finished.end(), open.begin(), open.end());
        open = std::move(next);
    }
    // Runs still open after the seventh row reach the bottom of the grid at 7.
    finished.insert(finished.end(), open.begin(), open.end());

    std::string data;
    for (const auto& run : finished) {
        // Cells scale by cell: columns [1,4) on row 0 become x from 10 to 40 and y from 0 to 10.
        const int left = run.start * cell;
        const int right = run.end * cell;
        const int top = run.top * cell;
        const int bottom = run.bottom * cell;
        if (!data.empty()) {
            data += ' ';
        }
        // Clockwise on the page (y down), so every rectangle winds the same way.
        data += "M" + std::to_string(left) + " " + std::to_string(top) + " L" +
                std::to_string(right) + " " + std::to_string(top) + " L" + std::to_string(right) +
                " " + std::to_string(bottom) + " L" + std::to_string(left) + " " +
                std::to_string(bottom) + " Z";
    }
    return data;
}

void writeLetterSvgs(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::ofstream out(folder / (std::string(1, letter) + ".svg"));
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 50 70\">\n"
            << "  <path d=\"" << letterPathData(letter) << "\"/>\n"
            << "</svg>\n";
    }
}

void buildSample(core::ProjectManager& manager, const std::filesystem::path& folder,
                 const std::function<void()>& runQueues) {
    // A new document is started first, and runQueues lets the import land before the edits that
    // follow.
    manager.newProject();
    std::vector<std::string> files;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        files.push_back((folder / (std::string(1, letter) + ".svg")).string());
    }
    manager.importSVGFiles(files);
    runQueues();
    manager.addSpaceGlyph();
    manager.addNotdefGlyph();
    manager.editProject([](core::FontProject& project) {
        project.name = "Quillmark Sample";
        project.designer = "Quillmark";
        const struct {
            const char* left;
            const char* right;
            double value;
        } pairs[] = {{"A", "V", -80}, {"V", "A", -80}, {"A", "T", -50}, {"T", "A", -50},
                     {"L", "T", -60}, {"A", "Y", -60}, {"Y", "A", -60}};
        for (const auto& pair : pairs) {
            // Each kerning pair gets its own freshly generated id.
            project.kerningPairs.push_back(
                {core::Uuid::generate(), pair.left, pair.right, pair.value});
        }
    });
    // The selection is cleared last, after every edit of the build.
    manager.clearSelection();
}

}  // namespace quillmark::sample
