// The files of one SVG import, read in parallel off the main thread (each file's glyph with its
// outline already in font units), landing on the main queue once every file is read.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Quillmark/core/svg/svg_parser.hpp"
#include "Quillmark/platform/background_executor.hpp"
#include "Quillmark/platform/main_queue.hpp"

namespace quillmark::core {

class SVGImportBatch : public std::enable_shared_from_this<SVGImportBatch> {
  public:
    using Landed = std::function<void(SVGImportBatch&)>;
    // Reads one file as SVGParser::read does; called from several threads at once.
    using Reader = std::function<SVGParser::ReadResult(const std::filesystem::path&)>;

    // Converts each glyph's path data at unitsPerEm; an empty reader is SVGParser::read. Call
    // start() to begin.
    SVGImportBatch(std::vector<std::string> paths, double unitsPerEm, Reader read = {});

    // Reads each file in a task of its own; `landed` runs on the main queue once all are read
    // (or, after cancel(), once the reading stopped), also for no files.
    void start(platform::BackgroundExecutor& background, platform::MainQueue& mainQueue,
               Landed landed);
    // Files not begun yet are left unread (their results stay empty). Callable from any thread.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    // Files read so far; callable from any thread.
    std::size_t done() const { return done_.load(std::memory_order_relaxed); }
    std::size_t total() const { return paths_.size(); }
    const std::vector<std::string>& paths() const { return paths_; }
    double unitsPerEm() const { return unitsPerEm_; }
    // One per file, in file order; complete only once landed.
    std::vector<SVGParser::ReadResult>& results() { return results_; }

    // The glyph's outline and box in font units from its path data and viewBox.
    static void convertOutline(Glyph& glyph, double unitsPerEm);

  private:
    void readFile(std::size_t index);

    std::vector<std::string> paths_;
    double unitsPerEm_;
    Reader read_;
    std::vector<SVGParser::ReadResult> results_;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> left_{0};
    std::atomic<bool> cancelled_{false};
    platform::MainQueue* mainQueue_ = nullptr;
    Landed landed_;
};

}  // namespace quillmark::core
