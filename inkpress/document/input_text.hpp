// The whole input file as text followed by readable padding, as the JSON parser wants it. A
// regular file is mapped copy-on-write, so its pages come from the file cache instead of being
// copied into fresh memory; anything else (a pipe, a failed mapping) is read into a buffer. A
// mapped file that shrinks or fails while it is read shows as zeros; readChecked reports it.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "inkpress/document/mapping_watch.hpp"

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

    // Runs a read of the text; an InputError when the mapped file changed or failed meanwhile,
    // also when the read itself failed on what it found.
    template <typename F>
    auto readChecked(F&& read) const {
        try {
            if constexpr (std::is_void_v<decltype(read())>) {
                read();
                checkUnchanged(false);
            } else {
                auto result = read();
                checkUnchanged(false);
                return result;
            }
        } catch (...) {
            checkUnchanged(true);
            throw;
        }
    }

  private:
    bool map(int fd, std::size_t size);
    // A fault on the mapping; after a failed read also a size that differs from the mapped one,
    // as a file cut inside a page reads as zeros without a fault.
    void checkUnchanged(bool readFailed) const;

    simdjson::padded_string buffer_;
    char* mapping_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mappedSize_ = 0;
    MappingWatch watch_;
    int mappedFile_ = -1;
    std::string path_;
};

}  // namespace inkpress
