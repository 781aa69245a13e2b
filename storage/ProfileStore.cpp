#include "ProfileStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool replaceFileWithCopy(const QString &source, const QString &destination, qint64 maxBytes)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || in.size() > maxBytes)
        return false;
    const QByteArray content = in.read(maxBytes + 1);
    if (content.size() > maxBytes || in.error() != QFileDevice::NoError)
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(content) != content.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

ProfileStore::ProfileStore(const QString &folder) : m_folder(folder)
{
    QDir().mkpath(m_folder);
    // A missing profile starts as a copy of the default one: an empty profile
    // would make the first apply write zeros over every button.
    for (int i = 0; i < profileCount; ++i)
        if (!QFileInfo::exists(profilePath(i)) && QFileInfo::exists(defaultProfilePath()))
            replaceFileWithCopy(defaultProfilePath(), profilePath(i));

    m_apConfig = std::make_unique<QSettings>(apConfigPath(), QSettings::IniFormat);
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
    return replaceFileWithCopy(profilePath(profile), destination);
}

bool ProfileStore::importProfile(int profile, const QString &source) { return replaceProfile(profile, source); }

bool ProfileStore::resetProfile(int profile) { return replaceProfile(profile, defaultProfilePath()); }

bool ProfileStore::replaceProfile(int profile, const QString &source)
{
    if (profile < 0 || profile >= profileCount)
        return false;
    auto &store = m_profiles[std::size_t(profile)];
    // Pending writes of the old store must land in the old file, not in the new one.
    store->sync();
    const QString path = profilePath(profile);
    const QDateTime before = QFileInfo(path).lastModified();
    if (!replaceFileWithCopy(source, path))
        return false;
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

void ProfileStore::saveApConfig(const QVariantList &entries)
{
    m_apConfig->setValue(QStringLiteral("common/total"), int(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_apConfig->setValue(QStringLiteral("common/") + QString::number(i), entries.at(i));
}

void ProfileStore::sync()
{
    m_apConfig->sync();
    for (auto &store : m_profiles)
        store->sync();
}
