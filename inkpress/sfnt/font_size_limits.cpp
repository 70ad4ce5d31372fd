/*
 * Refuses a font whose tables or whole file pass what readers load, before any bytes are written:
 * it sums the sizes the way writeSfnt lays them out, directory first and each table padded to four
 * bytes, and checks them against the limits of the chosen format.
 */
#include "inkpress/sfnt/font_size_limits.hpp"

#include "inkpress/failure.hpp"
#include "inkpress/sfnt/sfnt_writer.hpp"

namespace inkpress {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

}  // namespace

void checkFontSizeLimits(const std::map<std::string, std::size_t>& tableSizes, FontFormat format) {
    const bool web = format == FontFormat::Woff || format == FontFormat::Woff2;
    const std::size_t maxTable = web ? 150 * kMiB : 1024 * kMiB;
    const std::size_t maxFont = web ? 300 * kMiB : 1024 * kMiB;
    const std::string limits = web ? " (in WOFF and WOFF2 readers accept tables of at most 150 MiB "
                                     "and fonts of at most 300 MiB)"
                                   : " (readers accept tables and fonts of at most 1 GiB)";
    std::size_t font = tableDirectorySize(tableSizes.size());
    for (const auto& [tag, size] : tableSizes) {
        // Trailing spaces of the tag are dropped in the message, so "cvt " prints as "cvt".
        if (size > maxTable)
            throw Failure(FailureKind::Range,
                          "the font's " + tag.substr(0, tag.find_last_not_of(' ') + 1) +
                              " table would take " + std::to_string(size) + " bytes" + limits);
        // Rounded up to four as writeSfnt pads, so a 5-byte table counts 8 and the sum equals the
        // file size.
        font += (size + 3) & ~std::size_t{3};
    }
    if (font > maxFont)
        throw Failure(FailureKind::Range,
                      "the font would take " + std::to_string(font) + " bytes" + limits);
}

}  // namespace inkpress
