#include "inkpress/document/input_text.hpp"

#include "fileread/read_error.hpp"
#include "inkpress/failure.hpp"

namespace inkpress {

void InputText::release(const char* begin, const char* end) {
    // A piece that ends just before begin may still be read up to the padding past its end.
    if (fromFile_ && end - begin > static_cast<std::ptrdiff_t>(simdjson::SIMDJSON_PADDING))
        file_.release(begin + simdjson::SIMDJSON_PADDING, end);
}

void InputText::read(const std::string& path) {
    fromFile_ = true;
    try {
        fileread::readWholeFile(path, file_);
    } catch (const fileread::ReadError& error) {
        switch (error.failure()) {
            case fileread::ReadFailure::open:
                throw Failure(FailureKind::Input, "cannot open " + path + ": " + error.what());
            case fileread::ReadFailure::changed:
                throw Failure(FailureKind::Input,
                              "cannot read " + path + ": the input changed while it was read");
            default:
                throw Failure(FailureKind::Input, "cannot read " + path + ": " + error.what());
        }
    }
}

}  // namespace inkpress
