// Typed reading of the font-data document's members: absent keys take their defaults, a value of
// the wrong type is a failure naming the key.
#pragma once

#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>

namespace inkpress {

using JsonElement = simdjson::dom::element;
using JsonObject = simdjson::dom::object;
using JsonArray = simdjson::dom::array;

std::optional<JsonElement> member(JsonObject object, std::string_view key);

std::string readText(JsonObject object, std::string_view key, std::string_view fallback);
// The same text without a copy: a view into the parsed document, valid while it lives.
std::string_view readTextView(JsonObject object, std::string_view key, std::string_view fallback);
// Optional text member: nullopt when absent.
std::optional<std::string> readOptionalText(JsonObject object, std::string_view key);
double readNumber(JsonObject object, std::string_view key, double fallback);
// An array member; nullopt when absent.
std::optional<JsonArray> readArray(JsonObject object, std::string_view key);

JsonObject asObject(JsonElement element, std::string_view what);
double asNumber(JsonElement element, std::string_view what);
bool isNumber(JsonElement element);

// Drops the fraction (toward zero) and checks the result against a field's range.
int truncatedIn(double value, int lo, int hi, std::string_view what);

}  // namespace inkpress
