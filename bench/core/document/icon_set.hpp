#pragma once

// Benchmark data: an icon set as current sets draw them, on a 24 by 24 grid with round-capped,
// round-joined strokes in currentColor, shapes of every kind, transformed groups and a style sheet.

#include <filesystem>
#include <string>
#include <vector>

namespace quillmark::bench {

// The text of icon number `index` (the same index gives the same drawing).
std::string iconSvg(int index);

// `count` icons in `folder` (created), named icon0.svg, icon1.svg, ...
std::vector<std::string> writeIconSet(const std::filesystem::path& folder, int count);

}  // namespace quillmark::bench
