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

// The files a backup holds, read from modulesFolder. An empty error means success.
QString collect(const QString &modulesFolder, QList<Member> &members);
QString write(const QString &archivePath, const QList<Member> &members);
// Reads and checks every member: known names only, each a profile, the
// application settings or a macro file that the programs would load.
QString read(const QString &archivePath, QList<Member> &members);
// Makes the files under modulesFolder those of members: every file a backup
// holds that members lack is removed. When a write fails, what was written
// is put back from previous.
QString replace(const QString &modulesFolder, const QList<Member> &members, const QList<Member> &previous);

} // namespace Backup
