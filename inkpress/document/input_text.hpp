// The whole input as text followed by readable padding, as the JSON parser wants it. A regular
// file is mapped read-only, so its pages come from the file cache instead of being copied into
// fresh memory (a copy costs about 7% of a large document's run); anything else (a pipe, the
// standard input, a failed mapping) is read into memory of its own through fileread. A mapped
// file that shrinks or fails while it is read shows as zeros; readChecked reports that, and any
// other change since the file was opened, as the input having changed. Where the file's times
// may not show a rewrite, the mapped bytes are digested before the read and the file is read
// again after it, to the same digest.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "filemap/mapped_file.hpp"
#include "fileread/file_text.hpp"
#include "fileread/opened_file.hpp"
#include "fileread/padding.hpp"
#include "fileread/read_confirmation.hpp"

namespace inkpress {

class InputText {
  public:
    InputText() = default;
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;

    // Takes the file's text; an InputError when it cannot be opened or read, or when it changed
    // while it was read into memory.
    void read(const std::string& path);
    // Takes a copy of text held in memory.
    void assign(std::string_view text) {
        from_ = Source::copy;
        buffer_ = simdjson::padded_string(text);
    }

    // With SIMDJSON_PADDING readable bytes after size().
    const char* data() const { return text().data(); }
    std::size_t size() const { return text().size(); }

    // Gives the whole pages inside [begin, end) back to the system; that text must not be read
    // again. Does nothing for text taken by assign().
    void release(const char* begin, const char* end);

    // Runs a read of the text; an InputError when the file changed meanwhile or since it was
    // opened, whatever the read itself gave.
    template <typename F>
    void readChecked(F&& read) const {
        if (from_ != Source::mapping) {
            read();
            return;
        }
        try {
            mapping_.readChecked(read, [this] { throwChanged(); });
        } catch (...) {
            checkUnchanged();
            confirm();
            throw;
        }
        checkUnchanged();
        confirm();
    }

    // Lets go of the text once it has been read whole; a mapped file's mapping and descriptors go
    // with it, so nothing of the file stays open.
    void close();

  private:
    enum class Source { copy, text, mapping };

    std::string_view text() const;
    static_assert(fileread::padding >= simdjson::SIMDJSON_PADDING);

    void checkUnchanged() const;
    // Reads a mapped file whose times may hide a rewrite again, to the digest of its mapping.
    void confirm() const;
    [[noreturn]] void throwChanged() const;

    Source from_ = Source::copy;
    std::optional<fileread::OpenedFile> file_;                // while mapped, as it was opened
    std::optional<fileread::ReadConfirmation> confirmation_;  // of file_, while mapped
    filemap::MappedFile mapping_;
    fileread::FileText text_;
    simdjson::padded_string buffer_;
    std::string path_;
};

}  // namespace inkpress
