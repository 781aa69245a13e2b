// SPDX-License-Identifier: GPL-2.0-or-later
#include "Backup.h"

#include "storage/MacroLibrary.h"
#include "storage/ProfileStore.h"
#include "storage/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <memory>

namespace Backup {

namespace {

// A whole backup is a few hundred KiB at most; far above that is not one.
constexpr qint64 archiveBytes = 64 * 1024 * 1024;
constexpr int maxMembers = 4096;

const QString settingFolder = QStringLiteral("setting");
const QString macroFolder = QStringLiteral("macro");

bool isProfileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^setting/p([1-9]|10)\\.bin$"));
    return pattern.match(name).hasMatch();
}

bool isMacroName(const QString &name)
{
    if (!name.startsWith(macroFolder + QLatin1Char('/')) || !name.endsWith(QLatin1String(".bin")))
        return false;
    const QString macro = name.mid(macroFolder.size() + 1).chopped(4);
    return !macro.isEmpty() && !macro.contains(QLatin1Char('/')) && !macro.contains(QLatin1Char('\\'))
           && !macro.contains(QLatin1String("..")) && !macro.contains(QChar(0)) && !macro.startsWith(QLatin1Char('.'));
}

const QString apConfigName = QStringLiteral("setting/apConfig.bin");

QLatin1String markerOf(Kind kind)
{
    return QLatin1String(kind == Kind::Backup ? markerName : profileMarkerName);
}

QString kindWord(Kind kind)
{
    return kind == Kind::Backup ? QStringLiteral("backup") : QStringLiteral("profile archive");
}

QByteArray marker()
{
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), format},
                                     {QStringLiteral("program"), QStringLiteral("velka-r24")}})
        .toJson(QJsonDocument::Compact);
}

QString readFile(const QString &path, QList<Member> &members, const QString &name)
{
    QByteArray content;
    QString why;
    if (!SafeFiles::readBounded(path, SafeFiles::settingsBytes, content, why))
        return QStringLiteral("cannot read %1: it %2").arg(path, why);
    members << Member{name, content};
    return {};
}

using ArchivePointer = std::unique_ptr<struct archive, int (*)(struct archive *)>;

} // namespace

