/*
 * Finds the font generator that export runs and reports whether one can be found.
 * GeneratorPlaces::standard turns the resource locations into candidate paths, Python interpreters
 * and probe arguments. findGenerator and checkAvailability both walk builtForms, so they try the
 * built executables in the same order: bundled, installed, then development. If none is
 * executable, findGenerator falls back to the first existing interpreter with the resource script
 * or the development script. checkAvailability instead runs that interpreter to see whether
 * fontTools imports.
 */
#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>
#include <variant>

#include "Quillmark/export/font_generator.hpp"
#include "Quillmark/platform/child_process.hpp"

namespace quillmark::exporting {

namespace {

// An absent or empty path counts as not executable. The path must be a regular file that the
// process may execute. A filesystem error is reported through the error code, so it gives false
// instead of throwing.
bool isExecutableFile(const std::optional<std::string>& path) {
    if (!path || path->empty()) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(*path, error) && ::access(path->c_str(), X_OK) == 0;
}

// Existence only, with no execute check; interpreters and scripts are tested this way.
bool fileExists(const std::optional<std::string>& path) {
    if (!path || path->empty()) {
        return false;
    }
    std::error_code error;
    return std::filesystem::exists(*path, error);
}

// `path` refers into the GeneratorPlaces passed to builtForms, so the array must not outlive those
// places.
struct BuiltForm {
    const std::optional<std::string>& path;
    const char* logLead;  // the search's line before the path
    const char* note;     // the availability answer's note
};

// The built forms in the order they are looked for.
std::array<BuiltForm, 3> builtForms(const GeneratorPlaces& places) {
    return {{
        {places.bundledExecutable, "Using bundled executable: ", "Bundled inkpress found"},
        {places.installedExecutable, "Using installed executable: ", "Installed inkpress found"},
        {places.developmentExecutable,
         "Using development executable: ", "Development build of inkpress found"},
    }};
}

}  // namespace

// The resource folder is the explicit one if given. Otherwise it is a Resources folder two levels
// above the executable, if that is a directory. Failing that, it is the development folder. With
// no folder at all, the bundled executable and the resource script stay unset.
GeneratorPlaces GeneratorPlaces::standard(const core::ResourceLocations& resources) {
    GeneratorPlaces places;
    std::optional<std::filesystem::path> folder = resources.resourceFolder;
    if (!folder && resources.executablePath) {
        // Grandparent of the executable: /opt/q/bin/quillmark gives /opt/q/Resources.
        const auto beside = resources.executablePath->parent_path().parent_path() / "Resources";
        std::error_code error;
        if (std::filesystem::is_directory(beside, error)) {
            folder = beside;
        }
    }
    if (!folder) {
        folder = resources.developmentResourceFolder;
    }
    if (folder) {
        places.bundledExecutable = (*folder / "inkpress" / "inkpress").string();
        places.resourceScript = (*folder / "inkpress.py").string();
    }
    if (resources.executablePath) {
        // The same grandparent serves as an install prefix: /opt/q/bin/quillmark gives
        // /opt/q/libexec/quillmark/inkpress.
        const auto prefix = resources.executablePath->parent_path().parent_path();
        places.installedExecutable = (prefix / "libexec" / "quillmark" / "inkpress").string();
    }
#ifdef QUILLMARK_DEV_INKPRESS
    // The development executable is set only in builds that define this macro; otherwise its form
    // is skipped.
    places.developmentExecutable = std::string(QUILLMARK_DEV_INKPRESS);
#endif
    // Tried in this order; the first path that exists wins.
    places.interpreters = {"/home/linuxbrew/.linuxbrew/bin/python3", "/usr/local/bin/python3",
                           "/usr/bin/python3"};
    // Run as `python3 -c ...`: the process exits with status 0 only if both fontTools modules
    // import.
    places.probeArguments = {"-c", "import fontTools.fontBuilder, fontTools.feaLib.builder"};
    return places;
}

std::optional<std::string> FontGenerator::firstInterpreter() const {
    for (const auto& interpreter : configuration_.places.interpreters) {
        if (fileExists(interpreter)) {
            return interpreter;
        }
    }
    return std::nullopt;
}

// A built executable is returned with no script and a false flag. A script is returned with the
// interpreter as the program and a true flag. Each choice is logged, and failure both logs and
// throws.
GeneratorLocation FontGenerator::findGenerator() const {
    const auto& places = configuration_.places;
    for (const auto& form : builtForms(places)) {
        if (isExecutableFile(form.path)) {
            log(form.logLead + *form.path);
            return {*form.path, std::nullopt, false};
        }
    }
    // The interpreter is checked before any script, so a present script without an interpreter
    // still ends in generatorNotFound. The resource script is preferred to the development script.
    const auto interpreter = firstInterpreter();
    if (!interpreter) {
        log("❌ No font generator found: there is no built inkpress and no Python 3 interpreter");
        throw FontGeneratorError::generatorNotFound();
    }
    if (fileExists(places.resourceScript)) {
        log("Using inkpress script from the resources: " + *places.resourceScript);
        return {*interpreter, places.resourceScript, true};
    }
    if (fileExists(places.developmentScript)) {
        log("Using development script: " + *places.developmentScript);
        return {*interpreter, places.developmentScript, true};
    }
    log("❌ No font generator found!");
    throw FontGeneratorError::generatorNotFound();
}

// Same order as findGenerator for built forms, but silent. It returns a note for the user instead
// of throwing.
core::GeneratorAvailability FontGenerator::checkAvailability() {
    for (const auto& form : builtForms(configuration_.places)) {
        if (isExecutableFile(form.path)) {
            return {true, form.note};
        }
    }
    // isInterpreterAvailable and canImportFontLibrary each search the interpreter list again.
    if (isInterpreterAvailable()) {
        if (canImportFontLibrary()) {
            return {true, "Python 3 with fontTools found"};
        }
        return {false,
                "The fontTools library is not installed. Please install it for Python 3 "
                "(python3 -m pip install fonttools) and try again."};
    }
    return {false,
            "Python 3 was not found. Please install Python 3, or use a build of Quillmark that "
            "includes the inkpress font generator."};
}

bool FontGenerator::isInterpreterAvailable() const {
    return firstInterpreter().has_value();
}

// False unless a child process was started, exited normally rather than by a signal, and returned
// status 0. Any other alternative of the variant also gives false.
bool FontGenerator::canImportFontLibrary() const {
    const auto interpreter = firstInterpreter();
    if (!interpreter) {
        return false;
    }
    const auto outcome =
        platform::ChildProcess::run(*interpreter, configuration_.places.probeArguments);
    const auto* result = std::get_if<platform::ChildProcessResult>(&outcome);
    return result && result->termination == platform::ChildProcessResult::Termination::exited &&
           result->status == 0;
}

}  // namespace quillmark::exporting
