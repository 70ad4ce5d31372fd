/*
 * Runs font generation off the main thread. generateFont logs the request and hands a copy of the
 * project to runGeneration on the background executor. The worker writes the JSON to a fresh
 * private temporary file, locates the generator, runs it as a child process (directly, or through
 * an interpreter with a script) and posts one GenerationResult to the main queue. Every failure
 * along the way is an exception caught in runGeneration and turned into a result by failureResult,
 * which picks the debug text by the exception's dynamic type.
 */
#include "Quillmark/export/font_generator.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <variant>

#include "Quillmark/core/model/uuid.hpp"
#include "Quillmark/platform/child_process.hpp"
#include "Quillmark/platform/unicode.hpp"
#include "Quillmark/platform/write_all.hpp"

namespace quillmark::exporting {

namespace {

// A JSON-style quoting of the text for debugging descriptions.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Only quotes and backslashes are escaped: a"b becomes "a\"b".
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Creates the file for this run only: it must not exist yet, and only the user may read it.
void writeNewPrivateFile(const std::string& path, const std::string& bytes) {
    // O_EXCL makes creation fail if the path already exists, and O_NOFOLLOW refuses a symbolic
    // link as the final component. Mode 0600 limits access to the owner, and O_CLOEXEC keeps the
    // descriptor out of child processes started later.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "Could not create " + path);
    }
    // writeAll's nonzero result is used as an errno-style code. The descriptor is closed before
    // throwing so it is not left open.
    if (const int error = platform::writeAll(fd, bytes); error != 0) {
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "Could not write " + path);
    }
    // A failing close is reported as a write failure too.
    if (::close(fd) != 0) {
        throw std::system_error(errno, std::generic_category(), "Could not write " + path);
    }
}

// Runs the child; a start failure is thrown as the system's error.
platform::ChildProcessResult runChild(const std::string& executable,
                                      const std::vector<std::string>& arguments) {
    auto outcome = platform::ChildProcess::run(executable, arguments);
    // The outcome is a variant: either the start error or the finished child's result.
    if (const auto* error = std::get_if<platform::ChildProcessError>(&outcome)) {
        throw ChildStartError("Could not start " + executable + ": " + error->message);
    }
    return std::get<platform::ChildProcessResult>(std::move(outcome));
}

// The exit-status outcome shared by both forms: success for 0, otherwise the error text.
void throwUnlessSucceeded(const platform::ChildProcessResult& result) {
    if (result.status == 0) {
        return;
    }
    // The child's stderr becomes the user-facing text only when it is valid UTF-8; otherwise the
    // exit code is reported instead.
    if (platform::unicode::isValidUtf8(result.standardError)) {
        throw FontGeneratorError::generationFailed(result.standardError);
    }
    throw FontGeneratorError::generationFailed("Process exited with code " +
                                               std::to_string(result.status));
}

}  // namespace

// The description becomes what(), while text keeps only the child's part: generationFailed("x")
// has what() "Font generation failed: x" and text "x".
FontGeneratorError::FontGeneratorError(Kind kind, std::string text, const std::string& description)
    : std::runtime_error(description), kind_(kind), text_(std::move(text)) {}

FontGeneratorError FontGeneratorError::generationFailed(std::string text) {
    const std::string description = "Font generation failed: " + text;
    return FontGeneratorError(Kind::generationFailed, std::move(text), description);
}

FontGeneratorError FontGeneratorError::generatorNotFound() {
    return FontGeneratorError(Kind::generatorNotFound, {},
                              "Font generator not found. The app may be corrupted.");
}

std::string FontGeneratorError::debugDescription() const {
    if (kind_ == Kind::generatorNotFound) {
        return "generatorNotFound";
    }
    // Stderr of bad "x" gives generationFailed("bad \"x\"").
    return "generationFailed(" + quoted(text_) + ")";
}

FontGenerator::FontGenerator(platform::MainQueue& mainQueue,
                             platform::BackgroundExecutor& background, Configuration configuration)
    : mainQueue_(mainQueue), background_(background), configuration_(std::move(configuration)) {}

void FontGenerator::log(const std::string& line) const {
    if (configuration_.log) {
        configuration_.log(line);
    } else {
        std::cout << line << std::endl;
    }
}

std::filesystem::path FontGenerator::temporaryDirectory() const {
    // A configured directory always takes precedence over the system's.
    if (!configuration_.temporaryDirectory.empty()) {
        return configuration_.temporaryDirectory;
    }
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    // If the system's temporary directory cannot be determined, /tmp is used.
    return error ? std::filesystem::path("/tmp") : folder;
}

core::GenerationResult FontGenerator::failureResult(const std::exception& error) {
    core::GenerationResult result;
    result.succeeded = false;
    result.description = error.what();
    // Each known exception type gets a tagged debug text; any other std::exception is just its
    // quoted what().
    if (const auto* generatorError = dynamic_cast<const FontGeneratorError*>(&error)) {
        result.debugDescription = generatorError->debugDescription();
    } else if (dynamic_cast<const ChildStartError*>(&error)) {
        result.debugDescription = "ChildStartError(" + quoted(error.what()) + ")";
    } else if (dynamic_cast<const core::json::WriteError*>(&error)) {
        result.debugDescription = "WriteError(" + quoted(error.what()) + ")";
    } else {
        result.debugDescription = quoted(error.what());
    }
    return result;
}

