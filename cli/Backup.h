// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One-file backups of the ten profiles, the application settings and the
// macro library: a POSIX tar archive whose members are the files as they
// lie under the program's "modules" folder ("setting/p1.bin" ...
// "setting/p10.bin", "setting/apConfig.bin", "macro/<name>.bin"), led by
// "velka-r24-backup.json", which names the format.
namespace Backup {

struct Member {
    QString name;  // relative to the modules folder
    QByteArray content;
};

inline constexpr char markerName[] = "velka-r24-backup.json";
inline constexpr int format = 1;

// The same kind of archive carries one profile with the macros its buttons
// play: "velka-r24-profile.json", then "profile.pf" (the profile file as
// "profile export" writes it) and "macro/<name>.bin".
enum class Kind { Backup, Profile };
inline constexpr char profileMarkerName[] = "velka-r24-profile.json";
inline constexpr char profileMember[] = "profile.pf";

// The files a backup holds, read from modulesFolder. An empty error means success.
QString collect(const QString &modulesFolder, QList<Member> &members);
QString write(const QString &archivePath, const QList<Member> &members, Kind kind = Kind::Backup);
// Reads and checks every member: known names only, each a profile, the
// application settings or a macro file that the programs would load.
QString read(const QString &archivePath, QList<Member> &members, Kind kind = Kind::Backup);
// Whether the file starts as a tar archive does; a profile never does.
bool isArchive(const QString &path);
// Makes the files under modulesFolder those of members: every file a backup
// holds that members lack is removed. When a write fails, what was written
// is put back from previous.
QString replace(const QString &modulesFolder, const QList<Member> &members, const QList<Member> &previous);

} // namespace Backup
