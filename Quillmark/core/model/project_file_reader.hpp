#pragma once

// Reads a project file as an open does: a text in the writer's layout a glyph at a time through a
// window that holds only the part still needed, any other text whole for the full reader. Only a
// regular file is read (a pipe or a device is refused at once, never waited on), and a file that
// changes while it is read is refused whatever its text. Between reads it holds no file and
// memory of a bounded size only.

#include <cstddef>
#include <string>

#include "Quillmark/core/model/canonical_project_reader.hpp"
#include "Quillmark/core/model/font_project.hpp"
#include "fileread/file_text.hpp"
#include "fileread/file_window.hpp"

namespace quillmark::core {

struct ProjectFileRead {
    enum class Outcome {
        read,         // in the writer's layout, read a glyph at a time
        notInLayout,  // not in the writer's layout: read whole by the full reader
        failed,       // not read: `reason` says why
    };
    Outcome outcome;
    // The full description, for example
    //   "x.fontproj" could not be read from "/a": the file changed while it was read
    //   "x.fontproj" in "/a" is not a valid project: Wrong type for glyphs[3].advanceWidth:
    //   expected a number, found a string.
    std::string reason;
};

class ProjectFileReader {
  public:
    // `readSize`: how many bytes one read of the file asks for at least.
    explicit ProjectFileReader(std::size_t readSize = fileread::FileWindow::defaultReadSize);

    // Reads the project file at `path` into `into`, overwriting every field and reusing its room.
    // Unless it is read, `into` holds no usable project.
    ProjectFileRead read(const std::string& path, FontProject& into);

    // The memory it keeps for the next read.
    std::size_t heldMemory() const;

  private:
    ProjectFileRead readOpened(const std::string& path, FontProject& into);

    fileread::FileWindow window_;
    fileread::FileText text_;
    CanonicalProjectReader canonical_;
};

}  // namespace quillmark::core
