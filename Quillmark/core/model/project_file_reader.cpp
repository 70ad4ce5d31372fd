#include "Quillmark/core/model/project_file_reader.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <new>

#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/project_tree_reader.hpp"
#include "fileread/opened_file.hpp"
#include "fileread/padding.hpp"
#include "fileread/read_confirmation.hpp"
#include "fileread/read_error.hpp"

namespace quillmark::core {
namespace {

// The system's description of a failed read, for example
//   "y.fontproj" could not be read from "/x": No such file or directory
std::string readError(const std::string& path, const std::string& reason) {
    const std::filesystem::path location(path);
    std::string text = "\"" + location.filename().string() + "\" could not be read";
    if (location.has_parent_path()) text += " from \"" + location.parent_path().string() + "\"";
    return text + ": " + reason;
}

// A file read whole whose text is no project, for example
//   "y.fontproj" in "/x" is not a valid project: Missing key "glyphs".
std::string contentError(const std::string& path, const std::string& reason) {
    const std::filesystem::path location(path);
    std::string text = "\"" + location.filename().string() + "\"";
    if (location.has_parent_path()) text += " in \"" + location.parent_path().string() + "\"";
    return text + " is not a valid project: " + reason;
}

// The size of the file at `path` as it is now, for a message.
std::uint64_t sizeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

}  // namespace

ProjectFileReader::ProjectFileReader(std::size_t readSize) : window_(readSize) {}

ProjectFileRead ProjectFileReader::read(const std::string& path, FontProject& into) {
    ProjectFileRead result;
    try {
        result = readOpened(path, into);
    } catch (const fileread::ReadError& error) {
        result = {ProjectFileRead::Outcome::failed, readError(path, error.what())};
    } catch (const ProjectFileError& error) {
        result = {ProjectFileRead::Outcome::failed, contentError(path, error.what())};
    } catch (const std::bad_alloc&) {
        // The document read from the file does not fit, though its text did.
        const fileread::ReadError tooLarge(fileread::ReadFailure::tooLarge, 0, sizeOf(path));
        result = {ProjectFileRead::Outcome::failed, readError(path, tooLarge.what())};
    }
    // Nothing of the file is kept, and of the memory only what is within the bounds.
    window_.forget();
    text_.forget();
    canonical_.trim();
    return result;
}

ProjectFileRead ProjectFileReader::readOpened(const std::string& path, FontProject& into) {
    const fileread::OpenedFile file(path, {.regularFileOnly = true});
    fileread::ReadConfirmation confirmation(file);
    window_.readFile(file, &confirmation);
    const CanonicalRead read = canonical_.read(window_, into);
    window_.throwIfFailed();
    window_.forget();
    if (read == CanonicalRead::read) {
        // Whatever the parts read, a file that changed meanwhile is not the file; where its times
        // may not show that, a second read tells.
        file.checkUnchanged();
        confirmation.confirm();
        return {ProjectFileRead::Outcome::read, {}};
    }
    // Read again from its start, whole; the read ends with the same checks.
    text_.read(file);
    if (!canonical_.read(text_.text(), fileread::padding, into)) {
        readProjectTree(text_.text(), fileread::padding, into);
    }
    return {ProjectFileRead::Outcome::notInLayout, {}};
}

std::size_t ProjectFileReader::heldMemory() const {
    return window_.heldMemory() + text_.heldMemory() + canonical_.heldCapacity();
}

}  // namespace quillmark::core
