#pragma once

// Benchmark data: glyph-sized SVG files and large projects made from them, as a user's import
// makes them.

#include <filesystem>
#include <string>
#include <vector>

namespace quillmark::bench {

// A typical glyph outline: an outer and an inner contour of 12 cubic segments each, as a
// drawing program writes them (about 1.5 KB of path data).
std::string glyphPathData(int seed);

// 1,000 glyph files in `folder` (created), named prefix0.svg to prefix999.svg.
std::vector<std::string> writeSvgFiles(const std::filesystem::path& folder,
                                       const std::string& prefix);

// Saves to `path` a project of `glyphs` glyphs (a multiple of 1,000): the 1,000 files of
// `svgFiles` imported, copied under new names and ids, with 500 kerning pairs.
void writeLargeProject(int glyphs, const std::vector<std::string>& svgFiles,
                       const std::string& path);

// Saves to `path` a project of `glyphs` glyphs whose outlines (the typical one, repeated) make the
// file about `megabytes` MB long, shared evenly among them.
void writeHugeGlyphsProject(int megabytes, int glyphs, const std::string& path);

}  // namespace quillmark::bench
