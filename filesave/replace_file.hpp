// Replaces a file with new contents atomically, the one way both programs save: a temporary file
// in the target's folder is written, flushed and renamed over the target, every step relative to
// one descriptor of that folder, so a folder link swapped during the save cannot send the bytes
// elsewhere. Plain C++ and POSIX (Linux), no Qt.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace filesave {

// The step of a save that failed.
enum class SaveStep {
    followLinks,      // reading a symbolic link on the way to the file, or more than 40 of them
    openFolder,       // opening or searching the folder that holds the file
    refuseTarget,     // the file is not a regular file (a folder, a pipe, a device or a socket),
                      // or the process may not write it
    createTemporary,  // creating the temporary file in that folder or giving it a name there
    setPermissions,   // giving the temporary file the replaced file's mode
    write,
    flush,
    replace,  // renaming the temporary file over the target
};

// A failed save. Nothing was replaced, and no temporary file is left behind.
class SaveError : public std::runtime_error {
  public:
    SaveError(SaveStep step, int code, std::string reason, std::string folder, std::string file);

    SaveStep step() const { return step_; }
    // The errno value of the failed call (EISDIR or EINVAL for a target that is not a regular
    // file, EACCES for the usual one that the process may not write).
    int code() const { return code_; }
    // The system's description of the error, or why the target was refused.
    const std::string& reason() const { return reason_; }
    // The folder where the save failed: the given path's folder as given (empty for a bare file
    // name) until a link is followed; then the folder the links led to, by its absolute path
    // once it is open, as the links spell it when it could not be opened.
    const std::string& folder() const { return folder_; }
    // The file in that folder where the save failed: the given path while no link was followed.
    const std::string& file() const { return file_; }

  private:
    SaveStep step_;
    int code_;
    std::string reason_;
    std::string folder_;
    std::string file_;
};

struct SaveOptions {
    // The temporary file's name is this followed by six random letters and digits (a fixed
    // length, so that a target name near the file system's limit still saves).
    std::string_view temporaryPrefix = ".save-";
};

// Takes the new contents a piece at a time, each written straight to the temporary file.
class ContentSink {
  public:
    // Throws SaveError (SaveStep::write) when the bytes cannot be written.
    virtual void write(std::string_view bytes) = 0;

  protected:
    ~ContentSink() = default;
};

// Produces the new contents into the sink, in order. It runs once, after the temporary file was
// created; whatever it throws ends the save with that exception, the temporary file removed.
using ContentWriter = std::function<void(ContentSink&)>;

// Replaces the file at path with what writeContent produces. A symbolic link stays a link and
// the file at the end of its chain is replaced, also when that file does not exist yet (up to 40
// links, as the kernel follows them). An existing file keeps its mode and, where the process may
// set them, its owner and group; a new file gets 0666 less the umask. A target that is not a
// regular file, or that the process may not write (root may), is refused and left alone, and
// writeContent does not run. The file is replaced, not written into: another hard link to it
// keeps the old contents. Throws SaveError, or what writeContent threw; on failure the target is
// untouched and no temporary file is left.
void replaceFile(const std::string& path, const ContentWriter& writeContent,
                 const SaveOptions& options = {});

// The same with contents at hand.
void replaceFile(const std::string& path, std::string_view bytes, const SaveOptions& options = {});

}  // namespace filesave
