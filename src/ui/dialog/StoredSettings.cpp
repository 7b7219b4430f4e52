/*
 * Keeps the window settings in a key=value file through QSettings, with ReadEntries and
 * WriteEntries registered once as its format. Loading checks the path, copies every key into
 * entries and hands them to ReadWindowSettings. Storing clears the file, writes the entries of the
 * given settings and syncs, so its status tells whether writing worked.
 */
#include "ui/dialog/StoredSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSettings>
#include <QStandardPaths>

namespace {

constexpr qint64 kMaxFileSize = static_cast<qint64>(vantrel::kMaxSettingsFileSize);

bool ReadEntries(QIODevice& device, QSettings::SettingsMap& map) {
    // One byte past the limit is read, so a larger file shows up by its size alone.
    const QByteArray text = device.read(kMaxFileSize + 1);
    // False makes QSettings report a format error, which LoadWindowSettings turns into the
    // defaults.
    if (text.size() > kMaxFileSize) return false;
    for (const auto& [key, value] : vantrel::ParseSettingsText(
             std::string_view(text.constData(), static_cast<std::size_t>(text.size()))))
        map.insert(QString::fromStdString(key), QByteArray::fromStdString(value));
    return true;
}

bool WriteEntries(QIODevice& device, const QSettings::SettingsMap& map) {
    vantrel::SettingsEntries entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries[it.key().toStdString()] = it.value().toByteArray().toStdString();
    const std::string text = vantrel::SettingsText(entries);
    return device.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

QSettings::Format EntriesFormat() {
    // A static local, so the format is registered on first use only and reused afterwards.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), ReadEntries, WriteEntries);
    return format;
}

// A folder, a pipe (which would hold up the start until someone writes to it) or a file larger than
// settings ever are is left alone.
bool Usable(const QString& path) {
    const QFileInfo info(path);
    // A missing file counts as usable, so that storing may create it.
    return !info.exists() || (info.isFile() && info.size() <= kMaxFileSize);
}

}  // namespace

QString SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vantrel/vantrel.conf");
}

vantrel::WindowSettings LoadWindowSettings() {
    const QString path = SettingsFilePath();
    // Needed because Usable accepts a missing path.
    if (!QFileInfo::exists(path) || !Usable(path)) return {};
    const QSettings settings(path, EntriesFormat());
    if (settings.status() != QSettings::NoError) return {};
    vantrel::SettingsEntries entries;
    for (const QString& key : settings.allKeys())
        entries[key.toStdString()] = settings.value(key).toByteArray().toStdString();
    return vantrel::ReadWindowSettings(entries);
}

bool StoreWindowSettings(const vantrel::WindowSettings& stored) {
    const QString path = SettingsFilePath();
    if (!Usable(path) || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSettings settings(path, EntriesFormat());
    // Without this, keys no longer written would stay in the file.
    settings.clear();
    for (const auto& [key, value] : vantrel::WindowSettingsEntries(stored))
        settings.setValue(QString::fromStdString(key), QByteArray::fromStdString(value));
    // Writes now, so the status below reflects the write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
