/*
 * Unit tests for the platform-neutral dialog layer. The first test checks withExtension's naming
 * rule: the chosen extension replaces a suffix only when that suffix is in the list of replaceable
 * formats, and is otherwise appended. The second test checks ScriptedDialogs. An alert or panel
 * with a queued answer is answered at once. Any other alert or panel is held until the test
 * answers it. Every request is recorded for later inspection.
 */
#include <gtest/gtest.h>

#include "Quillmark/platform/scripted_dialogs.hpp"

namespace quillmark::platform {
namespace {

TEST(WithExtension, EnforcesTheChosenExtensionOnATypedName) {
    // These are the only suffixes withExtension may replace; any other suffix, such as "txt" or
    // the "2" of "v1.2", stays in the name.
    const std::vector<std::string> formats{"otf", "ttf", "woff", "woff2"};
    struct Case {
        std::string name;
        std::string extension;
        std::string expected;
    };
    // For example, "My Font.woff" with woff2 loses ".woff" because woff is in the list, giving "My
    // Font.woff2". An empty name becomes just ".otf".
    for (const Case& c : std::vector<Case>{
             {"My Font", "otf", "My Font.otf"},
             {"My Font.otf", "otf", "My Font.otf"},
             {"My Font.otf", "woff2", "My Font.woff2"},
             {"My Font.woff", "woff2", "My Font.woff2"},
             {"My Font.woff2", "woff", "My Font.woff"},
             {"v1.2", "ttf", "v1.2.ttf"},
             {"/home/u/Font.ttf", "otf", "/home/u/Font.otf"},
             {"notes.txt", "otf", "notes.txt.otf"},
             {"", "otf", ".otf"},
         }) {
        // Streaming the name labels a failing row in the gtest output.
        EXPECT_EQ(withExtension(c.name, c.extension, formats), c.expected) << c.name;
    }
    // Without a format list no suffix counts as replaceable, so ".otf" stays and ".ttf" is
    // appended.
    EXPECT_EQ(withExtension("Font.otf", "ttf"), "Font.otf.ttf");  // nothing replaceable given
}

TEST(ScriptedDialogs, QueuedAnswersArriveAtOnceOthersWaitForTheTest) {
    ScriptedDialogs dialogs;
    // Because an answer is queued, the callback runs inside showAlert itself, before the check
    // below.
    dialogs.queueAlertAnswer(1);
    int pressed = -1;
    dialogs.showAlert({AlertStyle::warning,
                       "Export Warnings",
                       "details",
                       {"Export Anyway", "Cancel"},
                       std::nullopt},
                      [&](int index) { pressed = index; });
    EXPECT_EQ(pressed, 1);

    std::optional<std::vector<std::string>> chosen;
    bool called = false;
    dialogs.showOpenPanel({"Select SVG files to import as glyphs", {"svg"}, true},
                          [&](std::optional<std::vector<std::string>> paths) {
                              called = true;
                              chosen = std::move(paths);
                          });
    // No open answer was queued, so the request is held as waiting and the callback has not run.
    EXPECT_FALSE(called);
    EXPECT_EQ(dialogs.waitingCount(), 1u);
    EXPECT_TRUE(dialogs.answerOpen(std::vector<std::string>{"/a.svg", "/b.svg"}));
    EXPECT_TRUE(called);
    EXPECT_EQ(chosen, (std::vector<std::string>{"/a.svg", "/b.svg"}));
    // The only waiting panel has been answered, so there is nothing left to answer and the call
    // returns false.
    EXPECT_FALSE(dialogs.answerOpen(std::nullopt));

    // Starting with a value makes the queued nullopt (a cancelled save) visible as has_value
    // turning false.
    std::optional<SavePanelResult> saved{SavePanelResult{"unset", 0}};
    dialogs.queueSaveAnswer(std::nullopt);
    dialogs.showSavePanel(
        {"Export font", "My Font", {}, FormatPopup{"Format:", {{"OpenType (.otf)", "otf"}}, 0}},
        [&](std::optional<SavePanelResult> result) { saved = result; });
    EXPECT_FALSE(saved.has_value());

    // A request is recorded whether it was answered from the queue or by the test.
    ASSERT_EQ(dialogs.alertRequests().size(), 1u);
    EXPECT_EQ(dialogs.alertRequests()[0].title, "Export Warnings");
    EXPECT_EQ(dialogs.alertRequests()[0].buttons[1], "Cancel");
    ASSERT_EQ(dialogs.openRequests().size(), 1u);
    EXPECT_TRUE(dialogs.openRequests()[0].allowsMultipleSelection);
    ASSERT_EQ(dialogs.saveRequests().size(), 1u);
    EXPECT_EQ(dialogs.saveRequests()[0].formatPopup->options[0].extension, "otf");
}

}  // namespace
}  // namespace quillmark::platform
