// SPDX-License-Identifier: GPL-2.0-or-later
#include "MacroLibrary.h"

#include "ProfileStore.h"
#include "SafeFiles.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryFile>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// The three settings and the repeat count live in the "config" group. The action lines live in
// "macro/0", "macro/1" and so on.
const QString indexKey = QStringLiteral("config/index");
const QString totalKey = QStringLiteral("config/total");
const QString repeatKey = QStringLiteral("config/repeat");
const QString didKey = QStringLiteral("config/did");
const QString linesGroup = QStringLiteral("macro");

// 7 gives "Macro. 007". Numbers above 999 keep all their digits.
QString numberedName(int n) { return QStringLiteral("Macro. ") + QString::number(n).rightJustified(3, QLatin1Char('0')); }

QString lineKey(int n) { return linesGroup + QLatin1Char('/') + QString::number(n); }

// A status other than NoError after sync means the file could not be written or parsed.
bool synced(QSettings &settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Read-modify-writes of the library's files from all our processes take turns.
class UpdateLock {
public:
    // The lock is held for this object's lifetime and released when QLockFile is destroyed. A
    // failure to take it within ProfileStore::lockWaitMs leaves the object false.
    explicit UpdateLock(const QString &folder) : m_lock(folder + QStringLiteral("/.update.lock"))
    {
        m_locked = SafeFiles::takeLock(m_lock, folder + QStringLiteral("/.update.lock"), ProfileStore::lockWaitMs);
    }
    explicit operator bool() const { return m_locked; }
    // This tells a lock held by another process apart from failures such as an unwritable folder.
    bool busy() const { return m_lock.error() == QLockFile::LockFailedError; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

// Claims name with content in one step: link() fails when the name exists,
// so two creators never end up with one file.
enum class Claim { Done, Taken, Failed };
// The staged file gets a second name, target, which shares its content and permissions.
// QTemporaryFile later removes only its own name, so target survives.
Claim claim(const QString &staged, const QString &target, const QByteArray &content)
{
    if (::link(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) == 0)
        return Claim::Done;
    if (errno == EEXIST)
        return Claim::Taken;
    // A file system without links: create exclusively, then fill.
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.exists() ? Claim::Taken : Claim::Failed;
    if (file.write(content) != content.size() || !file.flush()) {
        // The half-written file is removed so that no later caller sees a partial macro under that
        // name.
        file.remove();
        return Claim::Failed;
    }
    return Claim::Done;
}

} // namespace

// Macro files and their imports: bounded by SafeFiles::settingsBytes (1 MiB), checked before any read.
MacroLibrary::MacroLibrary(const QString &folder) : m_folder(folder)
{
    if (QFileInfo(m_folder).isDir())
        SafeFiles::removeLeftovers(m_folder, {QStringLiteral(".bin")});
}

QString MacroLibrary::filePath(const QString &name) const
{
    // Any "..", even inside a name such as "a..b", is rejected. The empty result makes exists()
    // and readable() false, so callers report the macro as missing.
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

bool MacroLibrary::readable(const QString &name) const
{
    const QString path = filePath(name);
    return !path.isEmpty() && SafeFiles::refusal(path, SafeFiles::settingsBytes).isEmpty();
}

QStringList MacroLibrary::names() const
{
    // Directories whose names end in ".bin" are listed too.
    return QDir(m_folder).entryList({QStringLiteral("*.bin")}, QDir::AllEntries | QDir::NoDotAndDotDot,
                                    QDir::Name | QDir::IgnoreCase);
}

QString MacroLibrary::create()
{
    if (!QDir().mkpath(m_folder))
        return {};
    // A new macro has no slot, no lines, one repetition and no device.
    const QByteArray content = SafeFiles::escapedIni({{indexKey, -1}, {totalKey, 0}, {repeatKey, 1}, {didKey, -1}});
    // The content is written once here and reused for every name tried. The temporary name is
    // removed when staged goes out of scope.
    QTemporaryFile staged(m_folder + QStringLiteral("/.new-XXXXXX"));
    if (!staged.open() || staged.write(content) != content.size() || !staged.flush())
        return {};
    staged.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The cheap exists() check skips known names. Taken covers another creator claiming the same
    // name between that check and the claim.
    for (int n = 1; n <= 99999; ++n) {
        const QString name = numberedName(n);
        if (exists(name))
            continue;
        switch (claim(staged.fileName(), filePath(name), content)) {
        case Claim::Done:
            return name;
        case Claim::Taken:
            continue;
        case Claim::Failed:
            return {};
        }
    }
    return {};
}

bool MacroLibrary::remove(const QString &name)
{
    return exists(name) && QFile::remove(filePath(name));
}

QStringList MacroLibrary::loadLines(const QString &name) const
{
    if (!readable(name))
        return {};
    const QSettings settings(filePath(name), SafeFiles::escapedIniFormat());
    // The count is clamped to the range 0 to maxLines. A missing line reads as "0" because of the
    // default value.
    const int total = std::clamp(settings.value(totalKey, 0).toInt(), 0, maxLines);
    QStringList lines;
    lines.reserve(total);
    for (int n = 0; n < total; ++n)
        lines << settings.value(lineKey(n), 0).toString();
    return lines;
}

bool MacroLibrary::saveLines(const QString &name, const QStringList &lines)
{
    // The lock covers the check and the whole rewrite, so saves from two processes cannot
    // interleave. Removing the group first drops old lines beyond the new count.
    const UpdateLock lock(m_folder);
    if (!lock || !readable(name))
        return false;
    QSettings settings(filePath(name), SafeFiles::escapedIniFormat());
    settings.remove(linesGroup);
    settings.setValue(totalKey, int(lines.size()));
    for (int n = 0; n < lines.size(); ++n)
        settings.setValue(lineKey(n), lines.at(n));
    return synced(settings);
}

std::optional<MacroLibrary::Config> MacroLibrary::config(const QString &name) const
{
    if (!readable(name))
        return std::nullopt;
    const QSettings settings(filePath(name), SafeFiles::escapedIniFormat());
    return Config{settings.value(indexKey, -1).toInt(), settings.value(repeatKey, 1).toInt(),
                  settings.value(didKey, -1).toInt()};
}

QList<int> MacroLibrary::loadConfig(const QString &name, uint deviceId) const
{
    const std::optional<Config> stored = config(name);
    if (!stored)
        return {};
    // Both sides are compared as qint64, so a stored did of -1 never matches any deviceId. With
    // did 1, deviceId 1 keeps the index and deviceId 0 turns it into -1.
    const bool placedHere = qint64(stored->did) == qint64(deviceId);
    return {placedHere ? stored->index : -1, stored->repeat};
}

bool MacroLibrary::setConfig(const QString &name, const QVariant &index, const QVariant &repeat, uint deviceId)
{
    const UpdateLock lock(m_folder);
    if (!lock || !readable(name))
        return false;
    QSettings settings(filePath(name), SafeFiles::escapedIniFormat());
    settings.setValue(indexKey, index);
    settings.setValue(repeatKey, repeat);
    settings.setValue(didKey, deviceId);
    return synced(settings);
}

quint16 MacroLibrary::playCount(const QString &name) const
{
    if (!readable(name))
        return 1;
    const QSettings settings(filePath(name), SafeFiles::escapedIniFormat());
    // Only the low 16 bits are kept: 70000 becomes 4464, and a non-number becomes 0.
    return quint16(settings.value(repeatKey, 1).toUInt());
}

QString MacroLibrary::macroRefusal(const QByteArray &content)
{
    if (content.contains('\0'))
        return QStringLiteral("it holds binary data");
    const QSettings::SettingsMap map = SafeFiles::parseIni(content);
    bool ok = false;
    // A file without "config/total", or with a total that is not a number, fails here.
    const int total = map.value(totalKey).toString().toInt(&ok);
    if (!ok)
        return QStringLiteral("it has no macro configuration");
    if (total < 0 || total > maxLines)
        return QStringLiteral("it holds more than %1 actions").arg(maxLines);
    // Each line from 0 to total - 1 must be present. Extra keys are ignored.
    for (int n = 0; n < total; ++n)
        if (!map.contains(lineKey(n)))
            return QStringLiteral("action %1 of %2 is missing").arg(n + 1).arg(total);
    return {};
}

bool MacroLibrary::importFrom(const QString &name, const QString &sourcePath)
{
    // The source is read and checked before the lock is taken, so a bad file is refused without
    // waiting.
    if (!exists(name) || sourcePath.isEmpty()) {
        m_error = QStringLiteral("no macro named \"%1\"").arg(name);
        return false;
    }
    QByteArray content;
    QString why;
    if (!SafeFiles::readBounded(sourcePath, SafeFiles::settingsBytes, content, why)) {
        m_error = QStringLiteral("cannot read %1: %2").arg(sourcePath, why);
        return false;
    }
    if (!(why = macroRefusal(content)).isEmpty()) {
        m_error = QStringLiteral("%1 is not a macro file: %2").arg(sourcePath, why);
        return false;
    }
    const UpdateLock lock(m_folder);
    if (!lock) {
        m_error = lock.busy() ? QStringLiteral("another program keeps changing the macros")
                              : SafeFiles::writeFailure(filePath(name));
        return false;
    }
    // The content written is exactly the bytes that passed macroRefusal.
    if (!SafeFiles::writeReplacing(filePath(name), content, why)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(filePath(name), why);
        return false;
    }
    m_error.clear();
    return true;
}

bool MacroLibrary::exportTo(const QString &name, const QString &targetPath) const
{
    if (!exists(name) || targetPath.isEmpty()) {
        m_error = QStringLiteral("no macro named \"%1\"").arg(name);
        return false;
    }
    // On failure, copyReplacing leaves its reason in m_error, which lastError() returns.
    return SafeFiles::copyReplacing(filePath(name), targetPath, SafeFiles::settingsBytes, m_error);
}
