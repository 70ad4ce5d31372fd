// Opening a project file that changes while it is read, and opening the same file again after it
// changed between opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>

#include "Quillmark/core/model/project_file.hpp"
#include "fileread/file_window.hpp"
#include "tests/core/document/controller_fixture.hpp"
#include "tests/support/held_files.hpp"
#include "tests/support/read_shim.h"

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
    const std::size_t readSize = fileread::FileWindow::defaultReadSize;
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

// A file rewritten in place at the same size, or one that fails, while it is read: the alert
// says so, whatever the parts read, and the document stays as it was.
TEST_F(ControllerTest, AProjectFileRewrittenOrFailingWhileItIsReadFailsToOpen) {
    const std::string first = longGlyphsProject();
    // The same size, other glyph names and text.
    std::string second = first;
    for (std::size_t at = second.find("\"g"); at != std::string::npos;
         at = second.find("\"g", at + 1)) {
        second[at + 1] = 'h';
    }
    std::replace(second.begin(), second.end(), 'a', 'z');
    ASSERT_EQ(second.size(), first.size());
    const std::string changed = "the file changed while it was read";
    const std::size_t readSize = fileread::FileWindow::defaultReadSize;
    const struct {
        const char* what;
        std::string text;
        void (*act)(const std::string& path, const std::string& other);
        std::string reason;
    } cases[] = {
        {"rewritten as the first glyph is read", first,
         [](const std::string& path, const std::string& other) {
             quillmark_read_shim_rewrite_file_after(path.c_str(), 1000, other.data(), other.size());
         },
         changed},
        {"rewritten as a later glyph is read", first,
         [](const std::string& path, const std::string& other) {
             quillmark_read_shim_rewrite_file_after(path.c_str(), 5 * 1024 * 1024, other.data(),
                                                    other.size());
         },
         changed},
        {"empty, and written as it is read", "",
         [](const std::string& path, const std::string& other) {
             quillmark_read_shim_rewrite_file_after(path.c_str(), 0, other.data(), 20);
         },
         changed},
        {"failing as a later part is read", first,
         [](const std::string& path, const std::string&) {
             quillmark_read_shim_fail_reads_after(path.c_str(), readSize + 1000, EIO);
         },
         "Input/output error"},
        {"failing as it is read again whole", first.substr(0, 2000) + " " + first.substr(2000),
         [](const std::string& path, const std::string&) {
             quillmark_read_shim_fail_reads_after(path.c_str(), 5 * 1024 * 1024, EIO);
         },
         "Input/output error"},
    };
    auto& pm = manager();
    addGlyphs({makeGlyph("Kept")});
    const Uuid projectId = pm.currentProject().id;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (folder() / "Changing.fontproj").string();
        ASSERT_TRUE(quillmark::testing::writeFileSavedEarlier(path, c.text));
        recent.setRecentProjects({path});
        c.act(path, second);
        pm.openRecentProject(path);
        quillmark_read_shim_stop();
        queue.runPending();
        ASSERT_FALSE(dialogs.alertRequests().empty());
        EXPECT_EQ(dialogs.alertRequests().back().title, "Open Failed");
        EXPECT_EQ(dialogs.alertRequests().back().message,
                  "Could not open project: \"Changing.fontproj\" could not be read from \"" +
                      folder().string() + "\": " + c.reason);
        EXPECT_EQ(pm.currentProject().id, projectId);
        EXPECT_EQ(glyphNames(), std::vector<std::string>{"Kept"});
        EXPECT_EQ(descriptorsOf(path), 0);
    }
}