void FontGenerator::generateFont(const core::FontProject& project, const std::string& outputPath,
                                 Completion completion) {
    log("");
    log("🚀 FontGenerator.generateFont() called");
    log("   Project: " + project.name);
    log("   Glyphs: " + std::to_string(project.glyphs.size()));
    log("   Kerning pairs: " + std::to_string(project.kerningPairs.size()));
    log("   Output: " + outputPath);
    // project and outputPath are captured by value, so the caller's objects may go away before the
    // task runs. this is captured as a pointer, so the generator must outlive the task.
    background_.run([this, project, outputPath, completion = std::move(completion)] {
        runGeneration(project, outputPath, completion);
    });
}

void FontGenerator::runGeneration(const core::FontProject& project, const std::string& outputPath,
                                  Completion completion) {
    // The completion is copied into the posted task, so it runs on the main queue. Holding it by
    // reference here is fine because deliver is only called before runGeneration returns.
    const auto deliver = [this, &completion](core::GenerationResult result) {
        mainQueue_.post([completion, result = std::move(result)] { completion(result); });
    };
    try {
        log("   ✓ Background thread started in FontGenerator");
        // A UUID in the name gives each run its own file, which the exclusive create in
        // writeNewPrivateFile requires.
        const std::string jsonPath =
            (temporaryDirectory() / ("font_data_" + core::Uuid::generate().toString() + ".json"))
                .string();
        log("   Creating JSON at: " + jsonPath);
        // A value JSON cannot hold throws json::WriteError here, which ends up in the catch below.
        const std::string bytes = makeFontData(project, configuration_.log);
        writeNewPrivateFile(jsonPath, bytes);
        log("✓ JSON written to: " + jsonPath);
        // When nothing usable is found this throws generatorNotFound, after the JSON has already
        // been written.
        const GeneratorLocation location = findGenerator();
        if (location.isScript) {
            runScript(location.path, *location.scriptPath, jsonPath, outputPath);
        } else {
            runExecutable(location.path, jsonPath, outputPath);
        }
        ::unlink(jsonPath.c_str());
        // Success carries no description; only failures fill description and debugDescription.
        core::GenerationResult success;
        success.succeeded = true;
        deliver(std::move(success));
    } catch (const std::exception& error) {
        // Only std::exception and its subclasses are turned into a result here.
        deliver(failureResult(error));
    }
}

void FontGenerator::logStreams(const platform::ChildProcessResult& result,
                               const std::string& source) const {
    // Empty streams and streams that are not valid UTF-8 are left out of the log.
    if (!result.standardOutput.empty() && platform::unicode::isValidUtf8(result.standardOutput)) {
        log("=== " + source + " stdout ===");
        log(result.standardOutput);
    }
    if (!result.standardError.empty() && platform::unicode::isValidUtf8(result.standardError)) {
        log("=== " + source + " stderr ===");
        log(result.standardError);
    }
}

void FontGenerator::runExecutable(const std::string& executable, const std::string& jsonPath,
                                  const std::string& outputPath) const {
    log("");
    log("=== Running Bundled Executable ===");
    log("Executable: " + executable);
    log("Input: " + jsonPath);
    log("Output: " + outputPath);
    // The executable form takes two arguments: the input JSON path, then the output font path.
    const auto result = runChild(executable, {jsonPath, outputPath});
    // After a signal, status holds the signal number, which the error message below reports.
    const bool signaled = result.termination == platform::ChildProcessResult::Termination::signaled;
    log("=== Process Info ===");
    log("Termination status: " + std::to_string(result.status));
    log(std::string("Termination reason: ") + (signaled ? "uncaught signal" : "exit"));
    log("Output data size: " + std::to_string(result.standardOutput.size()) + " bytes");
    log("Error data size: " + std::to_string(result.standardError.size()) + " bytes");
    logStreams(result, "Executable");
    // The signal check comes first, so a crash is reported as such rather than through stderr or
    // the exit code.
    if (signaled) {
        throw FontGeneratorError::generationFailed("Process crashed with signal " +
                                                   std::to_string(result.status));
    }
    throwUnlessSucceeded(result);
}

void FontGenerator::runScript(const std::string& interpreter, const std::string& script,
                              const std::string& jsonPath, const std::string& outputPath) const {
    log("");
    log("=== Running inkpress Script ===");
    log("Interpreter: " + interpreter);
    log("Script: " + script);
    log("Input: " + jsonPath);
    log("Output: " + outputPath);
    // The interpreter receives "-u" first, then the script, then the same two paths. This form
    // does not distinguish a crash from a failing exit.
    const auto result = runChild(interpreter, {"-u", script, jsonPath, outputPath});
    logStreams(result, "Script");
    throwUnlessSucceeded(result);
}

}  // namespace quillmark::exporting
