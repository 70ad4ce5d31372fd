// The bridge to inkpress: writes the font-data JSON, finds the generator, runs it as a child
// process and reports the result on the main queue.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillmark/core/document/font_generation_service.hpp"
#include "Quillmark/core/document/resource_locations.hpp"
#include "Quillmark/core/json/json_writer.hpp"
#include "Quillmark/core/model/font_project.hpp"
#include "Quillmark/platform/background_executor.hpp"
#include "Quillmark/platform/main_queue.hpp"

namespace quillmark::platform {
struct ChildProcessResult;
}

namespace quillmark::exporting {

// Where a generator can be found and how to start it.
struct GeneratorLocation {
    std::string path;                       // the executable, or the interpreter of the script
    std::optional<std::string> scriptPath;  // the script form only
    bool isScript = false;
};

// The fixed places looked at, in this order. Tests give their own.
struct GeneratorPlaces {
    std::optional<std::string> bundledExecutable;      // <resources>/inkpress/inkpress
    std::optional<std::string> installedExecutable;    // <prefix>/libexec/quillmark/inkpress
    std::optional<std::string> developmentExecutable;  // the build tree's inkpress
    std::vector<std::string> interpreters;             // the first that exists runs the script
    std::optional<std::string> resourceScript;         // <resources>/inkpress.py
    std::optional<std::string> developmentScript;      // none by default: no script ships
    // The interpreter's arguments of the probe that imports the font-compiling library.
    std::vector<std::string> probeArguments;

    static GeneratorPlaces standard(const core::ResourceLocations& resources);
};

// An error of a generation run; what() is the description the export sheet shows.
class FontGeneratorError : public std::runtime_error {
  public:
    enum class Kind { generationFailed, generatorNotFound };

    static FontGeneratorError generationFailed(std::string text);
    static FontGeneratorError generatorNotFound();

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    // generationFailed("...") or generatorNotFound, for the log.
    std::string debugDescription() const;

  private:
    FontGeneratorError(Kind kind, std::string text, const std::string& description);
    Kind kind_;
    std::string text_;
};

// A child that could not be started; what() is the system's description.
class ChildStartError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class FontGenerator : public core::FontGenerationService {
  public:
    using LogSink = std::function<void(const std::string& line)>;

    struct Configuration {
        GeneratorPlaces places;
        // Where the font-data JSON files go; empty: the user's temporary directory.
        std::filesystem::path temporaryDirectory;
        LogSink log = {};  // empty: standard output
    };

    // mainQueue receives the completions; background runs the generation work.
    FontGenerator(platform::MainQueue& mainQueue, platform::BackgroundExecutor& background,
                  Configuration configuration);

    // --- The font-data document
    // The document's UTF-8 bytes (pretty-printed). Throws json::WriteError for a value JSON
    // cannot hold (a non-finite number, text that is not UTF-8). Prints the kerning summary and
    // a preview of the text.
    static std::string makeFontData(const core::FontProject& project, const LogSink& log = {});
    static void glyphDictionary(core::json::Writer& writer, const core::Glyph& glyph);
    static void pathCommandDictionary(core::json::Writer& writer, const core::PathCommand& command);

    // --- Lookup (looks afresh on every call)
    // Throws FontGeneratorError::generatorNotFound when nothing usable is found.
    GeneratorLocation findGenerator() const;
    core::GeneratorAvailability checkAvailability() override;
    bool isInterpreterAvailable() const;
    bool canImportFontLibrary() const;

    // --- Runs
    // Returns at once; completion runs exactly once, on the main queue.
    void generateFont(const core::FontProject& project, const std::string& outputPath,
                      Completion completion) override;
    // The worker: writes the JSON, finds and runs the generator, removes the JSON on success.
    void runGeneration(const core::FontProject& project, const std::string& outputPath,
                       Completion completion);
    // Throw FontGeneratorError (signal, non-zero status) or ChildStartError.
    void runExecutable(const std::string& executable, const std::string& jsonPath,
                       const std::string& outputPath) const;
    void runScript(const std::string& interpreter, const std::string& script,
                   const std::string& jsonPath, const std::string& outputPath) const;

    // The description for the user and the log of any error a run can end with.
    static core::GenerationResult failureResult(const std::exception& error);

  private:
    void log(const std::string& line) const;
    // The child's output streams, when they are UTF-8 text, under "=== <source> stdout ===".
    void logStreams(const platform::ChildProcessResult& result, const std::string& source) const;
    std::filesystem::path temporaryDirectory() const;
    std::optional<std::string> firstInterpreter() const;

    platform::MainQueue& mainQueue_;
    platform::BackgroundExecutor& background_;
    Configuration configuration_;
};

}  // namespace quillmark::exporting
