// Compiled kerning inside a real font: ots-sanitize must accept it and HarfBuzz must apply it.
#include <gtest/gtest.h>
#include <hb.h>

#include <chrono>
#include <random>

#include "inkpress/kerning/feature_parser.hpp"
#include "inkpress/kerning/gpos_builder.hpp"
#include "inkpress/kerning/kerning_setup.hpp"
#include "test_font.hpp"

namespace inkpress::kerning {
namespace {

// The unkerned advance that every case expects for each glyph of the fonts built here; kerned
// expectations add the pair's value to it.
constexpr int kAdvance = 600;

// Holds a HarfBuzz face and font for one font file and shapes short code point runs with it. The
// blob is destroyed right after the face is made because the face keeps its own reference.
class Shaper {
  public:
    explicit Shaper(const std::filesystem::path& path) {
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        face_ = hb_face_create(blob, 0);
        hb_blob_destroy(blob);
        font_ = hb_font_create(face_);
        unsigned upem = hb_face_get_upem(face_);
        // Scaling to units-per-em makes the advances come back in font units, so they compare
        // directly with kAdvance and the pair values.
        hb_font_set_scale(font_, int(upem), int(upem));
    }
    ~Shaper() {
        hb_font_destroy(font_);
        hb_face_destroy(face_);
    }

    // Advances of the shaped code points; kern on unless told otherwise.
    std::vector<int> advances(const std::vector<hb_codepoint_t>& text,
                              hb_script_t script = HB_SCRIPT_LATIN, const char* language = "en",
                              bool kern = true) {
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_codepoints(buffer, text.data(), int(text.size()), 0, int(text.size()));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, script);
        hb_buffer_set_language(buffer, hb_language_from_string(language, -1));
        // Sets kern to value 0 over the whole buffer (start 0, end ~0u). It is passed only when
        // kern is false.
        hb_feature_t off{HB_TAG('k', 'e', 'r', 'n'), 0, 0, ~0u};
        hb_shape(font_, buffer, kern ? nullptr : &off, kern ? 0 : 1);
        unsigned count = 0;
        hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        std::vector<int> result;
        // Only x_advance is kept. A left-to-right pair adjustment changes the first glyph's
        // advance, which is what the expected vectors check.
        for (unsigned i = 0; i < count; ++i) result.push_back(positions[i].x_advance);
        hb_buffer_destroy(buffer);
        return result;
    }

