// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLockFile>
#include <QSettings>
#include <QString>
#include <QStringList>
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
    // How long a change waits for another program of ours that is changing these files.
    static constexpr int lockWaitMs = 10000;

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
    // on failure the old file and store stay as they were and lastError()
    // says why. An import must be a profile (see profileRefusal); the copy
    // is the chosen file byte for byte.
    bool exportProfile(int profile, const QString &destination);
    bool importProfile(int profile, const QString &source);
    bool resetProfile(int profile);

    QVariantList loadApConfig() const;
    bool saveApConfig(const QVariantList &entries);

    // Writes what changed; false when a file could not be written, with the
    // file and the reason in lastError().
    bool sync();
    QString lastError() const { return m_error; }

    // Files found at start that would block or exhaust their reader (a pipe,
    // a device, a huge file), each with what became of it: set aside as
    // "<name>.refused" and then treated as missing.
    QStringList refusals() const { return m_refusals; }

    // Holds the lock all our processes take to change these files, from
    // before a read to after the write, and rereads what others changed.
    // Reentrant within the process; false when another process kept it
    // longer than lockWaitMs.
    class Update {
    public:
        explicit Update(ProfileStore &store) : m_store(store), m_locked(store.lockForUpdate()) {}
        ~Update()
        {
            if (m_locked)
                m_store.unlock();
        }
        Update(const Update &) = delete;
        Update &operator=(const Update &) = delete;
        explicit operator bool() const { return m_locked; }

    private:
        ProfileStore &m_store;
        bool m_locked;
    };
    bool lockForUpdate();
    void unlock();

    // Empty when content reads as a profile: no NUL byte, at least one of the
    // profile's keys, and every profile key present with a value of its shape.
    static QString profileRefusal(const QByteArray &content);

private:
    void setAsideIfRefused(const QString &path);
    bool replaceProfile(int profile, const QString &source, bool import);

    QString m_folder;
    int m_current = 0;
    std::unique_ptr<QSettings> m_apConfig;
    std::array<std::unique_ptr<QSettings>, profileCount> m_profiles;
    QLockFile m_lock;
    int m_lockDepth = 0;
    QString m_error;
    QStringList m_refusals;
};
