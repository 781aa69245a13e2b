#include "MacroLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>

namespace {

const QString indexKey = QStringLiteral("config/index");
const QString totalKey = QStringLiteral("config/total");
const QString repeatKey = QStringLiteral("config/repeat");
const QString didKey = QStringLiteral("config/did");
const QString linesGroup = QStringLiteral("macro");

QString numberedName(int n) { return QStringLiteral("Macro. ") + QString::number(n).rightJustified(3, QLatin1Char('0')); }

QString lineKey(int n) { return linesGroup + QLatin1Char('/') + QString::number(n); }

bool synced(QSettings &settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Streams source into a temporary file beside target and renames it over
// target only when everything arrived, so a failure leaves target untouched.
bool copyReplacing(const QString &sourcePath, const QString &targetPath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = source.read(chunk, sizeof chunk);
        if (got < 0) {
            target.cancelWriting();
            break;
        }
        if (got == 0)
            break;
        if (target.write(chunk, got) != got) {
            target.cancelWriting();
            break;
        }
    }
    return target.commit();
}

} // namespace

MacroLibrary::MacroLibrary(const QString &folder) : m_folder(folder) {}

QString MacroLibrary::filePath(const QString &name) const
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."))
        || name.contains(QChar(0)))
        return {};
    return m_folder + QLatin1Char('/') + name + QLatin1String(".bin");
}

bool MacroLibrary::exists(const QString &name) const
{
    const QString path = filePath(name);
    return !path.isEmpty() && QFileInfo::exists(path);
}

QStringList MacroLibrary::names() const
{
    return QDir(m_folder).entryList({QStringLiteral("*.bin")}, QDir::AllEntries | QDir::NoDotAndDotDot,
                                    QDir::Name | QDir::IgnoreCase);
}

QString MacroLibrary::create()
{
    if (!QDir().mkpath(m_folder))
        return {};
    int n = 1;
    while (exists(numberedName(n)))
        ++n;
    const QString name = numberedName(n);

    QSettings settings(filePath(name), QSettings::IniFormat);
    settings.setValue(indexKey, -1);
    settings.setValue(totalKey, 0);
    settings.setValue(repeatKey, 1);
    settings.setValue(didKey, -1);
    return synced(settings) ? name : QString();
}

bool MacroLibrary::remove(const QString &name)
{
    return exists(name) && QFile::remove(filePath(name));
}

QStringList MacroLibrary::loadLines(const QString &name) const
{
    if (!exists(name))
        return {};
    const QSettings settings(filePath(name), QSettings::IniFormat);
    const int total = std::clamp(settings.value(totalKey, 0).toInt(), 0, maxLines);
    QStringList lines;
    lines.reserve(total);
    for (int n = 0; n < total; ++n)
        lines << settings.value(lineKey(n), 0).toString();
    return lines;
}

bool MacroLibrary::saveLines(const QString &name, const QStringList &lines)
{
    if (!exists(name))
        return false;
    QSettings settings(filePath(name), QSettings::IniFormat);
    settings.remove(linesGroup);
    settings.setValue(totalKey, int(lines.size()));
    for (int n = 0; n < lines.size(); ++n)
        settings.setValue(lineKey(n), lines.at(n));
    return synced(settings);
}

std::optional<MacroLibrary::Config> MacroLibrary::config(const QString &name) const
{
    if (!exists(name))
        return std::nullopt;
    const QSettings settings(filePath(name), QSettings::IniFormat);
    return Config{settings.value(indexKey, -1).toInt(), settings.value(repeatKey, 1).toInt(),
                  settings.value(didKey, -1).toInt()};
}

QList<int> MacroLibrary::loadConfig(const QString &name, uint deviceId) const
{
    const std::optional<Config> stored = config(name);
    if (!stored)
        return {};
    const bool placedHere = qint64(stored->did) == qint64(deviceId);
    return {placedHere ? stored->index : -1, stored->repeat};
}

bool MacroLibrary::setConfig(const QString &name, const QVariant &index, const QVariant &repeat, uint deviceId)
{
    if (!exists(name))
        return false;
    QSettings settings(filePath(name), QSettings::IniFormat);
    settings.setValue(indexKey, index);
    settings.setValue(repeatKey, repeat);
    settings.setValue(didKey, deviceId);
    return synced(settings);
}

quint16 MacroLibrary::playCount(const QString &name) const
{
    if (!exists(name))
        return 1;
    const QSettings settings(filePath(name), QSettings::IniFormat);
    return quint16(settings.value(repeatKey, 1).toUInt());
}

bool MacroLibrary::importFrom(const QString &name, const QString &sourcePath)
{
    return exists(name) && !sourcePath.isEmpty() && copyReplacing(sourcePath, filePath(name));
}

bool MacroLibrary::exportTo(const QString &name, const QString &targetPath) const
{
    return exists(name) && !targetPath.isEmpty() && copyReplacing(filePath(name), targetPath);
}
