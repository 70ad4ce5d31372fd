#include "inkpress/document/json_values.hpp"

#include <cmath>
#include <cstdio>

#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

const char* typeName(JsonElement e) {
    switch (e.type()) {
        case simdjson::dom::element_type::ARRAY: return "an array";
        case simdjson::dom::element_type::OBJECT: return "an object";
        case simdjson::dom::element_type::INT64:
        case simdjson::dom::element_type::UINT64:
        case simdjson::dom::element_type::DOUBLE: return "a number";
        case simdjson::dom::element_type::STRING: return "a string";
        case simdjson::dom::element_type::BOOL: return "a boolean";
        case simdjson::dom::element_type::NULL_VALUE: return "null";
    }
    return "a value";
}

[[noreturn]] void wrongType(std::string_view what, const char* expected, JsonElement e) {
    throw Failure("TypeError", std::string(what) + " must be " + expected + ", not " + typeName(e));
}

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

std::optional<JsonElement> member(JsonObject object, std::string_view key) {
    JsonElement e;
    if (object.at_key(key).get(e) != simdjson::SUCCESS) return std::nullopt;
    return e;
}

std::string readText(JsonObject object, std::string_view key, std::string_view fallback) {
    return std::string(readTextView(object, key, fallback));
}

std::string_view readTextView(JsonObject object, std::string_view key, std::string_view fallback) {
    auto e = member(object, key);
    if (!e) return fallback;
    std::string_view s;
    if (e->get_string().get(s) != simdjson::SUCCESS) wrongType(quoted(key), "a string", *e);
    return s;
}

std::optional<std::string> readOptionalText(JsonObject object, std::string_view key) {
    auto e = member(object, key);
    if (!e) return std::nullopt;
    std::string_view s;
    if (e->get_string().get(s) != simdjson::SUCCESS) wrongType(quoted(key), "a string", *e);
    return std::string(s);
}

double readNumber(JsonObject object, std::string_view key, double fallback) {
    auto e = member(object, key);
    return e ? asNumber(*e, quoted(key)) : fallback;
}

std::optional<JsonArray> readArray(JsonObject object, std::string_view key) {
    auto e = member(object, key);
    if (!e) return std::nullopt;
    JsonArray a;
    if (e->get_array().get(a) != simdjson::SUCCESS) wrongType(quoted(key), "an array", *e);
    return a;
}

JsonObject asObject(JsonElement element, std::string_view what) {
    JsonObject o;
    if (element.get_object().get(o) != simdjson::SUCCESS) wrongType(what, "an object", element);
    return o;
}

bool isNumber(JsonElement e) {
    const auto t = e.type();
    return t == simdjson::dom::element_type::INT64 || t == simdjson::dom::element_type::UINT64 ||
           t == simdjson::dom::element_type::DOUBLE;
}

double asNumber(JsonElement element, std::string_view what) {
    if (!isNumber(element)) wrongType(what, "a number", element);
    return element.get_double().value();
}

int truncatedIn(double value, int lo, int hi, std::string_view what) {
    const double t = std::trunc(value);
    if (!(t >= lo && t <= hi)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        throw Failure("RangeError", std::string(what) + " " + text + " is outside the range " +
                                        std::to_string(lo) + " to " + std::to_string(hi) +
                                        " that the font format can hold");
    }
    return static_cast<int>(t);
}

}  // namespace inkpress
