/*
 * Keeps each key's value in a map as a shape: an array or single value of elements, each bytes or
 * text, or else an integer. Each reader returns a value only when the stored shape matches its
 * own.
 */
#include "Quillmark/platform/memory_settings_store.hpp"

#include <algorithm>
#include <utility>

namespace quillmark::platform {

ByteArrayListRead MemorySettingsStore::byteArrayList(const std::string& key) const {
    auto it = values_.find(key);
    // A missing key gives a default-constructed read.
    if (it == values_.end()) return {};
    const Value& value = it->second;
    bool allBytes = std::none_of(value.elements.begin(), value.elements.end(),
                                 [](const MixedElement& e) { return e.isText; });
    // An integer or single value has isArray false, and a list holding any text element is
    // rejected whole; an empty array is found with no values.
    if (!value.isArray || !allBytes) return {ByteArrayListRead::Status::wrongType, {}};
    ByteArrayListRead read{ByteArrayListRead::Status::found, {}};
    for (const MixedElement& element : value.elements) read.values.push_back(element.bytes);
    return read;
}

void MemorySettingsStore::setByteArrayList(const std::string& key,
                                           const std::vector<ByteArray>& values) {
    Value value;
    // Value defaults isArray to true, so this stores an array even when values is empty.
    for (const ByteArray& bytes : values) value.elements.push_back({bytes, false});
    values_[key] = std::move(value);
}

std::optional<ByteArray> MemorySettingsStore::byteArray(const std::string& key) const {
    auto it = values_.find(key);
    // Only a single non-array byte element counts, so text from setText, an integer, an empty list
    // or a one-element list all give nullopt.
    if (it == values_.end() || it->second.isArray || it->second.integer ||
        it->second.elements.size() != 1 || it->second.elements[0].isText) {
        return std::nullopt;
    }
    return it->second.elements[0].bytes;
}

void MemorySettingsStore::setByteArray(const std::string& key, const ByteArray& value) {
    // Assigning a whole Value replaces whatever shape the key held before.
    values_[key] = Value{false, {{value, false}}, std::nullopt};
}

std::optional<std::int64_t> MemorySettingsStore::integer(const std::string& key) const {
    auto it = values_.find(key);
    // Only a value stored by setInteger carries an integer; every other shape reads as nullopt.
    return it == values_.end() ? std::nullopt : it->second.integer;
}

void MemorySettingsStore::setInteger(const std::string& key, std::int64_t value) {
    values_[key] = Value{false, {}, value};
}

void MemorySettingsStore::remove(const std::string& key) {
    values_.erase(key);
}

void MemorySettingsStore::setMixedList(const std::string& key, std::vector<MixedElement> elements) {
    values_[key] = Value{true, std::move(elements), std::nullopt};
}

void MemorySettingsStore::setText(const std::string& key, std::string text) {
    values_[key] = Value{false, {{std::move(text), true}}, std::nullopt};
}

bool MemorySettingsStore::contains(const std::string& key) const {
    return values_.count(key) != 0;
}

}  // namespace quillmark::platform
