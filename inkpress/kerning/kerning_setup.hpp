// The kerning step of font building: maps the document's pairs to final glyph names, writes them
// as a kern feature in feature-file text, prints the progress lines and compiles the text to GPOS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace inkpress::kerning {

// One kerning-pair object of the font-data document; a missing name is std::nullopt, a missing
// "value" is 0. The names are views into text that outlives the step.
struct KerningPairInput {
    std::optional<std::string_view> leftGlyph;
    std::optional<std::string_view> rightGlyph;
    double value = 0;
};

// The pair at an index of the document's order, asked once for each index in order. It throws
// the failure of a pair the document gives wrongly (a "value" that is not a number), which ends
// the step when it reaches that pair.
using KerningPairSource = std::function<KerningPairInput(std::size_t index)>;

// Whether a glyph name is written with a leading backslash in the feature text.
bool needsFeaEscape(const std::string& name);

// Prints the kerning lines on out (progress, the feature text, success or the error line) and a
// failure trace on err. Returns the GPOS table, or nothing when no pair was accepted or the
// compilation failed; it throws nothing from the compilation, only what pairAt throws.
// mapsHebrew says whether the font maps a character of the Hebrew script: the feature is then
// also registered under that script, without which HarfBuzz's Hebrew shaper ignores the GPOS.
std::optional<std::vector<std::uint8_t>> setupKerning(
    std::ostream& out, std::ostream& err, std::size_t pairCount, const KerningPairSource& pairAt,
    const std::vector<std::string>& glyphOrder, const std::map<std::string, std::string>& nameMap,
    bool mapsHebrew);

// The same for pairs held in a list.
std::optional<std::vector<std::uint8_t>> setupKerning(
    std::ostream& out, std::ostream& err, const std::vector<KerningPairInput>& pairs,
    const std::vector<std::string>& glyphOrder, const std::map<std::string, std::string>& nameMap,
    bool mapsHebrew);

}  // namespace inkpress::kerning
