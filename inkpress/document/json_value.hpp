// Views of JSON values inside a text that has already been checked as a whole, for the
// document's few top-level members: nothing is parsed until it is asked for, and an object's
// repeated key gives its first value.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace inkpress {

// Holds the unescaped copies of strings that contain escapes, for as long as the document lives.
using JsonStrings = std::deque<std::string>;

enum class JsonKind { Object, Array, String, Number, Boolean, Null };

// The kind of the value that starts with c.
JsonKind jsonKindOf(char c);
// What a value of this kind is called in a failure ("an array", "a number", ...).
const char* jsonKindName(JsonKind kind);

class JsonObject;
class JsonArray;

// A value by where it starts; containers are walked only as far as a look-up needs.
class JsonValue {
  public:
    JsonValue() = default;
    JsonValue(const char* at, JsonStrings* strings) : at_(at), strings_(strings) {}

    JsonKind kind() const;
    bool isString() const { return *at_ == '"'; }
    bool isNumber() const { return kind() == JsonKind::Number; }
    // The unescaped text of a string value.
    std::string_view string() const;
    // The nearest double of a number value; a JSONError when it is beyond the range of doubles.
    double number() const;
    std::optional<JsonObject> object() const;
    std::optional<JsonArray> array() const;

  private:
    const char* at_ = nullptr;
    JsonStrings* strings_ = nullptr;
};

class JsonObject {
  public:
    JsonObject() = default;
    JsonObject(const char* at, JsonStrings* strings) : at_(at), strings_(strings) {}
    // The first member named key.
    std::optional<JsonValue> find(std::string_view key) const;

  private:
    const char* at_ = nullptr;
    JsonStrings* strings_ = nullptr;
};

// An array value; font building only asks whether a member is one.
class JsonArray {
  public:
    JsonArray() = default;
    explicit JsonArray(const char* at) : at_(at) {}

  private:
    const char* at_ = nullptr;
};

// The end of the valid JSON value that starts at s.
const char* skipJsonValue(const char* s);
// The unescaped text of a valid JSON string token (quotes included); a JSONError for an escape
// that names a lone surrogate.
std::string unescapeJsonString(std::string_view token);
// The nearest double of a valid JSON number token; nullopt beyond the range of doubles.
std::optional<double> jsonNumber(std::string_view token);

}  // namespace inkpress
