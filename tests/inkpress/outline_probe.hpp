// Test helpers: glyph outlines as FreeType reads them from a font file, and as the font-data
// document describes them, flattened to points for comparison.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace inkpress::testing {

struct Pt {
    double x = 0, y = 0;
};
using Polyline = std::vector<Pt>;  // one closed contour, flattened

struct FreeTypeGlyph {
    bool loaded = false;
    std::vector<Pt> points;  // the outline's points as stored (on and off curve)
    std::vector<Polyline> contours;
    int advance = 0;
};

// Loads every glyph of the font unscaled; returns them by glyph name. Fails the test when
// FreeType cannot open the font.
std::map<std::string, FreeTypeGlyph> loadWithFreeType(const std::filesystem::path& font);

struct DocumentGlyph {
    std::vector<Polyline> contours;  // flattened, closed
    std::vector<Pt> roundedPoints;   // start, controls and ends rounded, as CFF stores them
};

// The glyphs of a font-data document by raw name (contours that drew nothing are dropped).
std::map<std::string, DocumentGlyph> readDocumentGlyphs(const std::filesystem::path& json);

// Largest distance from a point of one outline to the other outline, both ways.
double outlineDistance(const std::vector<Polyline>& a, const std::vector<Polyline>& b);

// Advance of the second glyph position when HarfBuzz shapes the text (font units), through
// FreeType so that every flavour can be read.
std::vector<int> shapedAdvances(const std::filesystem::path& font, const std::string& text);

}  // namespace inkpress::testing
