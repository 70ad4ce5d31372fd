#pragma once

#include <map>
#include <string>
#include <vector>

#include "Quillmark/platform/settings_store.hpp"

namespace quillmark::platform {

// Settings held in memory, for tests. A test may store values of other shapes to see how
// readers cope with them.
class MemorySettingsStore : public SettingsStore {
  public:
    ByteArrayListRead byteArrayList(const std::string& key) const override;
    void setByteArrayList(const std::string& key, const std::vector<ByteArray>& values) override;
    std::optional<ByteArray> byteArray(const std::string& key) const override;
    void setByteArray(const std::string& key, const ByteArray& value) override;
    std::optional<std::int64_t> integer(const std::string& key) const override;
    void setInteger(const std::string& key, std::int64_t value) override;
    void remove(const std::string& key) override;

    // One element of a stored array: a byte array, or (isText) a text value of another type.
    struct MixedElement {
        ByteArray bytes;
        bool isText = false;
    };
    // Stores an array whose elements may be of either type.
    void setMixedList(const std::string& key, std::vector<MixedElement> elements);
    // Stores a single text value (not an array) under key.
    void setText(const std::string& key, std::string text);
    bool contains(const std::string& key) const;

  private:
    struct Value {
        bool isArray = true;
        std::vector<MixedElement> elements;
        std::optional<std::int64_t> integer;
    };
    std::map<std::string, Value> values_;
};

}  // namespace quillmark::platform
