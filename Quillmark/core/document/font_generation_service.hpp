// What the document controller needs from the font export bridge: whether a generator can be
// expected to work, and a generation run that reports back once on the main queue.
#pragma once

#include <functional>
#include <string>

#include "Quillmark/core/model/font_project.hpp"

namespace quillmark::core {

struct GeneratorAvailability {
    bool available = false;
    // The text shown in the "Cannot Generate Font" alert when not available; a note otherwise.
    std::string message;
};

struct GenerationResult {
    bool succeeded = false;
    // For a failure: the user-facing description shown by the export sheet.
    std::string description;
    // For a failure: the longer description printed to the log.
    std::string debugDescription;
};

class FontGenerationService {
  public:
    using Completion = std::function<void(GenerationResult)>;

    virtual ~FontGenerationService() = default;
    // Looks afresh on every call; never fails. Runs on the caller's thread (may block briefly).
    virtual GeneratorAvailability checkAvailability() = 0;
    // Returns at once; completion runs exactly once, on the main queue.
    virtual void generateFont(const FontProject& project, const std::string& outputPath,
                              Completion completion) = 0;
};

}  // namespace quillmark::core
