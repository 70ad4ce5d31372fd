/*
 * Tests ProjectManager::checkExportWarnings and showExportWarnings through the ControllerTest
 * fixture. The checks cover which findings a document yields, in what order, and with what
 * message, severity and fix action. They also cover how the warnings alert is built, posted and
 * answered. The titles helper reduces findings to their titles, and lettersFrom builds runs of
 * single-letter glyphs.
 */
#include <gtest/gtest.h>

#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

std::vector<std::string> titles(const std::vector<ExportWarning>& findings) {
    std::vector<std::string> result;
    for (const auto& finding : findings) {
        result.push_back(finding.title);
    }
    return result;
}

// Builds one glyph per char from first to last inclusive, each named and mapped by that letter;
// 'A' to 'Y' gives 25 glyphs.
std::vector<Glyph> lettersFrom(char first, char last) {
    std::vector<Glyph> glyphs;
    for (char c = first; c <= last; ++c) {
        glyphs.push_back(makeGlyph(std::string(1, c), std::string(1, c)));
    }
    return glyphs;
}

// An empty project yields exactly three findings, in the order critical, warning, info. The info
// finding has no fix action and reports the glyph count, here 0.
TEST_F(ControllerTest, AnEmptyProjectLacksSpaceNotdefAndGlyphs) {
    const auto findings = manager().checkExportWarnings();
    ASSERT_EQ(titles(findings),
              (std::vector<std::string>{"Missing Space Character", "Missing .notdef Glyph",
                                        "Incomplete Character Set"}));
    EXPECT_EQ(findings[0].message,
              "Your font doesn't have a space character. Text will not display correctly without "
              "it.");
    EXPECT_EQ(findings[0].severity, ExportWarning::Severity::critical);
    EXPECT_EQ(findings[0].fixAction, ExportWarning::FixAction::addSpace);
    EXPECT_EQ(findings[1].message,
              "Fonts should have a .notdef glyph for missing characters. Some apps may show "
              "errors without it.");
    EXPECT_EQ(findings[1].severity, ExportWarning::Severity::warning);
    EXPECT_EQ(findings[1].fixAction, ExportWarning::FixAction::addNotdef);
    EXPECT_EQ(findings[2].message,
              "Your font has only 0 glyphs. Consider adding A-Z at minimum for basic usability.");
    EXPECT_EQ(findings[2].severity, ExportWarning::Severity::info);
    EXPECT_FALSE(findings[2].fixAction);
}

// Each spelling gets a fresh project, so the only .notdef candidate is the glyph added in that
// pass. No spelling may leave the .notdef finding.
TEST_F(ControllerTest, NotdefIsFoundWhateverItsCase) {
    for (const char* name : {"NOTDEF", ".NotDef", "notdef"}) {
        manager().newProject();
        addGlyphs({makeGlyph(name)});
        const auto found = titles(manager().checkExportWarnings());
        EXPECT_EQ(std::count(found.begin(), found.end(), "Missing .notdef Glyph"), 0) << name;
    }
}

// A to Y plus space and .notdef leave only Z missing among the capitals, and there is no
// punctuation. No Incomplete Character Set finding appears for these 27 glyphs.
TEST_F(ControllerTest, MissingCapitalsAndPunctuationAreListed) {
    auto glyphs = lettersFrom('A', 'Y');
    glyphs.push_back(makeGlyph("space", " "));
    glyphs.push_back(makeGlyph(".notdef"));
    addGlyphs(std::move(glyphs));
    const auto findings = manager().checkExportWarnings();
    ASSERT_EQ(titles(findings),
              (std::vector<std::string>{"Incomplete Uppercase", "No Punctuation"}));
    EXPECT_EQ(findings[0].message, "Missing 1 uppercase letters: Z");
    EXPECT_EQ(findings[1].message,
              "Consider adding basic punctuation (. , ! ?) for a more complete font.");
}

