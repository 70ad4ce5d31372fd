#pragma once

// The .fontproj file: a FontProject as pretty-printed JSON, and reading it back.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Quillmark/core/model/font_project.hpp"
#include "fileread/padding.hpp"

namespace quillmark::core {

// Why encoding or decoding a project failed. what() is the full description shown to the
// user, for example
//   "Wrong type for glyphs[3].advanceWidth: expected a number, found a string."
class ProjectFileError : public std::runtime_error {
  public:
    enum class Kind {
        invalidJson,   // not JSON, invalid UTF-8, too deep, a number out of range
        missingKey,    // a required key is absent
        nullValue,     // null where a value is required
        typeMismatch,  // wrong JSON type, or a path command without exactly one case key
        invalidValue,  // bad UUID, fractional unitsPerEm, short point/rectangle, non-finite
    };

    ProjectFileError(Kind kind, std::string codingPath, std::string detail);

    Kind kind() const { return kind_; }
    // Where it happened: "glyphs[3].fontPath[2].curveTo._2"; empty for the whole document.
    const std::string& codingPath() const { return codingPath_; }
    // What was wrong, without the location.
    const std::string& detail() const { return detail_; }

  private:
    Kind kind_;
    std::string codingPath_;
    std::string detail_;
};

// Pretty-printed JSON bytes of the project. Throws ProjectFileError (invalidValue) when any
// floating-point value is not finite or a text is not valid UTF-8; nothing is produced then.
std::string encodeProject(const FontProject& project);
// The same bytes given to `sink` in order, in pieces of about 1 MB, so that a large project is
// written out without its whole text in memory. `room` is storage for the pieces, kept by the
// caller so that each encoding reuses memory in use already. When encoding fails it throws as
// above, and the pieces given so far are to be dropped.
void encodeProject(const FontProject& project, const std::function<void(std::string_view)>& sink,
                   std::string& room);

// Reads a project. Throws ProjectFileError on any malformed input; never yields a partial
// project. No metric rule runs: every field holds exactly what the file holds. Any JSON number
// reads as the nearest double, an integer literal beyond 64 bits included. `spareCapacity` is
// how many readable bytes follow `bytes` in memory (their contents do not matter); with
// fileread::padding of them the whole text is parsed in place, with fewer only the parts that
// have that many bytes after them. Either way `bytes` must stay as they are while they are read.
FontProject decodeProject(std::string_view bytes, std::size_t spareCapacity = 0);
// The same into `into`, overwriting every field and reusing the room of the strings and lists
// it holds (a project read before, say). When it throws, `into` holds no usable project.
void decodeProject(std::string_view bytes, std::size_t spareCapacity, FontProject& into);

}  // namespace quillmark::core
