/*
 * Maps SettingsStore onto QSettings by turning std::string keys into QString and ByteArray values
 * into QByteArray and back. Each setter writes the value and then calls sync. Readers check the
 * stored QVariant's type before converting. A value of another shape is reported as absent
 * (nullopt) or wrongType, never coerced.
 */
#include "Quillmark/platform/qt/qt_settings_store.hpp"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <utility>

namespace quillmark::platform::qt {

namespace {

QString keyOf(const std::string& key) {
    return QString::fromStdString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(
          std::make_unique<QSettings>(QStringLiteral("Quillmark"), QStringLiteral("Quillmark"))) {}

QtSettingsStore::QtSettingsStore(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)) {}

QtSettingsStore::~QtSettingsStore() = default;

ByteArrayListRead QtSettingsStore::byteArrayList(const std::string& key) const {
    // Checking contains first separates a missing key (absent) from a stored value that reads back
    // invalid.
    if (!settings_->contains(keyOf(key))) return {};
    QVariant value = settings_->value(keyOf(key));
    // Text formats write an empty array as an invalid value.
    if (!value.isValid()) return {ByteArrayListRead::Status::found, {}};
    // A lone QByteArray stored by setByteArray under the same key also lands here as wrongType.
    if (value.typeId() != QMetaType::QVariantList) {
        return {ByteArrayListRead::Status::wrongType, {}};
    }
    ByteArrayListRead read{ByteArrayListRead::Status::found, {}};
    for (const QVariant& element : value.toList()) {
        // One element of another type rejects the whole list, so found never comes with a partial
        // list.
        if (element.typeId() != QMetaType::QByteArray)
            return {ByteArrayListRead::Status::wrongType, {}};
        QByteArray bytes = element.toByteArray();
        // The size is passed explicitly, so bytes after an embedded zero are kept.
        read.values.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return read;
}

void QtSettingsStore::setByteArrayList(const std::string& key,
                                       const std::vector<ByteArray>& values) {
    QVariantList list;
    for (const ByteArray& bytes : values) {
        list.append(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    settings_->setValue(keyOf(key), list);
    // sync pushes the write to storage now rather than when QSettings next flushes by itself.
    settings_->sync();
}

std::optional<ByteArray> QtSettingsStore::byteArray(const std::string& key) const {
    const QVariant value = settings_->value(keyOf(key));
    // A missing key yields an invalid QVariant whose type is not QByteArray, so absence and a
    // wrong shape both give nullopt.
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    const QByteArray bytes = value.toByteArray();
    return ByteArray(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void QtSettingsStore::setByteArray(const std::string& key, const ByteArray& value) {
    settings_->setValue(keyOf(key), QByteArray(value.data(), static_cast<qsizetype>(value.size())));
    settings_->sync();
}

std::optional<std::int64_t> QtSettingsStore::integer(const std::string& key) const {
    const QVariant value = settings_->value(keyOf(key));
    // Text formats read numbers back as text.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Int &&
        value.typeId() != QMetaType::LongLong) {
        return std::nullopt;
    }
    bool ok = false;
    // Only the string case can fail: a stored "42" read back as text gives 42, while "12a" leaves
    // ok false and gives nullopt.
    const qlonglong number = value.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(number) : std::nullopt;
}

void QtSettingsStore::setInteger(const std::string& key, std::int64_t value) {
    // Stored as qlonglong so the full int64 range survives a round trip.
    settings_->setValue(keyOf(key), static_cast<qlonglong>(value));
    settings_->sync();
}

void QtSettingsStore::remove(const std::string& key) {
    settings_->remove(keyOf(key));
    settings_->sync();
}

}  // namespace quillmark::platform::qt
