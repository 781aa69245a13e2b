// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QSettings>
#include <QString>
#include <QStringList>

// Every file the programs read is checked here first: a pipe or a device
// would block the reader for good, and a huge file would exhaust it.
namespace SafeFiles {

// Profiles, application settings, macros, their imports and exports, the
// emulator's state: real ones are a few KiB.
inline constexpr qint64 settingsBytes = 1024 * 1024;
// Pictures and sounds: far above any skin, background or sound of the program.
inline constexpr qint64 mediaBytes = 64 * 1024 * 1024;

// Empty when path (through any links) is a regular file of at most maxBytes;
// otherwise why it is refused, e.g. "is not a regular file".
QString refusal(const QString &path, qint64 maxBytes);

// Reads a whole regular file of at most maxBytes without blocking on a pipe
// or a device that replaced it after the check. False with the reason in why.
bool readBounded(const QString &path, qint64 maxBytes, QByteArray &content, QString &why);

// The keys and values QSettings::IniFormat reads from these bytes.
QSettings::SettingsMap parseIni(const QByteArray &content, bool *ok = nullptr);

// The settings format of the macro files and the application settings: the
// INI syntax of QSettings::IniFormat, written with every character from
// 0x7F up as a \xNNNN escape, as the settings library wrote files without a
// text codec. Reading takes both escaped and raw UTF-8 files.
QSettings::Format escapedIniFormat();
QByteArray escapedIni(const QSettings::SettingsMap &map);

// Replaces destination with content through a temporary file beside it.
// A destination that exists must be a regular file: a device, a pipe or a
// folder is never written through. False with the reason in why.
bool writeReplacing(const QString &destination, const QByteArray &content, QString &why);

// Replaces destination with a copy of source, a regular file of at most
// maxBytes, as writeReplacing does. False with the message in error:
// "cannot read SOURCE: why" or "cannot write DESTINATION: why".
bool copyReplacing(const QString &source, const QString &destination, qint64 maxBytes, QString &error);

// The reason a settings file could not be saved, for a message.
QString writeFailure(const QString &path);

// Removes what a killed process of ours leaves in folder: the settings
// library's temporaries ("<name>.XXXXXX" beside a file whose name ends with
// one of suffixes) older than a few seconds, our own ".new-*" temporaries,
// and lock files whose process no longer runs.
void removeLeftovers(const QString &folder, const QStringList &suffixes);

// Takes lock (made for path) within waitMs. A process killed between making
// a lock file and writing its owner into it leaves an empty file, which
// QLockFile would only call stale after half a minute; such a file, or one
// of the guards of its removal, is cleared once it is a second old.
bool takeLock(QLockFile &lock, const QString &path, int waitMs);

} // namespace SafeFiles
