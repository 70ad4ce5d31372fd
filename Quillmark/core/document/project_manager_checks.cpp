/*
 * Checks the current project for export problems, turns the findings into alert text, and asks the
 * user whether to export anyway. checkExportWarnings walks the glyphs once, collecting a few flags
 * and a bitset of the single-byte ASCII characters that begin a glyph's character. It then turns
 * these into findings with a severity and, for two of them, a fix action. exportWarningsText puts
 * a coloured mark before each finding. showExportWarnings posts to the main queue, and
 * runExportWarningsAlert then shows a two-button alert whose answer reaches the completion as a
 * bool.
 */
#include <algorithm>
#include <array>
#include <bitset>
#include <string>
#include <string_view>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/platform/unicode.hpp"

namespace quillmark::core {

namespace {

// ".notdef" or "notdef" in any case; an ASCII name is compared in place, without a copy.
bool isNotdefName(const std::string& name) {
    // Any byte of 0x80 or above sends the whole name through the platform's Unicode lowercasing;
    // otherwise the bytes are compared directly with no copy.
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        const std::string lower = platform::unicode::toLower(name);
        return lower == ".notdef" || lower == "notdef";
    }
    const auto equalsLower = [&name](std::string_view lower) {
        return name.size() == lower.size() &&
               std::equal(name.begin(), name.end(), lower.begin(), [](char c, char l) {
                   // Only A–Z are lowered, by adding 32 (for example 'N' = 78 becomes 'n' = 110),
                   // so ".NOTDEF" and "NotDef" match while other bytes must already equal the
                   // lowercase text.
                   return (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) == l;
               });
    };
    return equalsLower(".notdef") || equalsLower("notdef");
}

// The critical and warning severities each get their own mark; info, and any value outside the
// listed enumerators, fall through to the shared third mark.
const char* severityMark(ExportWarning::Severity severity) {
    switch (severity) {
        case ExportWarning::Severity::critical:
            return "\U0001F534";
        case ExportWarning::Severity::warning:
            return "\U0001F7E1";
        case ExportWarning::Severity::info:
            break;
    }
    return "\U0001F535";
}

}  // namespace

std::vector<ExportWarning> ProjectManager::checkExportWarnings() const {
    const auto& glyphs = currentProject_.glyphs;
    // Only the space among the characters, single ASCII letters and marks among the first
    // characters, and a .notdef name are looked for: one pass, whatever the project's size.
    bool hasSpace = false;
    bool hasNotdef = false;
    std::bitset<128> firstAscii;
    for (const auto& glyph : glyphs) {
        // The short-circuit stops calling isNotdefName once one .notdef name has been found.
        hasNotdef = hasNotdef || isNotdefName(glyph.name);
        if (glyph.unicode) {
            // Only a character that is exactly one space byte counts; a longer string that begins
            // with a space does not.
            hasSpace = hasSpace || *glyph.unicode == " ";
            // A non-ASCII first byte skips the grapheme split entirely, because such a character
            // can never set a bit below 128.
            if (!glyph.unicode->empty() &&
                static_cast<unsigned char>(glyph.unicode->front()) < 0x80) {
                const std::string first = platform::unicode::firstGrapheme(*glyph.unicode);
                // Only a first grapheme of one byte is recorded. "A" or "A." set bit 65, while "A"
                // followed by a combining acute forms one multi-byte grapheme and sets nothing.
                if (first.size() == 1) {
                    firstAscii.set(static_cast<unsigned char>(first[0]));
                }
            }
        }
    }

    // Counts every glyph, including glyphs that have no character.
    const std::size_t count = glyphs.size();

    std::vector<ExportWarning> findings;
    const auto add = [&](std::string title, std::string message, ExportWarning::Severity severity,
                         std::optional<ExportWarning::FixAction> fix) {
        // Each finding gets a freshly generated Uuid, so two runs never share identifiers.
        findings.push_back({Uuid::generate(), std::move(title), std::move(message), severity, fix});
    };

    if (!hasSpace) {
        add("Missing Space Character",
            "Your font doesn't have a space character. Text will not display correctly without it.",
            ExportWarning::Severity::critical, ExportWarning::FixAction::addSpace);
    }
    if (!hasNotdef) {
        add("Missing .notdef Glyph",
            "Fonts should have a .notdef glyph for missing characters. Some apps may show errors "
            "without it.",
            ExportWarning::Severity::warning, ExportWarning::FixAction::addNotdef);
    }
    // For example, a project with 10 glyphs gets "Your font has only 10 glyphs".
    if (count < 26) {
        add("Incomplete Character Set",
            "Your font has only " + std::to_string(count) +
                " glyphs. Consider adding A-Z at minimum for basic usability.",
            ExportWarning::Severity::info, std::nullopt);
    }
    std::string missing;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!firstAscii.test(static_cast<unsigned char>(letter))) {
            missing += letter;
        }
    }
    // A project with no uppercase letters at all gets no finding here. With A–Y present the
    // message is "Missing 1 uppercase letters: Z".
    if (!missing.empty() && missing.size() < 26) {
        add("Incomplete Uppercase",
            "Missing " + std::to_string(missing.size()) + " uppercase letters: " + missing,
            ExportWarning::Severity::info, std::nullopt);
    }
    // Only the first byte of each mark is tested against the bitset.
    const std::array<const char*, 4> punctuation{".", ",", "!", "?"};
    const bool hasPunctuation = std::any_of(
        punctuation.begin(), punctuation.end(),
        [&](const char* mark) { return firstAscii.test(static_cast<unsigned char>(mark[0])); });
    // Projects with fewer than 11 glyphs never get the punctuation finding.
    if (!hasPunctuation && count >= 11) {
        add("No Punctuation",
            "Consider adding basic punctuation (. , ! ?) for a more complete font.",
            ExportWarning::Severity::info, std::nullopt);
    }
    return findings;
}

// Each finding becomes a mark, a space and the title, then the message on its own line, followed
// by a blank line.
std::string ProjectManager::exportWarningsText(const std::vector<ExportWarning>& findings) {
    std::string text = "The following issues were found:\n\n";
    for (const auto& finding : findings) {
        text += severityMark(finding.severity);
        text += " " + finding.title + "\n" + finding.message + "\n\n";
    }
    text += "Do you want to continue with export?";
    return text;
}

void ProjectManager::showExportWarnings(std::vector<ExportWarning> findings,
                                        std::function<void(bool)> completion) {
    services_.mainQueue.post(
        guarded([this, findings = std::move(findings), completion = std::move(completion)] {
            runExportWarningsAlert(findings, completion);
        }));
}

void ProjectManager::runExportWarningsAlert(const std::vector<ExportWarning>& findings,
                                            std::function<void(bool)> completion) {
    const bool critical = std::any_of(findings.begin(), findings.end(), [](const auto& finding) {
        return finding.severity == ExportWarning::Severity::critical;
    });
    platform::AlertRequest alert;
    // A single critical finding is enough to give the whole alert the critical style.
    alert.style = critical ? platform::AlertStyle::critical : platform::AlertStyle::warning;
    alert.title = "Export Warnings";
    alert.message = exportWarningsText(findings);
    alert.buttons = {"Export Anyway", "Cancel"};
    services_.dialogs.showAlert(std::move(alert),
                                guarded([completion](int button) { completion(button == 0); }));
}

}  // namespace quillmark::core
