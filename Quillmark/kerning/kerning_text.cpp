/*
 * Implements the kerning views' text tests on the platform Unicode helpers: both first compose the
 * text to NFC, then search compares locale-lowercased, case-folded QStrings while ordering keeps
 * raw code points.
 */
#include "Quillmark/kerning/kerning_text.hpp"

#include <QLocale>
#include <QString>

#include "Quillmark/platform/unicode.hpp"

namespace quillmark::kerning {

namespace {

QString foldedForSearch(std::string_view text) {
    const QString composed = QString::fromStdString(platform::unicode::toNFC(text));
    return QLocale().toLower(composed).toCaseFolded();
}

}  // namespace

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part) {
    // Without this check an empty part would match every name, because QString::contains of an
    // empty string is true.
    if (part.empty()) {
        return false;
    }
    return foldedForSearch(text).contains(foldedForSearch(part));
}

std::u32string plainOrderKey(std::string_view text) {
    const std::vector<char32_t> points =
        platform::unicode::codePoints(platform::unicode::toNFC(text));
    return std::u32string(points.begin(), points.end());
}

}  // namespace quillmark::kerning
