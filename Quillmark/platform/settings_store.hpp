#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillmark/platform/byte_array.hpp"

namespace quillmark::platform {

// What reading a list of byte arrays found under a key.
struct ByteArrayListRead {
    enum class Status {
        absent,     // nothing stored under the key
        wrongType,  // something stored, but not an array whose every element is a byte array
        found,
    };
    Status status = Status::absent;
    std::vector<ByteArray> values;  // filled only when found
};

// The persistent per-user settings (user defaults). Main thread only.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual ByteArrayListRead byteArrayList(const std::string& key) const = 0;
    // Replaces whatever was stored under key; an empty list stores an empty array.
    virtual void setByteArrayList(const std::string& key, const std::vector<ByteArray>& values) = 0;
    // A single value; nothing when the key holds none or a value of another shape.
    virtual std::optional<ByteArray> byteArray(const std::string& key) const = 0;
    virtual void setByteArray(const std::string& key, const ByteArray& value) = 0;
    virtual std::optional<std::int64_t> integer(const std::string& key) const = 0;
    virtual void setInteger(const std::string& key, std::int64_t value) = 0;
    virtual void remove(const std::string& key) = 0;
};

// The key under which the recent-projects list is stored.
inline constexpr const char* recentProjectsSettingsKey = "com.quillmark.recentProjects";
// The main window's frame as the toolkit saves it, the glyph tab's column width, and whether
// the glyph tab shows its grid (1) or not (0).
inline constexpr const char* windowGeometrySettingsKey = "com.quillmark.windowGeometry";
inline constexpr const char* glyphColumnWidthSettingsKey = "com.quillmark.glyphColumnWidth";
inline constexpr const char* glyphGridShownSettingsKey = "com.quillmark.glyphGridShown";

}  // namespace quillmark::platform
