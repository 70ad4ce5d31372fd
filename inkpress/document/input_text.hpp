// The whole input as text in memory of its own, followed by readable padding, as the JSON parser
// wants it: a regular file, a pipe or the standard input, read through fileread, which refuses a
// file that changed while it was read. The file is closed once its text is in memory.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "fileread/file_text.hpp"
#include "fileread/padding.hpp"

namespace inkpress {

class InputText {
  public:
    InputText() = default;
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;

    // Takes the file's text; an InputError when it cannot be opened or read, or when it changed
    // while it was read.
    void read(const std::string& path);
    // Takes a copy of text held in memory.
    void assign(std::string_view text) {
        fromFile_ = false;
        buffer_ = simdjson::padded_string(text);
    }

    // With SIMDJSON_PADDING readable bytes after size().
    const char* data() const { return fromFile_ ? file_.data() : buffer_.data(); }
    std::size_t size() const { return fromFile_ ? file_.size() : buffer_.size(); }

    // Gives the whole pages inside [begin, end) back to the system; that text must not be read
    // again. Does nothing for text taken by assign().
    void release(const char* begin, const char* end);

    // Lets go of the text once it has been read whole.
    void close() {
        file_.forget();
        buffer_ = simdjson::padded_string();
    }

  private:
    static_assert(fileread::padding >= simdjson::SIMDJSON_PADDING);

    fileread::FileText file_;
    simdjson::padded_string buffer_;
    bool fromFile_ = false;
};

}  // namespace inkpress