// Characters are optional strings so that a missing value and an empty text can both be tested.
// Glyphs are named g0, g1 and so on by their position.
TEST_F(ControllerTest, CharacterTestsUseTheFirstCharacterExactly) {
    struct Case {
        std::vector<std::optional<std::string>> characters;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Ten glyphs without punctuation: no punctuation finding; eleven: there is one.
        {{" ", "a", "b", "c", "d", "e", "f", "g", "h", "i"},
         {"Missing .notdef Glyph", "Incomplete Character Set"}},
        {{" ", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
         {"Missing .notdef Glyph", "Incomplete Character Set", "No Punctuation"}},
        // Lower-case a does not count for A; "?!" counts through its first character; "  " is not
        // the space character; an empty text is a character value but has no first character.
        {{"a", "?!", "  ", "", std::nullopt, "B", "C", "D", "E", "F", "G"},
         {"Missing Space Character", "Missing .notdef Glyph", "Incomplete Character Set",
          "Incomplete Uppercase"}},
    };
    for (const auto& c : cases) {
        manager().newProject();
        std::vector<Glyph> glyphs;
        for (const auto& character : c.characters) {
            glyphs.push_back(makeGlyph("g" + std::to_string(glyphs.size()), character));
        }
        addGlyphs(std::move(glyphs));
        const auto findings = manager().checkExportWarnings();
        EXPECT_EQ(titles(findings), c.expected);
        // Only the third case ends with Incomplete Uppercase. There B to G cover six capitals and
        // lower-case a does not count for A, so 26 - 6 = 20 remain: A plus H to Z.
        if (titles(findings).back() == "Incomplete Uppercase") {
            EXPECT_EQ(findings.back().message,
                      "Missing 20 uppercase letters: AHIJKLMNOPQRSTUVWXYZ");
        }
    }
}

// The two runs match title for title, but every finding gets a new id, so ids cannot pair findings
// across runs.
TEST_F(ControllerTest, EveryRunGivesFreshIds) {
    const auto first = manager().checkExportWarnings();
    const auto second = manager().checkExportWarnings();
    ASSERT_EQ(titles(first), titles(second));
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i].id, second[i].id);
    }
}

// Erasing the first two findings of an empty project leaves only the info finding, which picks the
// warning style. The full list, with a critical finding, picks the critical style. Answer 0
// (Export Anyway) reaches the callback as true, answer 1 (Cancel) as false.
TEST_F(ControllerTest, WarningsAlertListsFindingsAndPicksItsStyle) {
    auto& pm = manager();
    std::vector<bool> answers;
    auto infoOnly = pm.checkExportWarnings();
    infoOnly.erase(infoOnly.begin(), infoOnly.begin() + 2);
    pm.showExportWarnings(infoOnly, [&](bool go) { answers.push_back(go); });
    EXPECT_TRUE(dialogs.alertRequests().empty()) << "posted, not shown at once";
    // The alert is posted to the main queue, so it appears only once the queue runs.
    queue.runPending();
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    const auto& infoAlert = dialogs.alertRequests()[0];
    EXPECT_EQ(infoAlert.style, platform::AlertStyle::warning);
    EXPECT_EQ(infoAlert.title, "Export Warnings");
    EXPECT_EQ(infoAlert.message,
              "The following issues were found:\n\n\U0001F535 Incomplete Character Set\nYour font "
              "has only 0 glyphs. Consider adding A-Z at minimum for basic usability.\n\nDo you "
              "want to continue with export?");
    EXPECT_EQ(infoAlert.buttons, (std::vector<std::string>{"Export Anyway", "Cancel"}));
    dialogs.answerAlert(0);

    pm.showExportWarnings(pm.checkExportWarnings(), [&](bool go) { answers.push_back(go); });
    queue.runPending();
    const auto& mixed = dialogs.alertRequests()[1];
    EXPECT_EQ(mixed.style, platform::AlertStyle::critical);
    // Each finding's line starts with a marker character chosen by its severity, followed by its
    // title.
    EXPECT_NE(mixed.message.find("\U0001F534 Missing Space Character\n"), std::string::npos);
    EXPECT_NE(mixed.message.find("\U0001F7E1 Missing .notdef Glyph\n"), std::string::npos);
    dialogs.answerAlert(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace quillmark::core::testing
