#pragma once

// Reads one SVG file into a new glyph: name and character from the file's base name, path data
// from what the file draws (every shape, transform, style and stroke, as absolute path data in
// the file's user units), viewBox from the parsed path.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Quillmark/core/model/geometry.hpp"
#include "Quillmark/core/model/glyph.hpp"

namespace quillmark::core {

class SVGParser {
  public:
    struct AccentedGlyphName {
        char32_t character;
        std::string_view glyphName;
    };

    // Accented letters spelled out in glyph names by glyphName.
    static constexpr std::array<AccentedGlyphName, 28> accentedGlyphNames{{
        {0x00E4, "adieresis"},   {0x00F6, "odieresis"},   {0x00FC, "udieresis"},
        {0x00C4, "Adieresis"},   {0x00D6, "Odieresis"},   {0x00DC, "Udieresis"},
        {0x00DF, "germandbls"},  {0x00E0, "agrave"},      {0x00E8, "egrave"},
        {0x00EC, "igrave"},      {0x00F2, "ograve"},      {0x00F9, "ugrave"},
        {0x00E1, "aacute"},      {0x00E9, "eacute"},      {0x00ED, "iacute"},
        {0x00F3, "oacute"},      {0x00FA, "uacute"},      {0x00E2, "acircumflex"},
        {0x00EA, "ecircumflex"}, {0x00EE, "icircumflex"}, {0x00F4, "ocircumflex"},
        {0x00FB, "ucircumflex"}, {0x00F1, "ntilde"},      {0x00E7, "ccedilla"},
        {0x00E6, "ae"},          {0x0153, "oe"},          {0x00C6, "AE"},
        {0x0152, "OE"},
    }};

    // Glyph names (case-sensitive keys) with the character, as UTF-8, that each stands for;
    // built on first use and shared.
    static const std::unordered_map<std::string, std::string>& characterNames();

    // What reading one file gave: its glyph (none when the file is skipped), the lines it prints
    // on standard output, in order, and what its drawing holds that a font cannot.
    struct ReadResult {
        std::optional<Glyph> glyph;
        std::vector<std::string> lines;
        std::vector<std::string> omissions;
    };

    // Reads one file as parse does, printing nothing; safe to call from several threads at once.
    static ReadResult read(const std::filesystem::path& file);

    // A glyph from the file, or nothing after printing "Failed to read SVG file: <file URL>"
    // (unreadable, not UTF-8, not well-formed XML or refused as hostile, the reason in brackets
    // after the URL) or "Failed to extract path data from: <base name>" (a file that draws
    // nothing). A file that draws something a font cannot hold also prints
    // "Left out of <base name>: " and what was left out.
    static std::optional<Glyph> parse(const std::filesystem::path& file);

    // The glyph name for a base name: accented letters by name, other non-ASCII characters as
    // uniXXXX; "glyph" for an empty base name.
    static std::string glyphName(std::string_view baseName);

    // The character a base name stands for (a known glyph name, uniXXXX or U+XXXX, a single
    // letter or digit, or a _lower/.small or _upper/.capital form), or nothing.
    static std::optional<std::string> unicodeFromFileName(std::string_view baseName);

    // The box of the parsed path's absolute points, control points included, in SVG units;
    // (0, 0, 100, 100) when there is no point.
    static Rect pathBounds(std::string_view pathData);

    // The file's last component without its last extension, as UTF-8 (ill-formed bytes become
    // U+FFFD).
    static std::string baseName(const std::filesystem::path& file);

    // The location as a file URL (file:///...), bytes outside the path characters escaped.
    static std::string fileURL(const std::filesystem::path& file);
};

}  // namespace quillmark::core
