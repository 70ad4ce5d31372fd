/*
 * Holds the fixed list of sample texts shown in the preview panel's menu, together with the hash
 * of a preset. buildPresets runs only once, through the function-local static in presets(). Each
 * preset gets a freshly generated id at that moment, so ids stay stable within a process but
 * differ between runs. The two ASCII presets are generated as code-point runs, not written out.
 */
#include "Quillmark/preview/text_preset.hpp"

#include "Quillmark/platform/unicode.hpp"

namespace quillmark::preview {

namespace {

// The characters from first to last in code-point order, joined.
std::string codePointRun(char32_t first, char32_t last) {
    // Inclusive on both ends; empty when first is greater than last. 0x20 to 0x7E gives 95
    // characters.
    std::string run;
    for (char32_t c = first; c <= last; ++c) {
        run += platform::unicode::fromCodePoint(c);
    }
    return run;
}

std::vector<TextPreset> buildPresets() {
    // Each preset gets a new id, so equal names and texts still differ by id.
    const auto preset = [](const char* name, std::string text) {
        return TextPreset{core::Uuid::generate(), name, std::move(text)};
    };
    return {
        preset("All Characters",
               "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
               "abcdefghijklmnopqrstuvwxyz\n"
               "0123456789"),
        preset("Pangrams",
               "The quick brown fox jumps over the lazy dog.\n"
               "Sphinx of black quartz, judge my vow!\n"
               "How vexingly quick daft zebras jump!\n"
               "The five boxing wizards jump quickly."),
        preset("German Pangrams",
               "Franz jagt im komplett verwahrlosten Taxi quer durch Bayern.\n"
               "Zw\u00f6lf Boxk\u00e4mpfer jagen Viktor quer \u00fcber den gro\u00dfen Sylter "
               "Deich.\n"
               "Die hei\u00dfe Zypernsonne qu\u00e4lte Max und Victoria ja b\u00f6se auf dem Weg "
               "bis zur K\u00fcste.\n"
               "Zornig und gequ\u00e4lt r\u00fcgen jeweils Pontifex und Volk die ma\u00dflose "
               "bisch\u00f6fliche Hybris."),
        preset("Lorem Ipsum",
               "Lorem ipsum dolor sit amet, consectetur adipiscing elit,\n"
               "sed do eiusmod tempor incididunt ut labore et dolore magna aliqua.\n"
               "Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris\n"
               "nisi ut aliquip ex ea commodo consequat. Duis aute irure dolor in\n"
               "reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla pariatur.\n"
               "Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia\n"
               "deserunt mollit anim id est laborum."),
        preset("Alphabet",
               "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
               "abcdefghijklmnopqrstuvwxyz"),
        preset("Numbers",
               "0123456789\n"
               "1234567890\n"
               "32.65 12:23\n"
               "173,258.95"),
        preset("Mixed Case", "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz"),
        preset("Kerning Test",
               "AVATAR AWAY\n"
               "To Ta Te Ty Tr\n"
               "AV AW AY AT\n"
               "VA WA YA TA"),
        preset("Numbers & Punctuation",
               "0123456789 $\u20ac\u00a3\u00a5\n"
               ".,;:!?'\"()[]{}"),
        preset("ASCII", codePointRun(0x20, 0x7E)),
        preset("ASCII Extended", codePointRun(0x80, 0xFF)),
    };
}

}  // namespace

const std::vector<TextPreset>& TextPreset::presets() {
    // Initialised once, on first call; C++ makes that first initialisation thread-safe.
    static const std::vector<TextPreset> list = buildPresets();
    return list;
}

}  // namespace quillmark::preview

std::size_t std::hash<quillmark::preview::TextPreset>::operator()(
    const quillmark::preview::TextPreset& preset) const noexcept {
    // Starts from the id and mixes in the name and the text by shifting and adding. Presets that
    // compare equal share all three fields, so they hash alike.
    std::size_t seed = std::hash<quillmark::core::Uuid>{}(preset.id);
    for (const std::string* part : {&preset.name, &preset.text}) {
        seed ^= std::hash<std::string>{}(*part) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    }
    return seed;
}
