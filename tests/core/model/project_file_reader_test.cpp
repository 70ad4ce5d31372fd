// Reading a project file as an open does: its three outcomes, each with the project or the
// reason, the same project whichever way it was read, and memory of a bounded size kept after a
// file that made the reader grow.
#include "Quillmark/core/model/project_file_reader.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Quillmark/core/model/project_file.hpp"

using namespace quillmark::core;

namespace {

// Fixture that gives each test its own new temporary folder and removes the folder with everything
// in it when the test ends.
class ProjectFileReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "project-reader-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in the buffer in place, so pattern holds the
        // created folder's path afterwards. A null return ends the test before folder_ is set.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Writes the text byte for byte in binary mode, so newlines are not translated, and returns
    // the full path to hand to the reader.
    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path folder_;
};

// Builds `glyphs` glyphs named g0, g1 and so on, each with an svgPath of pathBytes 'M' characters,
// so a test can make the file as large as it needs. The kerning pair names g0 and g1.
FontProject sampleProject(int glyphs, std::size_t pathBytes = 40) {
    FontProject project;
    project.name = "Sample";
    for (int i = 0; i < glyphs; ++i) {
        Glyph glyph;
        glyph.id = Uuid::generate();
        glyph.name = "g" + std::to_string(i);
        glyph.svgPath.assign(pathBytes, 'M');
        glyph.fontPath = {PathCommand::moveTo({1, 2}), PathCommand::lineTo({3, 4}),
                          PathCommand::closePath()};
        project.glyphs.push_back(std::move(glyph));
    }
    project.kerningPairs.push_back({Uuid::generate(), "g0", "g1", -20});
    return project;
}

TEST_F(ProjectFileReaderTest, EachOutcomeGivesTheProjectOrTheReason) {
    const std::string saved = encodeProject(sampleProject(30));
    // The same project, not in the writer's layout.
    std::string compact = saved;
    // Removing every newline keeps the JSON valid but breaks the writer's layout, so the reader
    // must still give the same project while reporting notInLayout.
    std::erase(compact, '\n');
    std::string wrongType = saved;
    // 19 is the length of `"unitsPerEm" : 1000`, so only the value becomes a string and decoding
    // fails at that field.
    wrongType.replace(wrongType.find("\"unitsPerEm\" : 1000"), 19, "\"unitsPerEm\" : \"x\"");
    const std::string missing = (folder_ / "Missing.fontproj").string();
    const struct {
        const char* what;
        std::string path;
        ProjectFileRead::Outcome outcome;
        std::string reason;
    } cases[] = {
        {"in the writer's layout", writeFile("Saved.fontproj", saved),
         ProjectFileRead::Outcome::read, ""},
        {"in another layout", writeFile("Compact.fontproj", compact),
         ProjectFileRead::Outcome::notInLayout, ""},
        {"of a wrong type", writeFile("Wrong.fontproj", wrongType),
         ProjectFileRead::Outcome::failed,
         "\"Wrong.fontproj\" in \"" + folder_.string() +
             "\" is not a valid project: unitsPerEm: Expected a whole number but found a string."},
        {"missing", missing, ProjectFileRead::Outcome::failed,
         "\"Missing.fontproj\" could not be read from \"" + folder_.string() +
             "\": No such file or directory"},
    };
    // One reader handles every case in turn, so no read may depend on what an earlier read left
    // behind.
    ProjectFileReader reader(100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The target already holds glyphs, so each successful read has to overwrite a filled
        // project.
        FontProject project = sampleProject(2);  // room to reuse
        const ProjectFileRead read = reader.read(c.path, project);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.reason, c.reason);
        // Both successful outcomes must re-encode to exactly the saved text. A failure leaves no
        // project to compare.
        if (read.outcome != ProjectFileRead::Outcome::failed) {
            EXPECT_EQ(encodeProject(project), saved);
        }
    }
}

TEST_F(ProjectFileReaderTest, WhatAHugeGlyphMadeGrowIsGivenBackAfterItsFile) {
    ProjectFileReader reader;
    const std::string small = writeFile("Small.fontproj", encodeProject(sampleProject(200)));
    const std::string huge =
        writeFile("Huge.fontproj", encodeProject(sampleProject(2, 40 * 1024 * 1024)));
    FontProject project;
    ASSERT_EQ(reader.read(small, project).outcome, ProjectFileRead::Outcome::read);
    // The memory held after 200 ordinary glyphs is the baseline and must stay at or under 4 << 20,
    // which is 4 MiB.
    const std::size_t usual = reader.heldMemory();
    EXPECT_LE(usual, 4u << 20);
    // The single 40 MiB path forces the reader to grow. After the read, the reader may hold no
    // more than the baseline.
    ASSERT_EQ(reader.read(huge, project).outcome, ProjectFileRead::Outcome::read);
    EXPECT_EQ(project.glyphs.front().svgPath.size(), 40u * 1024 * 1024);
    EXPECT_LE(reader.heldMemory(), usual);
}

}  // namespace
