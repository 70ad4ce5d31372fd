// Typed reading of the font-data document's members: absent keys take their defaults, a value of
// the wrong type is a failure naming the key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "inkpress/document/font_input.hpp"
#include "inkpress/document/json_value.hpp"

namespace inkpress {

std::optional<JsonValue> member(JsonObject object, std::string_view key);

std::string readText(JsonObject object, std::string_view key, std::string_view fallback);
// The same text without a copy: a view into the document, valid while it lives.
std::string_view readTextView(JsonObject object, std::string_view key, std::string_view fallback);
// Optional text member: nullopt when absent.
std::optional<std::string> readOptionalText(JsonObject object, std::string_view key);
double readNumber(JsonObject object, std::string_view key, double fallback);
// An array member; nullopt when absent.
std::optional<JsonArray> readArray(JsonObject object, std::string_view key);

JsonObject asObject(JsonValue element, std::string_view what);
double asNumber(JsonValue element, std::string_view what);
bool isNumber(JsonValue element);

// The same for a member read into a typed input.
std::string_view readTextView(const InputValue& value, std::string_view key,
                              std::string_view fallback);
// A view of the input's text, valid while the input lives.
std::optional<std::string_view> readOptionalTextView(const InputValue& value, std::string_view key);
double readNumber(const InputValue& value, std::string_view key, double fallback);
// Fails naming what, unless the element is an object.
void checkObject(JsonKind kind, std::string_view what);

// Drops the fraction (toward zero) and checks the result against a field's range.
int truncatedIn(double value, int lo, int hi, std::string_view what);

}  // namespace inkpress