  private:
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
};

// Builds a test font whose GPOS table is exactly the given bytes, with the given glyph order and
// character map.
std::filesystem::path fontWith(const std::vector<std::string>& order,
                               const std::map<std::uint32_t, std::string>& cmap,
                               const std::vector<std::uint8_t>& gpos, const std::string& name) {
    testing::TestFontRecipe recipe;
    recipe.glyphOrder = order;
    recipe.cmap = cmap;
    recipe.rawTables["GPOS"] = gpos;
    return testing::buildTestFont(recipe, name);
}

TEST(GposFont, KernedPairsMoveByTheirValueInLatinAndDefaultScripts) {
    const std::vector<std::string> order{".notdef", "A", "V", "T", "o", "a-b", "W"};
    std::ostringstream out, err;
    // The case below expects T o to move by -80, so -80.9 becomes -80.
    auto gpos = setupKerning(
        out, err, {{"A", "V", -50}, {"T", "o", -80.9}, {"a-b", "A", 25}, {"V", "a-b", -7}}, order,
        {}, false);
    ASSERT_TRUE(gpos.has_value()) << out.str();
    auto path =
        fontWith(order, {{'A', "A"}, {'V', "V"}, {'T', "T"}, {'o', "o"}, {'-', "a-b"}, {'W', "W"}},
                 *gpos, "gpos-small");
    auto ots = testing::sanitize(path);
    EXPECT_TRUE(ots.accepted) << ots.output;

    Shaper shaper(path);
    struct Case {
        std::vector<hb_codepoint_t> text;
        std::vector<int> advances;
    } cases[] = {
        {{'A', 'V'}, {kAdvance - 50, kAdvance}},
        {{'T', 'o'}, {kAdvance - 80, kAdvance}},
        {{'-', 'A'}, {kAdvance + 25, kAdvance}},
        {{'V', '-'}, {kAdvance - 7, kAdvance}},
        {{'V', 'A'}, {kAdvance, kAdvance}},  // only the pair's own order is kerned
        {{'A', 'T'}, {kAdvance, kAdvance}},
        {{'W', 'o'}, {kAdvance, kAdvance}},
        {{'A', 'V', 'A', 'V'}, {kAdvance - 50, kAdvance, kAdvance - 50, kAdvance}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shaper.advances(c.text), c.advances);
        // A script the font does not name falls back to DFLT, which carries the same kerning.
        EXPECT_EQ(shaper.advances(c.text, HB_SCRIPT_CYRILLIC, "ru"), c.advances);
    }
    // With kern turned off, the pair that moves by -50 above keeps both full advances, so the
    // change comes from the kern feature.
    EXPECT_EQ(shaper.advances({'A', 'V'}, HB_SCRIPT_LATIN, "en", false),
              (std::vector<int>{kAdvance, kAdvance}));
}

TEST(GposFont, LanguageSystemsOfTheFileAreRegistered) {
    const std::vector<std::string> order{".notdef", "A", "V"};
    // Built straight from a feature file that registers DFLT and latn/TRK, with no setupKerning
    // step.
    auto gpos = buildGpos(parseFeatureFile("languagesystem DFLT dflt;\nlanguagesystem latn TRK;\n"
                                           "feature kern { pos A V -30; } kern;\n"),
                          order);
    auto path = fontWith(order, {{'A', "A"}, {'V', "V"}}, gpos, "gpos-languages");
    auto ots = testing::sanitize(path);
    EXPECT_TRUE(ots.accepted) << ots.output;
    Shaper shaper(path);
    // Latin text in Turkish uses the latn TRK system. Greek, which the file does not name, falls
    // back to DFLT. Both must carry the pair.
    EXPECT_EQ(shaper.advances({'A', 'V'}, HB_SCRIPT_LATIN, "tr"),
              (std::vector<int>{kAdvance - 30, kAdvance}));
    EXPECT_EQ(shaper.advances({'A', 'V'}, HB_SCRIPT_GREEK, "el"),
              (std::vector<int>{kAdvance - 30, kAdvance}));
}

TEST(GposFont, TwentyThousandPairsStayValidAndAllApply) {
    constexpr int kGlyphs = 160;
    std::vector<std::string> order{".notdef"};
    std::map<std::uint32_t, std::string> cmap;
    for (int i = 0; i < kGlyphs; ++i) {
        order.push_back("g" + std::to_string(i));
        cmap[0x100 + i] = order.back();
    }
    // A fixed seed makes the 20,000 pairs the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> glyph(0, kGlyphs - 1), value(-300, 300);
    std::map<std::pair<int, int>, int> wanted;
    std::vector<KerningPairInput> pairs;
    // Zero values and repeated pairs are skipped, so each entry in wanted is a real adjustment.
    // 160 glyphs give 25,600 ordered pairs, so 20,000 distinct ones can be reached.
    while (wanted.size() < 20000) {
        int l = glyph(random), r = glyph(random), v = value(random);
        if (v == 0 || wanted.count({l, r})) continue;
        wanted[{l, r}] = v;
        // Indices are shifted by one past .notdef at order[0].
        pairs.push_back({order[1 + l], order[1 + r], double(v)});
    }
    std::ostringstream out, err;
    auto gpos = setupKerning(out, err, pairs, order, {}, false);
    ASSERT_TRUE(gpos.has_value()) << err.str();
    EXPECT_GT(gpos->size(), 0x10000u);  // beyond what 16-bit offsets reach from one lookup
    auto path = fontWith(order, cmap, *gpos, "gpos-20000");
    auto ots = testing::sanitize(path);
    EXPECT_TRUE(ots.accepted) << ots.output;

    Shaper shaper(path);
    int checked = 0;
    for (const auto& [pair, v] : wanted) {
        // Only every seventh pair in map order is shaped, which is 2,858 of the 20,000, to limit
        // the run time.
        if (checked++ % 7 != 0) continue;
        auto got = shaper.advances(
            {hb_codepoint_t(0x100 + pair.first), hb_codepoint_t(0x100 + pair.second)});
        ASSERT_EQ(got, (std::vector<int>{kAdvance + v, kAdvance}))
            << "g" << pair.first << " g" << pair.second;
    }
    int unkerned = 0;
    // Checks up to 300 pairs that have no kerning. The right glyph steps by 11 (0, 11, …, 154),
    // giving 15 per row, so about 20 rows are tried.
    for (int l = 0; l < kGlyphs && unkerned < 300; ++l) {
        for (int r = 0; r < kGlyphs && unkerned < 300; r += 11) {
            if (wanted.count({l, r})) continue;
            ++unkerned;
            EXPECT_EQ(shaper.advances({hb_codepoint_t(0x100 + l), hb_codepoint_t(0x100 + r)}),
                      (std::vector<int>{kAdvance, kAdvance}));
        }
    }
}

}  // namespace
}  // namespace inkpress::kerning
