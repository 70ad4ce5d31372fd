#include "Quillmark/core/json/json_writer.hpp"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace quillmark::core::json {
namespace {

std::string describe(const std::string& codingPath, const std::string& detail) {
    return codingPath.empty() ? detail + "." : detail + " at " + codingPath + ".";
}

}  // namespace

WriteError::WriteError(std::string codingPath, std::string detail)
    : std::runtime_error(describe(codingPath, detail)),
      codingPath_(std::move(codingPath)),
      detail_(std::move(detail)) {}

std::string formatNumber(double value) {
    if (std::isnan(value)) throw WriteError({}, "Unable to encode the number NaN in JSON");
    if (std::isinf(value)) {
        throw WriteError({}, value > 0 ? "Unable to encode the number infinity in JSON"
                                       : "Unable to encode the number -infinity in JSON");
    }
    // Shortest round-trip form; to_chars already leaves whole values without a fraction part.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) throw WriteError({}, "Unable to format a number");
    return std::string(buffer, end);
}

void appendQuoted(std::string& out, std::string_view text) {
    if (!simdjson::validate_utf8(text.data(), text.size())) {
        throw WriteError({}, "Unable to encode text that is not valid UTF-8");
    }
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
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
                if (byte < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[byte >> 4]);
                    out.push_back(hex[byte & 0x0F]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

Writer::Writer(WriterOptions options) : options_(options) {}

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

void Writer::beforeValue() {
    if (stack_.empty()) {
        if (!out_.empty()) throw WriteError({}, "A JSON document holds one top-level value");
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

void Writer::key(std::string_view name) {
    if (stack_.empty() || !stack_.back().isObject || keyPending_) {
        throw WriteError(codingPath(), "A key belongs inside an object, before its value");
    }
    Level& level = stack_.back();
    level.key.assign(name);
    std::string quoted;
    try {
        appendQuoted(quoted, name);
    } catch (const WriteError& error) {
        throw WriteError(codingPath(), error.detail());
    }
    if (!level.empty) out_.push_back(',');
    level.empty = false;
    newline(stack_.size());
    out_ += quoted;
    out_ += options_.keySeparator;
    keyPending_ = true;
}

void Writer::beginObject() {
    beforeValue();
    out_.push_back('{');
    stack_.push_back(Level{true, true, -1, {}});
}

void Writer::beginArray() {
    beforeValue();
    out_.push_back('[');
    stack_.push_back(Level{false, true, -1, {}});
}

void Writer::close(bool isObject) {
    if (stack_.empty() || stack_.back().isObject != isObject || keyPending_) {
        throw WriteError(codingPath(), "Unbalanced JSON container");
    }
    bool empty = stack_.back().empty;
    stack_.pop_back();
    if (!empty) newline(stack_.size());
    out_.push_back(isObject ? '}' : ']');
}

void Writer::endObject() { close(true); }
void Writer::endArray() { close(false); }

void Writer::string(std::string_view text) {
    std::string quoted;
    try {
        appendQuoted(quoted, text);
    } catch (const WriteError& error) {
        throw WriteError(codingPath(), error.detail());
    }
    beforeValue();
    out_ += quoted;
}

void Writer::number(double value) {
    std::string text;
    try {
        text = formatNumber(value);
    } catch (const WriteError& error) {
        throw WriteError(codingPath(), error.detail());
    }
    beforeValue();
    out_ += text;
}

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
