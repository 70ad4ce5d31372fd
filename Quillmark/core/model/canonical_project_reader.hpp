#pragma once

// Reads a project file of the form the writer gives it (each member once, in any order, no
// other members, no escapes in keys, points and rectangles of exactly two parts) in one pass over
// the text, without building a parsed tree. It declines anything else; the full reader then
// reads the text and reports what is wrong with it.

#include <cstddef>
#include <memory>
#include <string_view>

#include "Quillmark/core/model/font_project.hpp"
#include "fileread/file_window.hpp"

namespace quillmark::core {

// What a read of a text a glyph at a time came to.
enum class CanonicalRead {
    read,         // the project was read
    notInLayout,  // the text is not in the writer's layout: it is to be read whole
    readFailed,   // reading the file failed (the window says why)
};

// The one-pass reader with its parsers, whose memory is kept from one file to the next while it
// stays within a bound.
class CanonicalProjectReader {
  public:
    CanonicalProjectReader();
    ~CanonicalProjectReader();
    CanonicalProjectReader(const CanonicalProjectReader&) = delete;
    CanonicalProjectReader& operator=(const CanonicalProjectReader&) = delete;

    // Reads a text in the writer's layout shown by `text` from its start (a file read on as it
    // goes) a glyph at a time, in place, into `into`, overwriting every field and reusing its
    // room. Unless it is read, `into` holds no usable project.
    CanonicalRead read(fileread::FileWindow& text, FontProject& into);
    // Reads `bytes` into `into` as above, also when they are not in the writer's layout but of
    // its form; false when they are not. With fileread::padding of `spareCapacity` (readable bytes
    // after `bytes`, whatever they hold) the parser reads the text in place, otherwise copies of
    // it; `bytes` must stay as they are meanwhile.
    bool read(std::string_view bytes, std::size_t spareCapacity, FontProject& into);

    // Gives back the parsers' memory where a file made it grow past the bound.
    void trim();
    // How many bytes of text the parsers have room for.
    std::size_t heldCapacity() const;

    // The parsers (opaque).
    struct Parsers;

  private:
    std::unique_ptr<Parsers> parsers_;
};

// The same as CanonicalProjectReader::read of bytes, with parsers of its own.
bool readCanonicalProject(std::string_view bytes, std::size_t spareCapacity, FontProject& into);

}  // namespace quillmark::core
