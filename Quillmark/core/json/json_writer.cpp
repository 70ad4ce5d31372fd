/*
 * Writes JSON text, either into one string or in pieces handed to a sink. Writer keeps a stack of
 * open containers, and each value goes through beforeValue. That step allows one top-level value,
 * requires a key before each object member, and adds commas and indentation inside arrays; key
 * does the same for object members. Violations, non-finite numbers and invalid UTF-8 throw
 * WriteError, which carries the coding path of the place that failed.
 */
#include "Quillmark/core/json/json_writer.hpp"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace quillmark::core::json {
namespace {

// E.g. path "glyphs[2]" and detail "Bad" give "Bad at glyphs[2]."; an empty path gives "Bad.".
std::string describe(const std::string& codingPath, const std::string& detail) {
    return codingPath.empty() ? detail + "." : detail + " at " + codingPath + ".";
}

}  // namespace

WriteError::WriteError(std::string codingPath, std::string detail)
    : std::runtime_error(describe(codingPath, detail)),
      codingPath_(std::move(codingPath)),
      detail_(std::move(detail)) {}

namespace {

void checkFinite(double value, const std::string& codingPath) {
    if (std::isnan(value)) throw WriteError(codingPath, "Unable to encode the number NaN in JSON");
    if (std::isinf(value)) {
        throw WriteError(codingPath, value > 0 ? "Unable to encode the number infinity in JSON"
                                               : "Unable to encode the number -infinity in JSON");
    }
}

// Shortest round-trip form; to_chars already leaves whole values without a fraction part.
// Readers take a literal without fraction or exponent as a 64-bit integer, so a whole value
// beyond that range gets the exponent form, and negative zero keeps its sign as "-0.0".
void appendNumber(std::string& out, double value) {
    constexpr double integerLimit = 9223372036854775808.0;  // 2^63
    // -0.0 compares equal to 0, so only signbit separates it.
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buffer[32];
    // E.g. 1e19 is at or above 2^63 and is written "1e+19", never as a long integer literal.
    const auto result =
        std::fabs(value) >= integerLimit
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

bool isValidUtf8(std::string_view text) {
    // Keys and most texts are short and ASCII; skip the validator's call overhead for them.
    if (text.size() <= 32) {
        bool ascii = true;
        // Short texts are scanned without an early exit; any byte at or above 0x80 sends them to
        // the full validator.
        for (char c : text) ascii &= static_cast<unsigned char>(c) < 0x80;
        if (ascii) return true;
    }
    return simdjson::validate_utf8(text.data(), text.size());
}

void checkUtf8(std::string_view text, const std::string& codingPath) {
    if (!isValidUtf8(text)) {
        throw WriteError(codingPath, "Unable to encode text that is not valid UTF-8");
    }
}

void appendEscaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // Plain bytes are copied in runs; multi-byte UTF-8 bytes are at or above 0x80 and pass
        // through unescaped.
        if (byte >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                out += "\\u00";
                out.push_back(hex[byte >> 4]);
                out.push_back(hex[byte & 0x0F]);
        }
    }
    out.append(text.data() + plainFrom, text.size() - plainFrom);
    out.push_back('"');
}

}  // namespace

std::string formatNumber(double value) {
    checkFinite(value, {});
    std::string text;
    appendNumber(text, value);
    return text;
}

void appendQuoted(std::string& out, std::string_view text) {
    checkUtf8(text, {});
    appendEscaped(out, text);
}

Writer::Writer(WriterOptions options, std::string buffer)
    : options_(options), out_(std::move(buffer)) {
    // The passed string only lends its capacity; its text is discarded.
    out_.clear();
}

// The size is checked only when a container closes, so a piece can overrun pieceBytes by the value
// that ends it.
Writer::Writer(WriterOptions options, Sink sink, std::size_t pieceBytes, std::string buffer)
    : options_(options), out_(std::move(buffer)), sink_(std::move(sink)), flushAt_(pieceBytes) {
    out_.clear();
    // Room for a piece and the value that ends it; room never written is never touched.
    out_.reserve(2 * pieceBytes);
}

