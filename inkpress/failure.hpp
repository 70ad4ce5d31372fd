// A failure that ends an inkpress run: its kind, its message and where in the run it arose.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace inkpress {

enum class FailureKind {
    Input,
    Encoding,
    Json,
    Document,
    Type,
    Range,
    GlyphData,
    NameTable,
    Unicode,
    Save,
};

// The kind as the failure trace names it, such as "JSONError".
constexpr std::string_view failureKindName(FailureKind kind) {
    switch (kind) {
        case FailureKind::Input:
            return "InputError";
        case FailureKind::Encoding:
            return "EncodingError";
        case FailureKind::Json:
            return "JSONError";
        case FailureKind::Document:
            return "DocumentError";
        case FailureKind::Type:
            return "TypeError";
        case FailureKind::Range:
            return "RangeError";
        case FailureKind::GlyphData:
            return "GlyphDataError";
        case FailureKind::NameTable:
            return "NameTableError";
        case FailureKind::Unicode:
            return "UnicodeError";
        case FailureKind::Save:
            return "SaveError";
    }
    return "Error";
}

class Failure : public std::runtime_error {
  public:
    Failure(FailureKind kind, const std::string& message, std::string where = {})
        : std::runtime_error(message), kind_(kind), where_(std::move(where)) {}

    FailureKind kind() const { return kind_; }
    const std::string& where() const { return where_; }
    void setWhere(std::string where) { where_ = std::move(where); }

  private:
    FailureKind kind_;
    std::string where_;
};

// Runs one step of the build, naming it as the place of a failure that names none.
template <typename F>
auto within(const std::string& where, F&& f) {
    try {
        return f();
    } catch (Failure& failure) {
        if (failure.where().empty()) failure.setWhere(where);
        throw;
    }
}

}  // namespace inkpress
