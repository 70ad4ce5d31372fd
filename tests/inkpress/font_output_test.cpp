// End-to-end tests: the real inkpress executable on small documents, its fonts checked with
// ots-sanitize, FreeType, HarfBuzz and fontTools.
#include <gtest/gtest.h>
#include <simdjson.h>

#include "tests/inkpress/inkpress_run.hpp"
#include "tests/inkpress/outline_probe.hpp"

namespace inkpress::testing {
namespace {

namespace fs = std::filesystem;

struct Report {
    std::string text;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    explicit Report(const fs::path& font) : text(fontToolsReport(font)) {
        root = parser.parse(text);
    }
    std::string json(const char* key) { return simdjson::minify(root[key]); }
};

class FlavourTest : public ::testing::TestWithParam<std::string> {
  protected:
    bool trueType() const { return GetParam() != "otf"; }
    fs::path output(const std::string& stem = "font") const {
        return dir_ / (stem + "." + GetParam());
    }
    fs::path dir_ = scratchDir();
    void TearDown() override { fs::remove_all(dir_); }
};

TEST_P(FlavourTest, BasicDocumentGivesAFontEveryReaderAccepts) {
    const fs::path font = output();
    const RunResult run = runInkpress({fixture("basic.json").string(), font.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    std::string otsMessages;
    EXPECT_TRUE(otsAccepts(font, &otsMessages)) << otsMessages;

    Report report(font);
    EXPECT_EQ(report.json("glyphOrder"),
              R"([".notdef","A","V","o","five","eacute","grinning","space"])");
    EXPECT_EQ(
        report.json("cmap"),
        R"({"32":"space","53":"five","65":"A","86":"V","111":"o","233":"eacute","128512":"grinning"})");
    EXPECT_EQ(report.json("cmapSubtables"), "[[0,3,4],[0,4,12],[3,1,4],[3,10,12]]");
    // TrueType takes the left side bearing from the outline (A starts at x = 37); CFF keeps 50.
    EXPECT_EQ(
        report.json("hmtx"),
        trueType()
            ? R"({".notdef":[500,50],"A":[600,37],"V":[600,40],"o":[500,50],"five":[550,50],"eacute":[500,50],"grinning":[1000,100],"space":[250,0]})"
            : R"({".notdef":[500,0],"A":[600,50],"V":[600,40],"o":[500,50],"five":[550,50],"eacute":[500,50],"grinning":[1000,100],"space":[250,0]})");
    EXPECT_EQ(
        report.json("names"),
        R"([[1,0,"(c) 2026 Ada"],[1,1,"Test Font"],[1,2,"Regular"],[1,3,"Test Font-Regular"],)"
        R"([1,4,"Test Font Regular"],[1,5,"Version 1.2"],[1,6,"TestFont"],[1,9,"Ada"],)"
        R"([3,0,"(c) 2026 Ada"],[3,1,"Test Font"],[3,2,"Regular"],[3,3,"Test Font-Regular"],)"
        R"([3,4,"Test Font Regular"],[3,5,"Version 1.2"],[3,6,"TestFont"],[3,9,"Ada"]])");
    EXPECT_EQ(report.json("head"), "[37,-100,900,700,0,0,8]");
    EXPECT_EQ(report.json("hhea"), "[800,-200,0]");
    EXPECT_EQ(report.json("os2"),
              R"({"version":4,"usWeightClass":400,"usWidthClass":5,"fsType":0,"fsSelection":192,)"
              R"("sTypoAscender":800,"sTypoDescender":-200,"sTypoLineGap":0,"usWinAscent":800,)"
              R"("usWinDescent":200,"sxHeight":500,"sCapHeight":700,"usFirstCharIndex":32,)"
              R"("usLastCharIndex":65535,"unicodeRangesMatchCmap":true})");
    EXPECT_EQ(report.json("flavor"), GetParam() == "woff"    ? "\"woff\""
                                     : GetParam() == "woff2" ? "\"woff2\""
                                                             : "null");
    if (trueType()) {
        EXPECT_EQ(report.json("maxpVersion"), "65536");
        EXPECT_EQ(report.json("postFormat"), "2.0");
    } else {
        EXPECT_EQ(report.json("maxpVersion"), "20480");
        EXPECT_EQ(report.json("postFormat"), "3.0");
        EXPECT_EQ(report.json("cffFontName"), "\"TestFont\"");
        EXPECT_EQ(report.json("cffCharset"), report.json("glyphOrder"));
    }
}

TEST_P(FlavourTest, OutlinesMatchTheDocument) {
    const fs::path font = output();
    ASSERT_EQ(runInkpress({fixture("basic.json").string(), font.string()}).status, 0);
    const auto loaded = loadWithFreeType(font);
    const auto document = readDocumentGlyphs(fixture("basic.json"));
    const std::map<std::string, std::string> finalNames{{"A", "A"},        {"V", "V"},
                                                        {"o", "o"},        {"5", "five"},
                                                        {"é", "eacute"},   {"grinning", "grinning"},
                                                        {"space", "space"}};
    ASSERT_EQ(loaded.size(), 8u);
    for (const auto& [name, glyph] : loaded) EXPECT_TRUE(glyph.loaded) << name;
    for (const auto& [raw, finalName] : finalNames) {
        SCOPED_TRACE(raw);
        const FreeTypeGlyph& ft = loaded.at(finalName);
        const DocumentGlyph& doc = document.at(raw);
        ASSERT_EQ(ft.contours.size(), doc.contours.size());
        // TrueType: the quadratic conversion stays within 1 unit, rounding adds under one more.
        EXPECT_LE(outlineDistance(ft.contours, doc.contours), trueType() ? 2.0 : 0.75);
        if (!trueType()) {
            ASSERT_EQ(ft.points.size(), doc.roundedPoints.size());
            for (std::size_t i = 0; i < ft.points.size(); ++i) {
                EXPECT_EQ(ft.points[i].x, doc.roundedPoints[i].x) << i;
                EXPECT_EQ(ft.points[i].y, doc.roundedPoints[i].y) << i;
            }
        }
    }
    // The built-in .notdef is a hollow box: two contours, 400 by 700 units.
    EXPECT_EQ(loaded.at(".notdef").contours.size(), 2u);
}

TEST_P(FlavourTest, KerningChangesOnlyTheKernedPair) {
    const fs::path font = output();
    ASSERT_EQ(runInkpress({fixture("basic.json").string(), font.string()}).status, 0);
    // A+V is kerned by -80 (from -80.7); V+o (0.4 truncates to 0) and o+A are not kerned.
    EXPECT_EQ(shapedAdvances(font, "AV"), (std::vector<int>{520, 600}));
    EXPECT_EQ(shapedAdvances(font, "Vo"), (std::vector<int>{600, 500}));
    EXPECT_EQ(shapedAdvances(font, "oA"), (std::vector<int>{500, 600}));
}

TEST_P(FlavourTest, SameDocumentGivesIdenticalBytesAndQuietStderr) {
    const fs::path first = output("first"), second = output("second");
    const RunResult run = runInkpress({fixture("basic.json").string(), first.string()});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(runInkpress({fixture("basic.json").string(), second.string()}).status, 0);
    EXPECT_EQ(readFile(first), readFile(second));
    // Only the normalisation notice reaches standard error; no encoder chatter.
    EXPECT_EQ(run.err, "  Normalized unicode for 'eacute': 'e\xcc\x81' -> '\xc3\xa9'\n");
    for (const fs::path& entry : fs::directory_iterator(dir_))
        EXPECT_TRUE(entry == first || entry == second) << "left behind: " << entry;
}

TEST_P(FlavourTest, EmptyDocumentGivesANotdefOnlyFont) {
    const fs::path input = dir_ / "empty.json", font = output();
    writeFile(input, "{}");
    const RunResult run = runInkpress({input.string(), font.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  Font name: MyFont\n  Glyphs: 0\n  Kerning pairs: 0\n"),
              std::string::npos);
    EXPECT_EQ(run.out.find("Kerning Setup"), std::string::npos);
    EXPECT_TRUE(otsAccepts(font));
    Report report(font);
    // CFF needs a second glyph to pass the sanitizer: an empty, unmapped ".null".
    EXPECT_EQ(report.json("glyphOrder"), trueType() ? R"([".notdef"])" : R"([".notdef",".null"])");
    EXPECT_EQ(report.json("cmap"), "{}");
    EXPECT_EQ(loadWithFreeType(font).at(".notdef").contours.size(), 2u);
}

TEST_P(FlavourTest, NamesAreMendedWhereFontStacksWouldRejectThem) {
    const fs::path font = output();
    const RunResult run = runInkpress({fixture("names.json").string(), font.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string messages;
    EXPECT_TRUE(otsAccepts(font, &messages)) << messages;
    Report report(font);
    // .notdef from the document moves to the front; the later duplicate and the name with a
    // control character are written under mended names, the space is kept.
    EXPECT_EQ(
        report.json("glyphOrder"),
        R"([".notdef","x","digit12","a b","dup","dup.1","tab_name","Stragermandblse","uni03A9","uni1F600","again"])");
    // Both glyphs named dup hold the later one's outline and metrics; the character goes to
    // the name's first place in the glyph order.
    EXPECT_EQ(report.json("cmap"), R"({"65":"dup","120":"x"})");
    const std::string hmtx = report.json("hmtx");
    EXPECT_NE(hmtx.find(R"("dup":[700,)"), std::string::npos) << hmtx;
    EXPECT_NE(hmtx.find(R"("dup.1":[700,)"), std::string::npos) << hmtx;
    EXPECT_NE(hmtx.find(R"(".notdef":[600,0])"), std::string::npos) << hmtx;
    // An empty outline keeps the document's left side bearing in every flavour.
    EXPECT_NE(hmtx.find(R"("digit12":[500,50])"), std::string::npos) << hmtx;

    // A contour that only moved is dropped; drawing after closePath without moveTo starts a
    // contour at the closed one's start; an unknown command type is ignored.
    const auto loaded = loadWithFreeType(font);
    EXPECT_EQ(loaded.at("dup").contours.size(), 1u);
    EXPECT_EQ(loaded.at("x").contours.size(), 1u);
    const FreeTypeGlyph& again = loaded.at("again");
    ASSERT_EQ(again.contours.size(), 2u);
    EXPECT_EQ(again.contours[1].front().x, 0);
    EXPECT_EQ(again.contours[1].front().y, 0);
    EXPECT_LE(outlineDistance({again.contours[1]}, {{{0, 0}, {0, 100}, {-50, 50}}}),
              trueType() ? 2.0 : 0.0);
    // PostScript name: printable ASCII without spaces or brackets, at most 63 characters; the
    // Mac Roman family name keeps its Latin letters and transliterates the rest.
    std::string names = report.json("names");
    EXPECT_NE(names.find(R"([1,6,"UnicodeBetaribenFont"])"), std::string::npos) << names;
    EXPECT_NE(names.find(R"([3,6,"UnicodeBetaribenFont"])"), std::string::npos) << names;
    EXPECT_NE(names.find(R"([3,1,"Ünïcødé (Beta) 日本 Font"])"), std::string::npos) << names;
    EXPECT_NE(names.find(R"([1,1,"Ünïcødé (Beta) riben Font"])"), std::string::npos) << names;
    EXPECT_NE(run.err.find("Mended PostScript name"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Mended glyph name for the font file: 'dup' -> 'dup.1'"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("  Renamed digit glyph: '12' -> 'digit12'\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Flavours, FlavourTest, ::testing::Values("otf", "ttf", "woff", "woff2"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace inkpress::testing

namespace inkpress::testing {
namespace {

// Steps longer than a 16-bit delta: CFF splits them and keeps the shape; TrueType cannot store
// them and fails clearly without writing a file.
TEST(WideOutline, CffSplitsLongStepsAndTrueTypeRefusesThem) {
    const std::filesystem::path dir = scratchDir();
    const auto otf = dir / "wide.otf", ttf = dir / "wide.ttf";
    const RunResult cff = runInkpress({fixture("wide_outline.json").string(), otf.string()});
    ASSERT_EQ(cff.status, 0) << cff.err;
    std::string messages;
    EXPECT_TRUE(otsAccepts(otf, &messages)) << messages;
    const auto loaded = loadWithFreeType(otf);
    const auto document = readDocumentGlyphs(fixture("wide_outline.json"));
    EXPECT_LE(outlineDistance(loaded.at("wide").contours, document.at("wide").contours), 1.0);

    const RunResult trueType = runInkpress({fixture("wide_outline.json").string(), ttf.string()});
    EXPECT_EQ(trueType.status, 1);
    EXPECT_NE(trueType.err.find("GlyphDataError: "), std::string::npos) << trueType.err;
    EXPECT_NE(trueType.err.find("glyph 0 ('wide')"), std::string::npos) << trueType.err;
    EXPECT_FALSE(std::filesystem::exists(ttf));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace inkpress::testing
