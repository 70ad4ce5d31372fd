#pragma once

#include <QSettings>
#include <memory>

#include "Quillmark/platform/settings_store.hpp"

namespace quillmark::platform::qt {

// The user settings in QSettings (organisation "Quillmark", application "Quillmark", native
// format); a list of byte arrays is stored as one array value of QByteArray elements.
class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();
    // Uses the given settings (tests pass one on a temporary file).
    explicit QtSettingsStore(std::unique_ptr<QSettings> settings);
    ~QtSettingsStore() override;

    ByteArrayListRead byteArrayList(const std::string& key) const override;
    void setByteArrayList(const std::string& key, const std::vector<ByteArray>& values) override;
    std::optional<ByteArray> byteArray(const std::string& key) const override;
    void setByteArray(const std::string& key, const ByteArray& value) override;
    std::optional<std::int64_t> integer(const std::string& key) const override;
    void setInteger(const std::string& key, std::int64_t value) override;
    void remove(const std::string& key) override;

  private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace quillmark::platform::qt
