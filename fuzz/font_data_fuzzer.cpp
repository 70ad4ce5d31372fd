// inkpress on a font-data document: reading it, then building an OTF and a TTF in memory.
// Failure is inkpress's clear error; any other exception escapes and the fuzzer reports it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "inkpress/document/font_document.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/font_builder.hpp"
#include "scratch_file.hpp"

using namespace inkpress;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file;
    std::ostream discard(nullptr);
    const std::string& path = file.hold(data, size);
    // Building a font releases the glyph texts it read, so each format reads the input afresh.
    for (const FontFormat format : {FontFormat::Otf, FontFormat::Ttf}) {
        try {
            const std::unique_ptr<FontDocument> document =
                FontDocument::load(path, outlineCompiler(format));
            if (!document->rootIsObject()) return 0;
            buildFont(
                *document, "font", format, [](const Bytes&) {}, discard, discard);
        } catch (const Failure&) {
        }
    }
    return 0;
}
