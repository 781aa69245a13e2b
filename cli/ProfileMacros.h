// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Backup.h"

#include <QList>
#include <QString>

class MacroBridge;
class ProfileStore;

// A profile together with the macros its buttons play, as one profile
// archive (see Backup::Kind::Profile).
namespace ProfileMacros {

// Writes profile (0-9) and the library macros its buttons play to path.
// An empty error means success.
QString exportTo(ProfileStore &profiles, MacroBridge &macros, const QString &modulesFolder, int profile,
                 const QString &path);

// The import of such an archive into a profile. prepare() reads and checks
// everything and plans names and slots; only commit() changes files, and it
// replaces the profile and adds the macros, or changes nothing.
class Import {
public:
    struct Macro {
        QString archived;  // its name in the archive
        QString name;      // its name in the library: another on a clash
        int slot = -1;     // the slot (0-11) it takes, or -1 when no button plays it
        QByteArray content;
    };

    Import(ProfileStore &profiles, MacroBridge &macros, const QString &modulesFolder)
        : m_profiles(profiles), m_macros(macros), m_modules(modulesFolder) {}

    QString prepare(const QString &path, int profile);
    // Whether a macro takes a slot, which the mouse must then be sent.
    bool placesMacros() const;
    QString commit(uint deviceId);
    const QList<Macro> &macros() const { return m_planned; }

private:
    ProfileStore &m_profiles;
    MacroBridge &m_macros;
    QString m_modules;
    int m_profile = 0;
    QByteArray m_profileContent;
    QList<Macro> m_planned;
};

} // namespace ProfileMacros
