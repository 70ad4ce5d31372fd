// The kerning step of font building: maps the document's pairs to final glyph names, writes them
// as a kern feature in feature-file text, prints the progress lines and compiles the text to GPOS.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace inkpress::kerning {

// One kerning-pair object of the font-data document; a missing name is std::nullopt, a missing
// "value" is 0. A pair the document gives wrongly (a "value" that is not a number) carries its
// failure, which the step raises when it reaches that pair.
struct KerningPairInput {
    KerningPairInput(std::optional<std::string> left, std::optional<std::string> right,
                     double value, std::exception_ptr readError = nullptr)
        : leftGlyph(std::move(left)),
          rightGlyph(std::move(right)),
          value(value),
          readError(std::move(readError)) {}

    std::optional<std::string> leftGlyph;
    std::optional<std::string> rightGlyph;
    double value = 0;
    std::exception_ptr readError;
};

// Whether a glyph name is written with a leading backslash in the feature text.
bool needsFeaEscape(const std::string& name);

// Prints the kerning lines on out (progress, the feature text, success or the error line) and a
// failure trace on err. Returns the GPOS table, or nothing when no pair was accepted or the
// compilation failed; it throws nothing from the compilation, only a pair's readError.
std::optional<std::vector<std::uint8_t>> setupKerning(
    std::ostream& out, std::ostream& err, const std::vector<KerningPairInput>& pairs,
    const std::vector<std::string>& glyphOrder, const std::map<std::string, std::string>& nameMap);

}  // namespace inkpress::kerning
