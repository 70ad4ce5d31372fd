// The whole input file as text followed by readable padding, as the JSON parser wants it. A
// regular file is mapped read-only, so its pages come from the file cache instead of being
// copied into fresh memory; anything else (a pipe, a failed mapping) is read into a buffer. A
// mapped file that shrinks or fails while it is read shows as zeros; readChecked reports it.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "filemap/mapped_file.hpp"

namespace inkpress {

class InputText {
  public:
    InputText() = default;
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;

    // Takes the file's text; an InputError when it cannot be opened or read.
    void read(const std::string& path);
    // Takes a copy of text held in memory.
    void assign(std::string_view text) { buffer_ = simdjson::padded_string(text); }

    // With SIMDJSON_PADDING readable bytes after size().
    const char* data() const { return mapping_.mapped() ? mapping_.text().data() : buffer_.data(); }
    std::size_t size() const { return mapping_.mapped() ? mapping_.text().size() : buffer_.size(); }

    // Gives the whole pages inside [begin, end) back to the system; that text must not be read
    // again. Does nothing for text held in a buffer.
    void release(const char* begin, const char* end);

    // Runs a read of the text; an InputError when the mapped file changed or failed meanwhile,
    // also when the read itself failed on what it found.
    template <typename F>
    void readChecked(F&& read) const {
        mapping_.readChecked(std::forward<F>(read), [this] { throwChanged(); });
    }

    // Lets go of the text once it has been read whole; a mapped file's mapping and descriptor go
    // with it, so nothing of the file stays open.
    void close() {
        mapping_.unmap();
        buffer_ = simdjson::padded_string();
    }

  private:
    [[noreturn]] void throwChanged() const;

    simdjson::padded_string buffer_;
    filemap::MappedFile mapping_;
    std::string path_;
};

}  // namespace inkpress