// Does nothing without a sink or when the buffer is empty.
void Writer::flush() {
    if (sink_ && !out_.empty()) {
        sink_(out_);
        out_.clear();
    }
}

// Called before beforeValue advances the index, so the innermost array reports the index the next
// value will take. E.g. key "glyphs" holding an array with two written items gives "glyphs[2]". An
// innermost object with no pending key adds nothing.
std::string Writer::codingPath() const {
    std::string path;
    for (std::size_t i = 0; i < stack_.size(); ++i) {
        const Level& level = stack_[i];
        const bool innermost = i + 1 == stack_.size();
        if (level.isObject) {
            if (innermost && !keyPending_) break;
            if (!path.empty()) path.push_back('.');
            path += level.key;
        } else {
            path += "[" + std::to_string(innermost ? level.index + 1 : level.index) + "]";
        }
    }
    return path;
}

void Writer::newline(std::size_t depth) {
    out_.push_back('\n');
    out_.append(depth * static_cast<std::size_t>(options_.indent), ' ');
}

// Arrays put a comma before every element but the first, then a new line at the current depth. The
// index starts at -1, so the first element is 0.
void Writer::beforeValue() {
    if (stack_.empty()) {
        if (begun_) throw WriteError({}, "A JSON document holds one top-level value");
        begun_ = true;
        return;
    }
    Level& level = stack_.back();
    if (level.isObject) {
        if (!keyPending_) throw WriteError(codingPath(), "A value inside an object needs a key");
        keyPending_ = false;
        return;
    }
    if (!level.empty) out_.push_back(',');
    level.empty = false;
    ++level.index;
    newline(stack_.size());
}

// Rejects a key outside an object or a second key before a value.
void Writer::key(std::string_view name) {
    if (stack_.empty() || !stack_.back().isObject || keyPending_) {
        throw WriteError(codingPath(), "A key belongs inside an object, before its value");
    }
    // The fast check runs first; checkUtf8 validates again only to throw with the coding path.
    if (!isValidUtf8(name)) checkUtf8(name, codingPath());
    Level& level = stack_.back();
    level.key.assign(name);
    if (!level.empty) out_.push_back(',');
    level.empty = false;
    newline(stack_.size());
    appendEscaped(out_, name);
    out_ += options_.keySeparator;
    keyPending_ = true;
}

void Writer::beginObject() {
    beforeValue();
    out_.push_back('{');
    // New containers start empty with index -1.
    stack_.push_back(Level{true, true, -1, {}});
}

void Writer::beginArray() {
    beforeValue();
    out_.push_back('[');
    stack_.push_back(Level{false, true, -1, {}});
}

// Throws for a mismatched kind, no open container, or a key left without a value. An empty
// container closes on the same line as "{}" or "[]". The flush check comes after the bracket, so
// pieces end at container boundaries.
void Writer::close(bool isObject) {
    if (stack_.empty() || stack_.back().isObject != isObject || keyPending_) {
        throw WriteError(codingPath(), "Unbalanced JSON container");
    }
    bool empty = stack_.back().empty;
    stack_.pop_back();
    if (!empty) newline(stack_.size());
    out_.push_back(isObject ? '}' : ']');
    if (out_.size() >= flushAt_) flush();
}

void Writer::endObject() {
    close(true);
}
void Writer::endArray() {
    close(false);
}

void Writer::string(std::string_view text) {
    if (!isValidUtf8(text)) checkUtf8(text, codingPath());
    beforeValue();
    appendEscaped(out_, text);
}

void Writer::number(double value) {
    if (!std::isfinite(value)) checkFinite(value, codingPath());
    beforeValue();
    appendNumber(out_, value);
}

// Any int64 is written exactly as its decimal digits, with no finiteness check.
void Writer::integer(std::int64_t value) {
    beforeValue();
    out_ += std::to_string(value);
}

void Writer::boolean(bool value) {
    beforeValue();
    out_ += value ? "true" : "false";
}

void Writer::null() {
    beforeValue();
    out_ += "null";
}

}  // namespace quillmark::core::json
