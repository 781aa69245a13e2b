#pragma once

#include <QSettings>
#include <QString>
#include <QVariantList>

#include <array>
#include <memory>

// The ten profile files, the default profile and the application settings,
// all INI files under one folder. Every profile read and write goes through
// the current profile's store.
class ProfileStore {
public:
    static constexpr int profileCount = 10;
    // An application-settings list longer than this is not a list the
    // program wrote; reading stops there.
    static constexpr int apConfigLimit = 4096;

    explicit ProfileStore(const QString &folder = QStringLiteral("./modules/setting"));
    ~ProfileStore();
    ProfileStore(const ProfileStore &) = delete;
    ProfileStore &operator=(const ProfileStore &) = delete;

    QString profilePath(int profile) const;
    QString defaultProfilePath() const;
    QString apConfigPath() const;

    int currentProfile() const { return m_current; }
    void setCurrentProfile(int profile);
    QSettings &current() { return *m_profiles[std::size_t(m_current)]; }
    QSettings &profile(int profile) { return *m_profiles[std::size_t(profile)]; }
    QSettings &apConfig() { return *m_apConfig; }

    // Each replaces the target file only once the new content is complete;
    // on failure the old file and store stay as they were.
    bool exportProfile(int profile, const QString &destination);
    bool importProfile(int profile, const QString &source);
    bool resetProfile(int profile);

    QVariantList loadApConfig() const;
    void saveApConfig(const QVariantList &entries);

    void sync();

private:
    bool replaceProfile(int profile, const QString &source);

    QString m_folder;
    int m_current = 0;
    std::unique_ptr<QSettings> m_apConfig;
    std::array<std::unique_ptr<QSettings>, profileCount> m_profiles;
};

// Copies source over destination through a temporary file in the
// destination's folder, so the destination is either the old file or a
// complete copy. Files larger than maxBytes are refused.
bool replaceFileWithCopy(const QString &source, const QString &destination, qint64 maxBytes = 16 * 1024 * 1024);
