// The whole input file as text followed by readable padding, as the JSON parser wants it. A
// regular file is mapped copy-on-write, so its pages come from the file cache instead of being
// copied into fresh memory; anything else (a pipe, a failed mapping) is read into a buffer.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace inkpress {

class InputText {
  public:
    InputText() = default;
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;
    ~InputText();

    // Takes the file's text; an InputError when it cannot be opened or read.
    void read(const std::string& path);
    // Takes a copy of text held in memory.
    void assign(std::string_view text) { buffer_ = simdjson::padded_string(text); }

    // Writable (changes stay in this copy), with SIMDJSON_PADDING readable bytes after size().
    char* data() { return mapping_ ? mapping_ : buffer_.data(); }
    const char* data() const { return mapping_ ? mapping_ : buffer_.data(); }
    std::size_t size() const { return mapping_ ? size_ : buffer_.size(); }

    // Gives the whole pages inside [begin, end) back to the system; that text must not be read
    // again. Does nothing for text held in a buffer.
    void release(const char* begin, const char* end);

  private:
    bool map(int fd, std::size_t size);

    simdjson::padded_string buffer_;
    char* mapping_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mappedSize_ = 0;
};

}  // namespace inkpress
