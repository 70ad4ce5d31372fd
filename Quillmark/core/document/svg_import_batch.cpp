#include "Quillmark/core/document/svg_import_batch.hpp"

#include <exception>
#include <utility>

#include "Quillmark/core/svg/path_converter.hpp"

namespace quillmark::core {

SVGImportBatch::SVGImportBatch(std::vector<std::string> paths, double unitsPerEm, Reader read)
    : paths_(std::move(paths)),
      unitsPerEm_(unitsPerEm),
      read_(read ? std::move(read) : Reader(&SVGParser::read)),
      results_(paths_.size()) {}

void SVGImportBatch::convertOutline(Glyph& glyph, double unitsPerEm) {
    auto conversion = PathConverter::convert(glyph.svgPath, glyph.viewBox, unitsPerEm);
    glyph.fontPath = std::move(conversion.commands);
    glyph.boundingBox = conversion.boundingBox;
}

void SVGImportBatch::start(platform::BackgroundExecutor& background, platform::MainQueue& mainQueue,
                           Landed landed) {
    mainQueue_ = &mainQueue;
    landed_ = std::move(landed);
    auto self = shared_from_this();
    if (paths_.empty()) {
        mainQueue.post([self] { self->landed_(*self); });
        return;
    }
    left_.store(paths_.size(), std::memory_order_relaxed);
    // One task per file: the executor's workers share them out, so a slow file holds up no
    // other worker.
    for (std::size_t index = 0; index < paths_.size(); ++index) {
        background.run([self, index] { self->readFile(index); });
    }
}

void SVGImportBatch::readFile(std::size_t index) {
    if (!isCancelled()) {
        SVGParser::ReadResult& result = results_[index];
        try {
            result = read_(paths_[index]);
            if (result.glyph) {
                convertOutline(*result.glyph, unitsPerEm_);
            }
        } catch (const std::exception&) {
            // Memory ran out for this file: it is skipped as an unreadable one.
            result = SVGParser::ReadResult{};
            result.lines.push_back("Failed to read SVG file: " + SVGParser::fileURL(paths_[index]));
        }
        done_.fetch_add(1, std::memory_order_relaxed);
    }
    // The last file to finish hands the results to the main queue; the acquire-release count
    // makes every task's writes visible to it.
    if (left_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        auto self = shared_from_this();
        mainQueue_->post([self] { self->landed_(*self); });
    }
}

}  // namespace quillmark::core
