// Opening a project file that changes while it is read, and opening the same file again after it
// changed between opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/project_file_window.hpp"
#include "tests/core/document/controller_fixture.hpp"
#include "tests/support/held_files.hpp"

extern "C" void quillmark_read_shim_cut_file_after(const char* path, long long after,
                                                   long long size);

namespace quillmark::core::testing {
namespace {

using quillmark::testing::descriptorsOf;
using quillmark::testing::mappingsOf;

const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// A project of several pages of text.
std::string largeProject(const std::string& firstName) {
    FontProject project;
    for (int i = 0; i < 40; ++i) {
        project.glyphs.push_back(makeGlyph(i == 0 ? firstName : "g" + std::to_string(i), "A"));
    }
    return encodeProject(project);
}

// A project of a dozen glyphs of 512 KB each, whose path text is most of the file: more than an
// open reads at once.
std::string longGlyphsProject() {
    FontProject project;
    for (int i = 0; i < 12; ++i) {
        Glyph glyph = makeGlyph("g" + std::to_string(i), "A");
        glyph.svgPath.assign(512 * 1024, 'a' + i % 26);
        project.glyphs.push_back(std::move(glyph));
    }
    return encodeProject(project);
}

TEST_F(ControllerTest, AProjectFileCutWhileItIsReadFailsToOpenAndLeavesTheDocumentAlone) {
    const std::string text = largeProject("First");
    ASSERT_GT(text.size(), 3 * page);
    const std::string longGlyphs = longGlyphsProject();
    const std::size_t readSize = ProjectFileWindow::defaultReadSize;
    ASSERT_GT(longGlyphs.size(), readSize + 2 * page);
    // Not in the writer's layout: read whole, for the full reader.
    const std::string otherLayout = [&] {
        std::string changed = text;
        return changed.replace(changed.find("\"glyphs\" : ["), 12, "\"glyphs\":[");
    }();
    const struct {
        const char* what;
        const std::string& text;
        std::size_t after;  // the bytes read before the cut
        std::size_t cutTo;
    } cases[] = {
        {"to a page before it is read", text, 0, page},
        {"to nothing before it is read", text, 0, 0},
        {"inside its last page before it is read", text, 0, text.size() - 2},
        // Cut while the text is read and parsed a part at a time: no part read before the cut may
        // pass for the file.
        {"inside the first glyph as the first part is read", longGlyphs, 50000, 100000},
        {"to nothing as a later part is read", longGlyphs, readSize + 1000, 0},
        {"inside its last page as the last part is read", longGlyphs, longGlyphs.size() - 100,
         longGlyphs.size() - 2},
        {"made longer as it is read", longGlyphs, 50000, longGlyphs.size() + 100},
        {"as it is read again whole", otherLayout, otherLayout.size() + 1000,
         otherLayout.size() / 2},
    };
    auto& pm = manager();
    addGlyphs({makeGlyph("Kept")});
    const Uuid projectId = pm.currentProject().id;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeFile("Cut.fontproj", c.text);
        recent.setRecentProjects({path});
        quillmark_read_shim_cut_file_after(path.c_str(), static_cast<long long>(c.after),
                                           static_cast<long long>(c.cutTo));
        pm.openRecentProject(path);
        queue.runPending();
        ASSERT_EQ(std::filesystem::file_size(path), c.cutTo) << "the shim cut the file";
        ASSERT_FALSE(dialogs.alertRequests().empty());
        EXPECT_EQ(dialogs.alertRequests().back().title, "Open Failed");
        EXPECT_EQ(dialogs.alertRequests().back().message,
                  "Could not open project: \"Cut.fontproj\" could not be read from \"" +
                      folder().string() + "\": the file changed while it was read");
        EXPECT_EQ(pm.currentProject().id, projectId);
        EXPECT_EQ(glyphNames(), std::vector<std::string>{"Kept"});
        EXPECT_FALSE(pm.currentProjectURL());
        EXPECT_TRUE(recent.recentProjects().empty());
    }
    // The same files, whole again, open.
    for (const std::string* whole : {&text, &longGlyphs, &otherLayout}) {
        const std::string path = writeFile("Cut.fontproj", *whole);
        pm.loadProject(path);
        EXPECT_EQ(encodeProject(pm.currentProject()), encodeProject(decodeProject(*whole)));
    }
}

// Once an open is over, opened or failed, the file may be unmounted, and a file deleted meanwhile
// gives its room back: no descriptor of it and no mapping of it are left.
TEST_F(ControllerTest, AnOpenHoldsNothingOfTheFileOnceItIsOver) {
    const std::string project = largeProject("Held");
    const struct {
        const char* what;
        std::string text;
        bool opens;
    } cases[] = {
        {"opened", project, true},
        {"broken", project.substr(0, project.size() / 2), false},
        {"not a project", std::string(3 * page, ' ') + "[]", false},
    };
    auto& pm = manager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeFile("Held.fontproj", c.text);
        if (c.opens) {
            ASSERT_NO_THROW(pm.loadProject(path));
            // Opening it again reads the file anew, as it is now.
            ASSERT_NO_THROW(pm.loadProject(path));
        } else {
            EXPECT_THROW(pm.loadProject(path), ProjectLoadError);
        }
        EXPECT_EQ(descriptorsOf(path), 0);
        EXPECT_EQ(mappingsOf(path), 0);
    }
}

TEST_F(ControllerTest, OpeningTheSameFileAgainShowsWhatItHoldsNow) {
    auto& pm = manager();
    const std::string path = writeFile("Again.fontproj", largeProject("First"));
    pm.loadProject(path);
    ASSERT_EQ(glyphNames().front(), "First");

    // Rewritten in place at the same size, saved over (a new file under the name), then cut.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"Fifth", largeProject("Fifth")},
        {"Saved", ""},
        {"Short", encodeProject([] {
             FontProject p;
             p.glyphs.push_back(makeGlyph("Short"));
             return p;
         }())},
    };
    for (const auto& [name, text] : steps) {
        SCOPED_TRACE(name);
        if (text.empty()) {
            pm.editProject([&](FontProject& p) { p.glyphs.front().name = name; });
            pm.saveProject();
            pm.editProject([](FontProject& p) { p.glyphs.front().name = "Unsaved"; });
        } else {
            writeFile("Again.fontproj", text);
        }
        pm.loadProject(path);
        EXPECT_EQ(glyphNames().front(), name);
        EXPECT_EQ(encodeProject(pm.currentProject()), readFile(path));
    }
}

TEST_F(ControllerTest, AProjectFromAPipeOpensThroughAPlainRead) {
    const std::string text = largeProject("Piped");
    const std::string path = (folder() / "Piped.fontproj").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    std::thread writer([&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            ASSERT_GT(n, 0);
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    manager().loadProject(path);
    writer.join();
    EXPECT_EQ(encodeProject(manager().currentProject()), text);
}

}  // namespace
}  // namespace quillmark::core::testing
