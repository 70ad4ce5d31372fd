/*
 * Gives the JSON parser the input's text with readable padding after it, from one of three
 * sources: a read-only mapping of a regular file, text read into memory through fileread, or a
 * padded copy made by assign. Failures from fileread become Input failures that name the path. For
 * a mapped file, read keeps the opened file and an optional confirmation so that readChecked can
 * call checkUnchanged and confirm after the parse. close drops every source and goes back to an
 * empty copy buffer.
 */
#include "inkpress/document/input_text.hpp"

#include "fileread/read_error.hpp"
#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

// Shared by the changed case of a read error and by throwChanged, so both report the same message.
Failure changedFailure(const std::string& path) {
    return Failure(FailureKind::Input,
                   "cannot read " + path + ": the input changed while it was read");
}

// Only an open failure says "cannot open"; a changed input gets the shared message, and every
// other kind says "cannot read" with the error's own text.
[[noreturn]] void throwReadError(const std::string& path, const fileread::ReadError& error) {
    switch (error.failure()) {
        case fileread::ReadFailure::open:
            throw Failure(FailureKind::Input, "cannot open " + path + ": " + error.what());
        case fileread::ReadFailure::changed:
            throw changedFailure(path);
        default:
            throw Failure(FailureKind::Input, "cannot read " + path + ": " + error.what());
    }
}

}  // namespace

// The copy case falls through to buffer_, which is also what close leaves behind.
std::string_view InputText::text() const {
    switch (from_) {
        case Source::mapping:
            return mapping_.text();
        case Source::text:
            return text_.text();
        case Source::copy:
            break;
    }
    return buffer_;
}

// The start moves forward by the padding, so a range no longer than the padding releases nothing.
// For text from assign, neither branch matches, so nothing is released.
void InputText::release(const char* begin, const char* end) {
    // A piece that ends just before begin may still be read up to the padding past its end.
    if (end - begin <= static_cast<std::ptrdiff_t>(simdjson::SIMDJSON_PADDING)) return;
    begin += simdjson::SIMDJSON_PADDING;
    if (from_ == Source::mapping) {
        mapping_.release(begin, end);
    } else if (from_ == Source::text) {
        text_.release(begin, end);
    }
}

void InputText::read(const std::string& path) {
    // Drops any earlier input first, so a failed read leaves the object in the empty copy state.
    close();
    path_ = path;
    try {
        file_.emplace(path);
        // A pipe, a non-regular file or a mapping that fails all fall through to reading into
        // memory.
        if (file_->regular() && mapping_.map(file_->fd(), fileread::padding)) {
            from_ = Source::mapping;
            // The bytes as they are before the read; a shrinking file shows as zeros here too.
            confirmation_.emplace(*file_);
            if (confirmation_->needed())
                confirmation_->add(mapping_.text().data(), mapping_.text().size());
            // file_ stays open only while mapped; checkUnchanged needs it after the parse.
            return;
        }
        from_ = Source::text;
        text_.read(*file_);
    } catch (const fileread::ReadError& error) {
        // Closes before translating the error, so no half-made mapping or descriptor outlives the
        // failure.
        close();
        throwReadError(path, error);
    }
    file_.reset();
}

// Only called for a mapped file, which is when file_ is set. Any ReadError from the check counts
// as the input having changed, whatever its kind.
void InputText::checkUnchanged() const {
    try {
        file_->checkUnchanged();
    } catch (const fileread::ReadError&) {
        throwChanged();
    }
}

// Does nothing unless read made a confirmation for a mapped file.
void InputText::confirm() const {
    if (!confirmation_) return;
    try {
        confirmation_->confirm();
    } catch (const fileread::ReadError& error) {
        throwReadError(path_, error);
    }
}

void InputText::throwChanged() const {
    throw changedFailure(path_);
}

void InputText::close() {
    mapping_.unmap();
    confirmation_.reset();
    file_.reset();
    text_.forget();
    buffer_ = simdjson::padded_string();
    from_ = Source::copy;
}

}  // namespace inkpress