QString collect(const QString &modulesFolder, QList<Member> &members)
{
    members.clear();
    const QDir modules(modulesFolder);
    for (int i = 1; i <= ProfileStore::profileCount; ++i) {
        const QString name = QStringLiteral("setting/p%1.bin").arg(i);
        if (QFileInfo::exists(modules.filePath(name))) {
            const QString error = readFile(modules.filePath(name), members, name);
            if (!error.isEmpty())
                return error;
        }
    }
    if (QFileInfo::exists(modules.filePath(apConfigName))) {
        const QString error = readFile(modules.filePath(apConfigName), members, apConfigName);
        if (!error.isEmpty())
            return error;
    }
    const QDir macros(modules.filePath(macroFolder));
    for (const QString &file : macros.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
        const QString error = readFile(macros.filePath(file), members, macroFolder + QLatin1Char('/') + file);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QString write(const QString &archivePath, const QList<Member> &members, Kind kind)
{
    // The archive is built in memory and then replaces the file in one step.
    qint64 room = 64 * 1024;
    for (const Member &member : members)
        room += member.content.size() + 4096;
    QByteArray output(int(room), Qt::Uninitialized);
    size_t used = 0;
    ArchivePointer archive(archive_write_new(), archive_write_free);
    if (!archive || archive_write_set_format_pax_restricted(archive.get()) != ARCHIVE_OK
        || archive_write_open_memory(archive.get(), output.data(), size_t(output.size()), &used) != ARCHIVE_OK)
        return QStringLiteral("cannot start an archive");
    const time_t now = std::time(nullptr);
    QList<Member> all{Member{markerOf(kind), marker()}};
    all << members;
    for (const Member &member : all) {
        std::unique_ptr<struct archive_entry, void (*)(struct archive_entry *)> entry(archive_entry_new(),
                                                                                       archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), member.name.toUtf8().constData());
        archive_entry_set_size(entry.get(), member.content.size());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_mtime(entry.get(), now, 0);
        if (archive_write_header(archive.get(), entry.get()) != ARCHIVE_OK
            || archive_write_data(archive.get(), member.content.constData(), size_t(member.content.size()))
                   != la_ssize_t(member.content.size()))
            return QStringLiteral("cannot add %1 to the archive: %2")
                .arg(member.name, QString::fromLocal8Bit(archive_error_string(archive.get())));
    }
    if (archive_write_close(archive.get()) != ARCHIVE_OK)
        return QStringLiteral("cannot finish the archive: %1").arg(QString::fromLocal8Bit(archive_error_string(archive.get())));
    output.truncate(int(used));
    QString why;
    if (!SafeFiles::writeReplacing(archivePath, output, why))
        return QStringLiteral("cannot write %1: %2").arg(archivePath, why);
    return {};
}

bool isArchive(const QString &path)
{
    // Only a regular file is opened: a pipe or a device could block the read.
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && file.read(262).mid(257) == "ustar";
}

QString read(const QString &archivePath, QList<Member> &members, Kind kind)
{
    members.clear();
    QByteArray data;
    QString why;
    if (!SafeFiles::readBounded(archivePath, archiveBytes, data, why))
        return QStringLiteral("cannot read %1: it %2").arg(archivePath, why);
    ArchivePointer archive(archive_read_new(), archive_read_free);
    if (!archive || archive_read_support_format_tar(archive.get()) != ARCHIVE_OK
        || archive_read_open_memory(archive.get(), data.constData(), size_t(data.size())) != ARCHIVE_OK)
        return QStringLiteral("%1 is not a %2").arg(archivePath, kindWord(kind));
    bool marked = false;
    QSet<QString> seen;
    struct archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(archive.get(), &entry)) == ARCHIVE_OK) {
        const char *utf8 = archive_entry_pathname_utf8(entry);
        QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
        // Archives made by hand with tar may name "./" and folders.
        while (name.startsWith(QLatin1String("./")))
            name.remove(0, 2);
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        if (archive_entry_filetype(entry) != AE_IFREG)
            return QStringLiteral("%1: %2 is not a plain file").arg(archivePath, name);
        if (archive_entry_size(entry) > SafeFiles::settingsBytes || seen.size() >= maxMembers)
            return QStringLiteral("%1: %2 is larger than any file of a %3").arg(archivePath, name, kindWord(kind));
        if (seen.contains(name))
            return QStringLiteral("%1 holds %2 twice").arg(archivePath, name);
        seen.insert(name);
        QByteArray content(int(archive_entry_size(entry)), Qt::Uninitialized);
        if (archive_read_data(archive.get(), content.data(), size_t(content.size())) != la_ssize_t(content.size()))
            return QStringLiteral("%1 is damaged at %2").arg(archivePath, name);
        QString refusal;
        if (name == markerOf(kind)) {
            const QJsonObject info = QJsonDocument::fromJson(content).object();
            if (info.value(QStringLiteral("format")).toInt() != format)
                return QStringLiteral("%1 is a %2 of format %3, which this tool does not read")
                    .arg(archivePath, kindWord(kind), info.value(QStringLiteral("format")).toVariant().toString());
            marked = true;
            continue;
        }
        if (name == markerOf(kind == Kind::Backup ? Kind::Profile : Kind::Backup))
            return QStringLiteral("%1 is a %2, not a %3")
                .arg(archivePath, kindWord(kind == Kind::Backup ? Kind::Profile : Kind::Backup), kindWord(kind));
        if (kind == Kind::Backup ? isProfileName(name) : name == QLatin1String(profileMember)) {
            refusal = ProfileStore::profileRefusal(content);
        } else if (isMacroName(name)) {
            refusal = MacroLibrary::macroRefusal(content);
        } else if (kind == Kind::Backup && name == apConfigName) {
            bool ok = false;
            SafeFiles::parseIni(content, &ok);
            if (!ok || content.contains('\0'))
                refusal = QStringLiteral("it is not a settings file");
        } else {
            return QStringLiteral("%1 holds %2, which is no file of a %3").arg(archivePath, name, kindWord(kind));
        }
        if (!refusal.isEmpty())
            return QStringLiteral("%1: %2 is refused: %3").arg(archivePath, name, refusal);
        members << Member{name, content};
    }
    if (status != ARCHIVE_EOF)
        return QStringLiteral("%1 is damaged: %2").arg(archivePath, QString::fromLocal8Bit(archive_error_string(archive.get())));
    if (!marked)
        return QStringLiteral("%1 is not a %2 of this program (it lacks %3)").arg(archivePath, kindWord(kind), markerOf(kind));
    if (kind == Kind::Profile && !seen.contains(QLatin1String(profileMember)))
        return QStringLiteral("%1 holds no %2").arg(archivePath, QLatin1String(profileMember));
    return {};
}

QString replace(const QString &modulesFolder, const QList<Member> &members, const QList<Member> &previous)
{
    const QDir modules(modulesFolder);
    QSet<QString> wanted;
    for (const Member &member : members)
        wanted.insert(member.name);
    QString error;
    QStringList written;
    for (const Member &member : members) {
        const QString path = modules.filePath(member.name);
        QString why;
        if (!QDir().mkpath(QFileInfo(path).path()) || !SafeFiles::writeReplacing(path, member.content, why)) {
            error = QStringLiteral("cannot write %1: %2").arg(path, why);
            break;
        }
        written << member.name;
    }
    if (error.isEmpty()) {
        for (const Member &member : previous)
            if (!wanted.contains(member.name) && !QFile::remove(modules.filePath(member.name))) {
                error = QStringLiteral("cannot remove %1").arg(modules.filePath(member.name));
                break;
            }
        if (error.isEmpty())
            return {};
    }
    // Put back what was there, so a failure leaves the old state.
    for (const Member &member : previous) {
        QString why;
        SafeFiles::writeReplacing(modules.filePath(member.name), member.content, why);
    }
    QSet<QString> before;
    for (const Member &member : previous)
        before.insert(member.name);
    for (const QString &name : written)
        if (!before.contains(name))
            QFile::remove(modules.filePath(name));
    return error + QStringLiteral("; the previous files were put back");
}

} // namespace Backup