// Where the file system's clock is too coarse to show a rewrite, a project file just written and
// rewritten at the same size while it is read keeps its times; a second read finds the change,
// whether the file was read a glyph at a time or whole. Unchanged, it opens.
TEST_F(ControllerTest, AProjectRewrittenUnderACoarseClockFailsToOpen) {
    const std::string first = longGlyphsProject();
    const struct {
        const char* what;
        std::string text;
        long long after;
    } cases[] = {
        {"in the writer's layout, rewritten as the first glyph is read", first, 1000},
        {"in the writer's layout, rewritten as the last glyph is read", first,
         static_cast<long long>(first.size()) - 1000},
        {"read whole, rewritten as it is read again",
         first.substr(0, 2000) + " " + first.substr(2000),
         static_cast<long long>(first.size()) + 5000},
    };
    auto& pm = manager();
    addGlyphs({makeGlyph("Kept")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (folder() / "Fresh.fontproj").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        // A project too, with other glyph names.
        std::string other = c.text;
        for (std::size_t at = other.find("\"g"); at != std::string::npos;
             at = other.find("\"g", at + 1)) {
            other[at + 1] = 'h';
        }
        ASSERT_TRUE(quillmark_read_shim_keep_times(path.c_str(), 0));
        quillmark_read_shim_rewrite_file_after(path.c_str(), c.after, other.data(), other.size());
        std::string outcome = "opened";
        try {
            pm.loadProject(path);
        } catch (const ProjectLoadError& error) {
            outcome = error.what();
        }
        quillmark_read_shim_stop();
        ASSERT_TRUE(readFile(path) == other) << "the shim did not rewrite the file";
        EXPECT_EQ(outcome, "\"Fresh.fontproj\" could not be read from \"" + folder().string() +
                               "\": the file changed while it was read");
        EXPECT_EQ(glyphNames(), std::vector<std::string>{"Kept"});
        EXPECT_EQ(descriptorsOf(path), 0);
    }
    const std::string path = (folder() / "Unchanged.fontproj").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << first;
    pm.loadProject(path);
    EXPECT_EQ(glyphNames().size(), 12u);
}

// A pipe or a device is refused at once, never waited on or read without end; a file larger
// than memory is refused by its size; neither keeps a descriptor.
TEST_F(ControllerTest, OnlyARegularFileThatFitsInMemoryIsOpened) {
    const std::string fifo = (folder() / "Pipe.fontproj").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string device = (folder() / "Zero.fontproj").string();
    std::filesystem::create_symlink("/dev/zero", device);
    const std::string huge = (folder() / "Huge.fontproj").string();
    writeFile("Huge.fontproj", "");
    ASSERT_EQ(::truncate(huge.c_str(), 1'100'000'000'000LL), 0);
    const std::string status = (folder() / "Status.fontproj").string();
    std::filesystem::create_symlink("/proc/self/status", status);
    const struct {
        const std::string& path;
        std::string reason;
    } cases[] = {
        {fifo, "it is not a regular file"},
        {device, "it is not a regular file"},
        {huge, "it is too large to open (1.1 TB)"},
        // A file of /proc says it is empty; what it gives past that is never waited on or read
        // on without end.
        {status, "the file changed while it was read"},
    };
    auto& pm = manager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto opened = std::async(std::launch::async, [&] {
            try {
                pm.loadProject(c.path);
            } catch (const ProjectLoadError& error) {
                return std::string(error.what());
            }
            return std::string("opened");
        });
        if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Waiting for a writer: give it one, so that the test ends.
            ::close(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
            FAIL() << "the open waited";
        }
        const std::filesystem::path location(c.path);
        EXPECT_EQ(opened.get(), "\"" + location.filename().string() +
                                    "\" could not be read from \"" + folder().string() +
                                    "\": " + c.reason);
        EXPECT_EQ(descriptorsOf(c.path), 0);
    }
}

// What /proc/self/status says of the process's memory, in bytes: "VmRSS" now, "VmHWM" at most.
std::size_t statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key + ":")) return std::stoull(line.substr(key.size() + 1)) * 1024;
    }
    return 0;
}

// One glyph of about 20 MB opens within a few times its size of memory at most, and afterwards
// the program holds the document and the reader's memory of a bounded size only: nothing of the
// parser that the glyph made grow, nor of the file's text.
TEST_F(ControllerTest, AnOpenOfOneHugeGlyphHoldsTheDocumentOnlyOnceItIsOver) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: the figures say nothing";
#endif
    std::size_t documentBytes = 0;
    const std::string path = (folder() / "Huge.fontproj").string();
    {
        FontProject project;
        Glyph glyph = makeGlyph("huge", "A");  // 4 commands, and 60,000 more
        for (int i = 0; i < 60000; ++i) {
            const double x = i % 1000, y = i / 1000;
            glyph.fontPath.push_back(PathCommand::curveTo({x, y}, {x + 0.5, y}, {x, y + 0.5}));
            glyph.svgPath += "C" + std::to_string(x) + " " + std::to_string(y) + " ";
        }
        glyph.fontPath.shrink_to_fit();
        documentBytes = glyph.fontPath.size() * sizeof(PathCommand) + glyph.svgPath.size();
        project.glyphs.push_back(std::move(glyph));
        std::ofstream(path, std::ios::binary) << encodeProject(project);
    }
    const std::size_t fileSize = std::filesystem::file_size(path);
    ASSERT_GT(fileSize, 15'000'000u);
    auto& pm = manager();
    ::malloc_trim(0);
    // A first look at the figures, so that the memory the looks below use is already in place.
    statusBytes("VmHWM");
    // The peak from here on.
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::size_t before = statusBytes("VmRSS");
    ASSERT_EQ(statusBytes("VmHWM"), before);
    pm.loadProject(path);
    ASSERT_EQ(pm.currentProject().glyphs.front().fontPath.size(), 60004u);
    ::malloc_trim(0);
    const std::size_t peak = statusBytes("VmHWM") - before;
    const std::size_t remaining = statusBytes("VmRSS") - before;
    // The window grows to the glyph's text, and the parser's index of it is several times that.
    EXPECT_LT(peak, 6 * fileSize);
    const std::size_t readerBound = 8 * 1024 * 1024;
    EXPECT_LT(remaining, documentBytes + readerBound)
        << remaining / 1e6 << " MB held, of which the document is " << documentBytes / 1e6;
    RecordProperty("peak", std::to_string(peak));
    RecordProperty("remaining", std::to_string(remaining));
}

}  // namespace
}  // namespace quillmark::core::testing
