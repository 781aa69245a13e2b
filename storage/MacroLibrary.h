// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The macro library: one INI file per macro, "<folder>/<name>.bin". Nothing is
// kept in memory; every call opens the file it needs and leaves it synced.
// A name that could leave the folder (a path separator, "..") is treated as
// the name of a missing macro.
class MacroLibrary {
public:
    // A slot holds at most 192 bytes, i.e. fewer than a hundred actions; ten
    // thousand lines is a hundred times that and still reads in milliseconds.
    static constexpr int maxLines = 10000;

    struct Config {
        int index = -1;   // slot as the front end numbers it, -1 for none
        int repeat = 1;
        int did = -1;     // device that index refers to
    };

    explicit MacroLibrary(const QString &folder = QStringLiteral("./modules/macro"));

    bool exists(const QString &name) const;

    // File names with their ".bin" suffix, sorted ignoring case.
    QStringList names() const;
    // Creates "Macro. NNN" with the first free number; empty when it cannot be written.
    QString create();
    bool remove(const QString &name);

    QStringList loadLines(const QString &name) const;
    // Replaces all action lines; false for a missing macro or a failed write.
    bool saveLines(const QString &name, const QStringList &lines);

    std::optional<Config> config(const QString &name) const;
    // [index, repeat], index -1 unless it was set while deviceId was current; empty for a missing macro.
    QList<int> loadConfig(const QString &name, uint deviceId) const;
    bool setConfig(const QString &name, const QVariant &index, const QVariant &repeat, uint deviceId);
    // Low 16 bits of "config/repeat", 1 for a missing macro.
    quint16 playCount(const QString &name) const;

    // Byte copies that replace their target only once the copy is complete.
    // An import must be a macro file (see macroRefusal); on failure nothing
    // changes and lastError() says why.
    bool importFrom(const QString &name, const QString &sourcePath);
    bool exportTo(const QString &name, const QString &targetPath) const;
    QString lastError() const { return m_error; }

    // Empty when content reads as a macro file: no NUL byte, a "config"
    // group whose total is within maxLines, and that many "macro" lines.
    static QString macroRefusal(const QByteArray &content);

private:
    // Empty for a name that must not reach the file system.
    QString filePath(const QString &name) const;
    // A macro whose file can be read without blocking or exhausting the reader.
    bool readable(const QString &name) const;

    QString m_folder;
    mutable QString m_error;
};
