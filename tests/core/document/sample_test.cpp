/*
 * Checks that the shipped sample resources agree with the code that makes them. Each letter's SVG
 * file must hold the path data that letterPathData gives, and building the sample from those files
 * must yield the same glyphs and kerning as the shipped Sample.fontproj. buildSample is handed
 * runQueues so that queued work can run during the build.
 */
#include <gtest/gtest.h>

#include "Quillmark/core/model/project_file.hpp"
#include "Resources/sample/sample_builder.hpp"
#include "tests/core/document/controller_fixture.hpp"

namespace quillmark::core::testing {
namespace {

// The shipped sample is what the builder makes from the shipped SVG files (ids aside), and the
// shipped SVG files are what the letter drawings give.
TEST_F(ControllerTest, TheShippedSampleIsBuiltFromTheShippedLetters) {
    const std::filesystem::path resources = QUILLMARK_SOURCE_RESOURCES;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string svg =
            readFile((resources / "sample" / "svg" / (std::string(1, letter) + ".svg")).string());
        // The path data must appear as an exact d attribute, quotes included, in the letter's
        // file.
        EXPECT_NE(svg.find("d=\"" + sample::letterPathData(letter) + "\""), std::string::npos)
            << letter;
    }
    auto& pm = manager();
    sample::buildSample(pm, resources / "sample" / "svg", [this] { runQueues(); });
    const FontProject built = pm.currentProject();
    const FontProject shipped = decodeProject(readFile((resources / "Sample.fontproj").string()));

    EXPECT_EQ(shipped.name, "Quillmark Sample");
    EXPECT_EQ(shipped.name, built.name);
    ASSERT_EQ(shipped.glyphs.size(), 28u);
    ASSERT_EQ(shipped.glyphs.size(), built.glyphs.size());
    // Glyphs are compared pairwise by index, so the builder must produce them in the shipped
    // order.
    for (std::size_t i = 0; i < built.glyphs.size(); ++i) {
        const Glyph& a = shipped.glyphs[i];
        const Glyph& b = built.glyphs[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.unicode, b.unicode);
        EXPECT_EQ(a.svgPath, b.svgPath);
        EXPECT_EQ(a.metrics(), b.metrics()) << a.name;
        EXPECT_EQ(a.fontPath, b.fontPath) << a.name;
        EXPECT_EQ(a.boundingBox, b.boundingBox) << a.name;
    }
    ASSERT_EQ(shipped.kerningPairs.size(), built.kerningPairs.size());
    // Kerning pairs must likewise match in order, not merely as a set.
    for (std::size_t i = 0; i < built.kerningPairs.size(); ++i) {
        EXPECT_EQ(shipped.kerningPairs[i].leftGlyph, built.kerningPairs[i].leftGlyph);
        EXPECT_EQ(shipped.kerningPairs[i].rightGlyph, built.kerningPairs[i].rightGlyph);
        EXPECT_EQ(shipped.kerningPairs[i].value, built.kerningPairs[i].value);
    }

    // Its only finding is the missing punctuation.
    pm.setCurrentProject(shipped);
    // The export check runs on the shipped project, not the built one.
    const auto findings = pm.checkExportWarnings();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].title, "No Punctuation");
}

}  // namespace
}  // namespace quillmark::core::testing
