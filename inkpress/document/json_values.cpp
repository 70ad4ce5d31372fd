/*
 * Typed readers over JSON objects and over typed InputValue members. An absent key gives its
 * fallback or nullopt. A value of the wrong kind throws a Type failure such as "\"name\" must be a
 * string, not a number", with the key in quotes. truncatedIn turns a number into an int within a
 * field's range, or throws a Range failure.
 */
#include "inkpress/document/json_values.hpp"

#include <cmath>
#include <cstdio>

#include "inkpress/failure.hpp"

namespace inkpress {
namespace {

[[noreturn]] void wrongType(std::string_view what, const char* expected, JsonKind kind) {
    throw Failure(FailureKind::Type,
                  std::string(what) + " must be " + expected + ", not " + jsonKindName(kind));
}

// Takes the kind from the element itself, for callers holding a JsonValue.
[[noreturn]] void wrongType(std::string_view what, const char* expected, JsonValue e) {
    wrongType(what, expected, e.kind());
}

std::string quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

}  // namespace

std::optional<JsonValue> member(JsonObject object, std::string_view key) {
    return object.find(key);
}

std::string readText(JsonObject object, std::string_view key, std::string_view fallback) {
    return std::string(readTextView(object, key, fallback));
}

// The view points into the document's text, or into its JsonStrings deque when the string had
// escapes.
std::string_view readTextView(JsonObject object, std::string_view key, std::string_view fallback) {
    auto e = member(object, key);
    if (!e) return fallback;
    if (!e->isString()) wrongType(quoted(key), "a string", *e);
    return e->string();
}

std::optional<std::string> readOptionalText(JsonObject object, std::string_view key) {
    auto e = member(object, key);
    if (!e) return std::nullopt;
    if (!e->isString()) wrongType(quoted(key), "a string", *e);
    return std::string(e->string());
}

// A number member can still fail after the kind check, as a Json failure from number() when it is
// beyond the range of doubles.
double readNumber(JsonObject object, std::string_view key, double fallback) {
    auto e = member(object, key);
    return e ? asNumber(*e, quoted(key)) : fallback;
}

// The returned array is only a position in the text; nothing in it is read.
std::optional<JsonArray> readArray(JsonObject object, std::string_view key) {
    auto e = member(object, key);
    if (!e) return std::nullopt;
    std::optional<JsonArray> a = e->array();
    if (!a) wrongType(quoted(key), "an array", *e);
    return a;
}

JsonObject asObject(JsonValue element, std::string_view what) {
    std::optional<JsonObject> o = element.object();
    if (!o) wrongType(what, "an object", element);
    return *o;
}

bool isNumber(JsonValue e) {
    return e.isNumber();
}

double asNumber(JsonValue element, std::string_view what) {
    if (!isNumber(element)) wrongType(what, "a number", element);
    return element.number();
}

// These overloads check only the present flag and kind already held in the InputValue; they do not
// look at any JSON text.
std::string_view readTextView(const InputValue& value, std::string_view key,
                              std::string_view fallback) {
    if (!value.present) return fallback;
    if (value.kind != JsonKind::String) wrongType(quoted(key), "a string", value.kind);
    return value.text();
}

std::optional<std::string_view> readOptionalTextView(const InputValue& value,
                                                     std::string_view key) {
    if (!value.present) return std::nullopt;
    // The value is known to be present here, so the empty fallback is never returned.
    return readTextView(value, key, {});
}

double readNumber(const InputValue& value, std::string_view key, double fallback) {
    if (!value.present) return fallback;
    if (value.kind != JsonKind::Number) wrongType(quoted(key), "a number", value.kind);
    return value.number();
}

void checkObject(JsonKind kind, std::string_view what) {
    if (kind != JsonKind::Object) wrongType(what, "an object", kind);
}

int truncatedIn(double value, int lo, int hi, std::string_view what) {
    const double t = std::trunc(value);
    if (!(t >= lo && t <= hi)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        throw Failure(FailureKind::Range, std::string(what) + " " + text +
                                              " is outside the range " + std::to_string(lo) +
                                              " to " + std::to_string(hi) +
                                              " that the font format can hold");
    }
    return static_cast<int>(t);
}

}  // namespace inkpress
