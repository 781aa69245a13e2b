// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProfileStore.h"

#include "SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

namespace {

struct Shape {
    int count;  // numbers in the value; 0 for any count up to 512
    int low;
    int high;
};

bool numbersIn(const QVariant &value, const Shape &shape)
{
    const QStringList items = value.metaType().id() == QMetaType::QStringList ? value.toStringList()
                                                                              : QStringList{value.toString()};
    if (shape.count ? items.size() != shape.count : items.size() > 512)
        return false;
    for (const QString &item : items) {
        bool ok = false;
        const int number = item.trimmed().toInt(&ok);
        if (!ok || number < shape.low || number > shape.high)
            return false;
    }
    return true;
}

// 1 for a profile key with a value of its shape, 0 for one without, -1 for
// a key that is not a profile's.
int profileKeyVerdict(const QString &key, const QVariant &value)
{
    static const QHash<QString, Shape> exact = {
        {QStringLiteral("sensor/reportRate_J2"), {1, 0, 255}},
        {QStringLiteral("sensor/stage_J2"), {1, 0, 255}},
        {QStringLiteral("sensor/dpi_J2"), {8, 0, 255}},
        {QStringLiteral("sensor/cursorSpeed_J2"), {1, 0, 10}},
        {QStringLiteral("sensor/verticalScrollLines_J2"), {1, 0, 10}},
        {QStringLiteral("sensor/doubleClickSpeed_J2"), {1, 0, 10}},
        {QStringLiteral("color_J2/ledEffect"), {3, 0, 255}},
        {QStringLiteral("color_J2/type0"), {24, 0, 255}},
        {QStringLiteral("color_J2/type1"), {24, 0, 255}},
    };
    const auto found = exact.constFind(key);
    if (found != exact.cend())
        return numbersIn(value, *found);
    if (key == QLatin1String("keydefine_J2/scrollswap")) {
        const QString text = value.toString();
        return text == QLatin1String("true") || text == QLatin1String("false");
    }
    if (key.startsWith(QLatin1String("keydefine_J2/"))) {
        bool ok = false;
        const int entry = key.mid(13).toInt(&ok);
        return ok && entry >= 0 && entry < 16 ? numbersIn(value, {4, 0, 255}) : -1;
    }
    // The keyboard's entries: lists of bytes.
    for (const char *prefix : {"keydefine/", "color/", "userPicture/"})
        if (key.startsWith(QLatin1String(prefix)))
            return numbersIn(value, {0, 0, 255});
    return -1;
}

bool entryExists(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

// A file that would block or exhaust its reader is moved out of the way
// and then counts as missing.
void ProfileStore::setAsideIfRefused(const QString &path)
{
    if (!entryExists(path))
        return;
    const QString why = SafeFiles::refusal(path, SafeFiles::settingsBytes);
    if (why.isEmpty())
        return;
    const QString aside = path + QStringLiteral(".refused");
    QFile::remove(aside);
    if (QFile::rename(path, aside) || QFile::remove(path))
        m_refusals << QStringLiteral("%1 %2; it was set aside as %3").arg(path, why, QFileInfo(aside).fileName());
    else
        m_refusals << QStringLiteral("%1 %2 and cannot be set aside").arg(path, why);
}

// Settings files: bounded by SafeFiles::settingsBytes (1 MiB), checked before any read.
ProfileStore::ProfileStore(const QString &folder)
    : m_folder(folder), m_lock(folder + QStringLiteral("/.update.lock"))
{
    QDir().mkpath(m_folder);
    SafeFiles::removeLeftovers(m_folder, {QStringLiteral(".bin")});
    // Another of our programs may be starting or writing at the same moment:
    // files are made or set aside only under the lock they all take, and
    // looked at again once it is held.
    const auto needsRepair = [this](const QString &path, bool mustExist) {
        return entryExists(path) ? !SafeFiles::refusal(path, SafeFiles::settingsBytes).isEmpty() : mustExist;
    };
    bool repair = needsRepair(apConfigPath(), false);
    for (int i = 0; i < profileCount && !repair; ++i)
        repair = needsRepair(profilePath(i), true);
    const bool locked = repair && SafeFiles::takeLock(m_lock, m_folder + QStringLiteral("/.update.lock"), lockWaitMs);
    setAsideIfRefused(apConfigPath());
    // A missing profile starts as a copy of the default one: an empty profile
    // would make the first apply write zeros over every button.
    for (int i = 0; i < profileCount; ++i) {
        setAsideIfRefused(profilePath(i));
        QString why;
        QByteArray content;
        if (!entryExists(profilePath(i)) && QFileInfo::exists(defaultProfilePath())
            && (!SafeFiles::readBounded(defaultProfilePath(), SafeFiles::settingsBytes, content, why)
                || !SafeFiles::writeReplacing(profilePath(i), content, why)))
            m_refusals << QStringLiteral("%1 cannot start from %2: %3").arg(profilePath(i), defaultProfilePath(), why);
    }
    if (locked)
        m_lock.unlock();

    m_apConfig = std::make_unique<QSettings>(apConfigPath(), SafeFiles::escapedIniFormat());
    for (int i = 0; i < profileCount; ++i)
        m_profiles[std::size_t(i)] = std::make_unique<QSettings>(profilePath(i), QSettings::IniFormat);
}

ProfileStore::~ProfileStore() { sync(); }

QString ProfileStore::profilePath(int profile) const
{
    return m_folder + QStringLiteral("/p") + QString::number(profile + 1) + QStringLiteral(".bin");
}

QString ProfileStore::defaultProfilePath() const { return m_folder + QStringLiteral("/pD.bin"); }

QString ProfileStore::apConfigPath() const { return m_folder + QStringLiteral("/apConfig.bin"); }

void ProfileStore::setCurrentProfile(int profile)
{
    if (profile >= 0 && profile < profileCount)
        m_current = profile;
}

bool ProfileStore::exportProfile(int profile, const QString &destination)
{
    if (profile < 0 || profile >= profileCount)
        return false;
    m_profiles[std::size_t(profile)]->sync();
    return SafeFiles::copyReplacing(profilePath(profile), destination, SafeFiles::settingsBytes, m_error);
}

bool ProfileStore::importProfile(int profile, const QString &source) { return replaceProfile(profile, source, true); }

bool ProfileStore::resetProfile(int profile) { return replaceProfile(profile, defaultProfilePath(), false); }

QString ProfileStore::profileRefusal(const QByteArray &content)
{
    if (content.contains('\0'))
        return QStringLiteral("it holds binary data");
    bool known = false;
    const QSettings::SettingsMap map = SafeFiles::parseIni(content);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int verdict = profileKeyVerdict(it.key(), it.value());
        if (verdict == 0)
            return QStringLiteral("\"%1\" has a value no profile holds").arg(it.key());
        known = known || verdict == 1;
    }
    return known ? QString() : QStringLiteral("it holds no profile setting");
}

bool ProfileStore::replaceProfile(int profile, const QString &source, bool import)
{
    if (profile < 0 || profile >= profileCount)
        return false;
    QByteArray content;
    QString why;
    if (!SafeFiles::readBounded(source, SafeFiles::settingsBytes, content, why)) {
        m_error = QStringLiteral("cannot read %1: %2").arg(source, why);
        return false;
    }
    if (import && !(why = profileRefusal(content)).isEmpty()) {
        m_error = QStringLiteral("%1 is not a profile: %2").arg(source, why);
        return false;
    }
    const Update update(*this);
    if (!update)
        return false;
    auto &store = m_profiles[std::size_t(profile)];
    // Pending writes of the old store must land in the old file, not in the new one.
    store->sync();
    const QString path = profilePath(profile);
    const QDateTime before = QFileInfo(path).lastModified();
    if (!SafeFiles::writeReplacing(path, content, why)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, why);
        return false;
    }
    // QSettings keeps a per-process cache of each file and rereads it only
    // when its size or time stamp changed; a same-sized copy written within
    // the same millisecond would otherwise be read as the old content.
    if (before.isValid() && QFileInfo(path).lastModified() <= before) {
        QFile replaced(path);
        if (replaced.open(QIODevice::Append))
            replaced.setFileTime(before.addMSecs(1000), QFileDevice::FileModificationTime);
    }
    store.reset();
    store = std::make_unique<QSettings>(profilePath(profile), QSettings::IniFormat);
    store->sync();
    m_error.clear();
    return true;
}

