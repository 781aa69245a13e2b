// SPDX-License-Identifier: GPL-2.0-or-later
// Computes the check value of a language file's general strings, tells
// whether "font/cs" holds it and, with --write, stores it there. The rest of
// the file is left as the translator wrote it.

#include "bridge/Languages.h"
#include "storage/SafeFiles.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// 0 when the value matches or was written, 1 when it differs and --write was not given, and 2 for
// usage, read or write failures.
enum ExitCode { Matches = 0, Differs = 1, Failed = 2 };

QTextStream &out()
{
    // Each stream is made on first use and shared by every later caller.
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool isSectionHeader(const QByteArray &line)
{
    // Any line starting with '[' after trimming counts as a section header, whatever its name.
    return line.trimmed().startsWith('[');
}

bool isKeyLine(const QByteArray &line, const QByteArray &key)
{
    // equals > 0 means a line starting with '=' has no key. Trimming lets "  cs = x" match the key
    // "cs".
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && line.left(equals).trimmed() == key;
}

// Replaces the "cs" line of the [font] section, or adds one after the
// section header, or adds the section.
QByteArray withCheckValue(const QByteArray &content, const QByteArray &value)
{
    // A single CRLF anywhere makes the whole file count as CRLF.
    const QByteArray newline = content.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    // Splitting on '\n' leaves a '\r' at the end of each CRLF line. The entry gets its own '\r' so
    // that join('\n') restores CRLF endings.
    QList<QByteArray> lines = content.split('\n');
    const QByteArray entry = "cs=" + value + (newline == "\r\n" ? "\r" : "");
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // trimmed drops the trailing '\r', so "[font]\r" still matches.
        if (lines.at(i).trimmed() == "[font]") {
            header = i;
            break;
        }
    }
    // With no [font] section, one is added at the end, after a newline if the last line had none.
    // For example, "a=1" becomes "a=1\n[font]\ncs=V\n".
    if (header < 0) {
        QByteArray appended = content;
        if (!appended.isEmpty() && !appended.endsWith('\n'))
            appended += newline;
        return appended + "[font]" + newline + "cs=" + value + newline;
    }
    // The search stops at the next section header, so a "cs" key in another section is never
    // touched.
    for (qsizetype i = header + 1; i < lines.size() && !isSectionHeader(lines.at(i)); ++i) {
        if (isKeyLine(lines.at(i), "cs")) {
            lines[i] = entry;
            return lines.join('\n');
        }
    }
    // With no "cs" line in the section, the entry goes straight after the header.
    lines.insert(header + 1, entry);
    return lines.join('\n');
}

bool writeCheckValue(const QString &path, const QString &value)
{
    QByteArray content;
    QString why;
    // The file is rewritten only if reading it within Languages::maxFileBytes succeeded.
    return SafeFiles::readBounded(path, Languages::maxFileBytes, content, why)
           && SafeFiles::writeReplacing(path, withCheckValue(content, value.toLatin1()), why);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // --write may stand anywhere among the arguments; all copies are removed before counting what
    // is left.
    const bool write = arguments.removeAll(QStringLiteral("--write")) > 0;
    // Exactly one path must remain, and a remaining argument starting with '-' counts as an
    // unknown option.
    if (arguments.size() != 1 || arguments.first().startsWith(u'-')) {
        err() << "usage: lang-checksum [--write] lang_NNNNNN.ini\n"
                 "Prints the check value of the file's general strings and whether \"font/cs\" holds it;\n"
                 "--write stores it as \"font/cs\".\n";
        return Failed;
    }
    const QString path = arguments.first();

    Languages::GeneralStrings file = Languages::readGeneralStrings(path);
    if (!file.readable) {
        err() << path << ": not a readable language file (at most " << Languages::maxFileBytes << " bytes and "
              << Languages::maxStrings << " strings)\n";
        return Failed;
    }
    out() << path << ": " << file.strings.size() << " strings, check value " << file.expectedCheck << '\n';
    // When the stored value matches, nothing is written, even with --write.
    if (file.storedCheck == file.expectedCheck) {
        out() << "font/cs matches\n";
        return Matches;
    }
    out() << "font/cs is \"" << file.storedCheck << "\": does not match\n";
    if (!write)
        return Differs;

    if (!writeCheckValue(path, file.expectedCheck)) {
        err() << path << ": cannot rewrite the file\n";
        return Failed;
    }
    // The file is read again to confirm that the written value now reads back as the expected one.
    file = Languages::readGeneralStrings(path);
    if (!file.readable || file.storedCheck != file.expectedCheck) {
        err() << path << ": font/cs written, but the file does not read back as expected\n";
        return Failed;
    }
    out() << "font/cs written\n";
    return Matches;
}
