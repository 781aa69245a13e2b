// SPDX-License-Identifier: GPL-2.0-or-later
#include "WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Folders the user changes; everything else under modules/ is read-only data.
const QStringList userFolders = {QStringLiteral("setting"), QStringLiteral("macro")};

// Probes modules/ when it exists, otherwise the folder itself. The probe file is deleted when
// probe goes out of scope, and the answer is only whether one file could be created there.
bool canWriteIn(const QString &folder)
{
    const QString modules = folder + QStringLiteral("/modules");
    const QString probeFolder = QFileInfo::exists(modules) ? modules : folder;
    QTemporaryFile probe(probeFolder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open();
}

void seedUserFolder(const QString &installedModules, const QString &userModules)
{
    QDir().mkpath(userModules);
    const QDir installed(installedModules);
    // Only setting and macro are copied, file by file, and an existing user file is never
    // overwritten. Every other entry becomes a link to the installed one, made only when nothing
    // is at target, not even a broken link.
    for (const QFileInfo &entry : installed.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = userModules + QLatin1Char('/') + entry.fileName();
        if (userFolders.contains(entry.fileName()) && entry.isDir()) {
            QDir().mkpath(target);
            const QDir source(entry.filePath());
            for (const QFileInfo &file : source.entryInfoList(QDir::Files))
                if (!QFileInfo::exists(target + QLatin1Char('/') + file.fileName()))
                    QFile::copy(file.filePath(), target + QLatin1Char('/') + file.fileName());
        } else if (!QFileInfo(target).exists() && !QFileInfo(target).isSymLink()) {
            QFile::link(entry.absoluteFilePath(), target);
        }
    }
    // Both user folders are created even when the installed tree lacks them.
    for (const QString &folder : userFolders)
        QDir().mkpath(userModules + QLatin1Char('/') + folder);
}

} // namespace

QString defaultUserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velka-r24");
}

WorkingFolder chooseWorkingFolder(const QString &programFolder, const QString &userDataFolder)
{
    return chooseWorkingFolder(programFolder, userDataFolder, canWriteIn(programFolder));
}

WorkingFolder chooseWorkingFolder(const QString &programFolder, const QString &userDataFolder,
                                  bool programFolderWritable)
{
    // A writable program folder is used as it is, and nothing is seeded.
    if (programFolderWritable)
        return {programFolder, false};
    // Seeding runs every time the per-user folder is chosen, and it only adds what is missing.
    seedUserFolder(programFolder + QStringLiteral("/modules"), userDataFolder + QStringLiteral("/modules"));
    return {userDataFolder, true};
}
