// Dropping SVG files when the user's temporary folder cannot take the copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "Quillmark/core/drop/svg_drop_delegate.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

// Sets TMPDIR for the scope of a test and puts the old value back.
class TemporaryFolderVariable {
  public:
    // Remembers the current TMPDIR, if there is one, before overwriting it, so the destructor can
    // restore it or unset it when there was none.
    explicit TemporaryFolderVariable(const std::string& value) {
        if (const char* old = std::getenv("TMPDIR")) {
            old_ = old;
        }
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TemporaryFolderVariable() {
        if (old_) {
            ::setenv("TMPDIR", old_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // Not copyable, so only one object ever restores the variable.
    TemporaryFolderVariable(const TemporaryFolderVariable&) = delete;
    TemporaryFolderVariable& operator=(const TemporaryFolderVariable&) = delete;

  private:
    std::optional<std::string> old_;
};

class DropTest : public ControllerTest {
  protected:
    std::vector<std::string> dropLog;

    // Builds a fresh delegate on the fixture's manager and queues, and passes every path as an
    // item. It then runs the queues so that copying and importing have finished before the test
    // checks.
    void drop(const std::vector<std::string>& files) {
        SVGDropDelegate delegate({.projectManager = manager(),
                                  .mainQueue = queue,
                                  .background = background,
                                  .log = [this](const std::string& l) { dropLog.push_back(l); }});
        std::vector<SVGDropDelegate::Item> items;
        for (const auto& file : files) {
            items.push_back({true, file});
        }
        EXPECT_TRUE(delegate.performDrop(items));
        runQueues();
    }
};

// A missing folder and a path that is a plain file are both tried. In each, both drops must fail
// separately with a logged line, import nothing and show no alert.
TEST_F(DropTest, AnUnusableTemporaryFolderFailsEachCopyWithoutAnAlert) {
    const std::string svg = writeSvg("A", "M0 0L10 0L10 10Z");
    const std::string notAFolder = writeFile("plain-file", "x");
    for (const std::string& value : {(folder() / "missing").string(), notAFolder}) {
        SCOPED_TRACE(value);
        dropLog.clear();
        TemporaryFolderVariable variable(value);
        // The same file dropped twice gives two log lines, so a failure is reported per item
        // rather than once per drop.
        drop({svg, svg});
        ASSERT_EQ(dropLog.size(), 2u);
        for (const auto& line : dropLog) {
            EXPECT_EQ(
                line.rfind("✗ Failed to read SVG: The temporary folder is not available: ", 0), 0u)
                << line;
        }
        EXPECT_TRUE(glyphNames().empty());
        EXPECT_TRUE(dialogs.alertRequests().empty());
    }
    // The failing copies must not create the missing temporary folder.
    EXPECT_FALSE(std::filesystem::exists(folder() / "missing"));
}

TEST_F(DropTest, AWorkingTemporaryFolderTakesTheCopiesAndIsCleanedUp) {
    const std::string svg = writeSvg("B", "M0 0L10 0L10 10Z");
    const auto temporary = folder() / "tmp";
    std::filesystem::create_directories(temporary);
    TemporaryFolderVariable variable(temporary.string());
    drop({svg});
    EXPECT_EQ(dropLog, std::vector<std::string>{"✓ Fresh SVG data loaded for: B.svg"});
    EXPECT_EQ(glyphNames(), std::vector<std::string>{"B"});
    // The copy placed in the temporary folder is removed after the import, leaving the folder
    // empty.
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

}  // namespace
}  // namespace quillmark::core::testing