QVariantList ProfileStore::loadApConfig() const
{
    QVariantList entries;
    const int total = std::min(m_apConfig->value(QStringLiteral("common/total"), 0).toInt(), apConfigLimit);
    for (int i = 0; i < total; ++i)
        entries.append(m_apConfig->value(QStringLiteral("common/") + QString::number(i), 0).toString());
    return entries;
}

bool ProfileStore::saveApConfig(const QVariantList &entries)
{
    const Update update(*this);
    if (!update)
        return false;
    m_apConfig->setValue(QStringLiteral("common/total"), int(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_apConfig->setValue(QStringLiteral("common/") + QString::number(i), entries.at(i));
    m_apConfig->sync();
    if (m_apConfig->status() == QSettings::AccessError) {
        m_error = SafeFiles::writeFailure(apConfigPath());
        return false;
    }
    return true;
}

bool ProfileStore::sync()
{
    bool saved = true;
    const auto check = [this, &saved](QSettings &settings) {
        settings.sync();
        if (settings.status() == QSettings::AccessError) {
            m_error = SafeFiles::writeFailure(settings.fileName());
            saved = false;
        }
    };
    check(*m_apConfig);
    for (auto &store : m_profiles)
        check(*store);
    return saved;
}

bool ProfileStore::lockForUpdate()
{
    if (m_lockDepth > 0) {
        ++m_lockDepth;
        return true;
    }
    if (!SafeFiles::takeLock(m_lock, m_folder + QStringLiteral("/.update.lock"), lockWaitMs)) {
        m_error = m_lock.error() == QLockFile::LockFailedError
                      ? QStringLiteral("another program keeps changing the profiles")
                      : SafeFiles::writeFailure(profilePath(m_current));
        return false;
    }
    ++m_lockDepth;
    // Another process may have changed the files since they were read.
    m_apConfig->sync();
    for (auto &store : m_profiles)
        store->sync();
    return true;
}

void ProfileStore::unlock()
{
    if (m_lockDepth > 0 && --m_lockDepth == 0)
        m_lock.unlock();
}
