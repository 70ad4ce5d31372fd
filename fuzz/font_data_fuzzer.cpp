// inkpress on a font-data document: reading it, then building an OTF and a TTF in memory.
// Failure is inkpress's clear error; any other exception escapes and the fuzzer reports it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>

#include "inkpress/document/font_document.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/font_builder.hpp"
#include "scratch_file.hpp"

using namespace inkpress;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file;
    std::ostream discard(nullptr);
    try {
        const std::unique_ptr<FontDocument> document = FontDocument::load(file.hold(data, size));
        if (!document->rootIsObject()) return 0;
        for (const char* format : {"otf", "ttf"}) {
            try {
                buildFont(
                    *document, "font", format, [](const Bytes&) {}, discard, discard);
            } catch (const Failure&) {
            }
        }
    } catch (const Failure&) {
    }
    return 0;
}
