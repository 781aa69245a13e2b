// SPDX-License-Identifier: GPL-2.0-or-later
#include "SafeFiles.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSize>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFiles {

namespace {

// Shared by refusal and readBounded, so a check of a path and a check of an opened descriptor give
// the same reasons. An empty result means the file is accepted. The type is tested before the
// size, so a pipe that reports size 0 is still refused.
QString statRefusal(const struct stat &info, qint64 maxBytes)
{
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("is not a regular file");
    if (qint64(info.st_size) > maxBytes)
        return QStringLiteral("is larger than %1 bytes").arg(maxBytes);
    return {};
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Upper-case digits for key escapes. Value escapes in escapedString come from QByteArray::number
// and are lower-case.
const char hexDigits[] = "0123456789ABCDEF";

// The settings library's own escaping rules, without a text codec.
void escapedKey(const QString &key, QByteArray &out)
{
    // Example: key "a b" gives "a%20b". U+00E9 gives "%E9". U+4E2D fills code from the right (D,
    // 2, E, 4) and gives "%U4E2D".
    for (const QChar c : key) {
        uint ch = c.unicode();
        // A slash inside a key is written as a backslash. This matters because escapedIni splits
        // only the first slash off as the section name.
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += hexDigits[ch / 16];
            out += hexDigits[ch % 16];
        } else {
            out += "%U";
            char code[4];
            for (int i = 3; i >= 0; --i) {
                code[i] = hexDigits[ch % 16];
                ch >>= 4;
            }
            out.append(code, 4);
        }
    }
}

void escapedString(const QString &text, QByteArray &out)
{
    bool needsQuotes = false;
    // The flag stops a following hex digit from being read as part of the previous \x or \0
    // escape. For example, text "é1" gives \xe9\x31 rather than \xe91. The flag stays set through
    // such digits.
    bool escapeNextIfDigit = false;
    // Marks where this value starts in out, so the quotes added at the end wrap only this value
    // and not the key or earlier list items.
    const qsizetype start = out.size();
    for (const QChar c : text) {
        const uint ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfDigit
            && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch >= 0x7F) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                out += char(ch);
            }
        }
    }
    // Quotes are needed for ';', ',' or '=' and for a leading or trailing space, which is checked
    // on the escaped bytes. start < out.size() keeps an empty value unquoted.
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// Plain text that starts with '@' gets a second '@', so it is not read back as a typed value such
// as @Rect(...). Text holding a NUL is wrapped in @String(...).
QString variantText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Latin-1 turns each byte into one character, so escapedString writes every byte above
        // 0x7E as a \x escape.
        return QStringLiteral("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        QString text = value.toString();
        if (text.contains(QChar::Null))
            return QStringLiteral("@String(") + text + QLatin1Char(')');
        if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    // Any other type is serialized with QDataStream at the fixed Qt_4_0 version and carried byte
    // for byte, like a byte array.
    default: {
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            stream << value;
        }
        return QStringLiteral("@Variant(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    }
}

// The size is checked before reading and again on what was read, because a reported size can
// understate the content. Reading one byte past settingsBytes is enough to detect an oversized
// file. Returning false is how a registered reader reports failure.
bool readEscapedIni(QIODevice &device, QSettings::SettingsMap &map)
{
    if (device.size() > settingsBytes)
        return false;
    const QByteArray content = device.read(settingsBytes + 1);
    if (content.size() > settingsBytes)
        return false;
    bool ok = false;
    map = parseIni(content, &ok);
    return ok;
}

bool writeEscapedIni(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray content = escapedIni(map);
    return device.write(content) == content.size();
}

} // namespace

// stat follows links, so the check applies to the file a link points to. A missing path gives the
// system's error text, never an empty string.
QString refusal(const QString &path, qint64 maxBytes)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errnoText(errno);
    return statRefusal(info, maxBytes);
}

bool readBounded(const QString &path, qint64 maxBytes, QByteArray &content, QString &why)
{
    // Opening without blocking: a pipe put there after a check must not hang us.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errnoText(errno);
        return false;
    }
    struct stat info {};
    // When fstat fails, the second test is not evaluated, so why stays empty and errno still holds
    // fstat's error. When fstat succeeds but the file is refused, why already holds the reason.
    if (::fstat(fd, &info) != 0 || !(why = statRefusal(info, maxBytes)).isEmpty()) {
        if (why.isEmpty())
            why = errnoText(errno);
        ::close(fd);
        return false;
    }
    // Cleared only after the checks pass, so an early failure leaves the caller's buffer
    // untouched.
    content.clear();
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            why = errnoText(errno);
            break;
        }
        if (got == 0)
            break;
        content.append(chunk, qsizetype(got));
        // The size is checked again as data arrives, since the file can grow after fstat. content
        // can exceed maxBytes by less than one chunk before the loop stops.
        if (content.size() > maxBytes) {
            why = QStringLiteral("is larger than %1 bytes").arg(maxBytes);
            break;
        }
    }
    ::close(fd);
    // Any reason set in the loop makes the result false. content then holds whatever was read so
    // far.
    return why.isEmpty();
}

QSettings::SettingsMap parseIni(const QByteArray &content, bool *ok)
{
    // The settings library's own INI reader, so every file reads exactly as before.
    QSettings::SettingsMap map;
    QTemporaryFile copy;
    // The flush makes every byte visible to the separate QSettings reader. The copy is deleted
    // when copy goes out of scope.
    if (!copy.open() || copy.write(content) != content.size() || !copy.flush()) {
        if (ok)
            *ok = false;
        return map;
    }
    const QSettings parsed(copy.fileName(), QSettings::IniFormat);
    for (const QString &key : parsed.allKeys())
        map.insert(key, parsed.value(key));
    // With ok null, a failure goes unreported and the map may be partial or empty.
    if (ok)
        *ok = parsed.status() == QSettings::NoError;
    return map;
}

QSettings::Format escapedIniFormat()
{
    // The function-local static registers the format once, on the first call, and later calls
    // return the same format.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("bin"), readEscapedIni, writeEscapedIni);
    return format;
}

QByteArray escapedIni(const QSettings::SettingsMap &map)
{
    // Sections and keys in name order, as QSettings::IniFormat writes them.
    QMap<QString, QSettings::SettingsMap> sections;
    // Only the first slash splits the section from the key. For example, "a/b/c" goes into section
    // a as key "b/c".
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString &key = it.key();
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].insert(key, it.value());
        else
            sections[key.left(slash)].insert(key.mid(slash + 1), it.value());
    }
    QByteArray out;
    bool first = true;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        QByteArray header;
        escapedKey(section.key(), header);
        // An empty section name holds the top-level keys under [General]. A real section named
        // general, in any case, is written as [%General] so it stays apart from them.
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        // A blank line separates sections, but none comes before the first.
        if (!first)
            out += '\n';
        first = false;
        out += header + '\n';
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry) {
            escapedKey(entry.key(), out);
            out += '=';
            const QVariant &value = entry.value();
            // String lists, and lists of any size except one, are written comma-separated, with an
            // empty list written as @Invalid(). A one-item list falls through to variantText's
            // default case and is written as @Variant(...).
            if (value.metaType().id() == QMetaType::QStringList
                || (value.metaType().id() == QMetaType::QVariantList && value.toList().size() != 1)) {
                const QVariantList items = value.toList();
                if (items.isEmpty())
                    out += "@Invalid()";
                for (qsizetype i = 0; i < items.size(); ++i) {
                    if (i != 0)
                        out += ", ";
                    escapedString(variantText(items.at(i)), out);
                }
            } else {
                escapedString(variantText(value), out);
            }
            out += '\n';
        }
    }
    return out;
}

bool writeReplacing(const QString &destination, const QByteArray &content, QString &why)
{
    struct stat info {};
    // stat follows links, so a link to a regular file passes and a link to a device does not. A
    // missing destination passes the check.
    if (::stat(QFile::encodeName(destination).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        why = QStringLiteral("is not a regular file");
        return false;
    }
    // QSaveFile writes to a temporary beside destination and replaces it only on commit.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        why = out.errorString();
        return false;
    }
    if (out.write(content) != content.size()) {
        why = out.errorString();
        // Discards the temporary, so the destination keeps its old content.
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        why = out.errorString();
        return false;
    }
    return true;
}

bool copyReplacing(const QString &source, const QString &destination, qint64 maxBytes, QString &error)
{
    QByteArray content;
    QString why;
    // The whole source is read first, so a refused source never opens the destination.
    if (!readBounded(source, maxBytes, content, why)) {
        error = QStringLiteral("cannot read %1: %2").arg(source, why);
        return false;
    }
    if (!writeReplacing(destination, content, why)) {
        error = QStringLiteral("cannot write %1: %2").arg(destination, why);
        return false;
    }
    error.clear();
    return true;
}

QString writeFailure(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // The checks run from the folder to the file and the first match wins. For example, a missing
    // folder is reported even when the file check would also fail. The result looks like "cannot
    // save /x/a.ini: the folder is read-only".
    QString reason = QStringLiteral("the write failed");
    if (!folder.isDir())
        reason = QStringLiteral("its folder does not exist");
    else if (file.exists() && !file.isWritable())
        reason = QStringLiteral("the file is read-only");
    else if (!folder.isWritable())
        reason = QStringLiteral("the folder is read-only");
    return QStringLiteral("cannot save %1: %2").arg(path, reason);
}

namespace {

void clearEmptyLock(const QString &path)
{
    // Only an empty, non-link file more than a second old is removed. That leaves a live owner a
    // second to write itself into its lock.
    const QFileInfo info(path);
    if (info.exists() && !info.isSymLink() && info.size() == 0
        && info.lastModified().msecsTo(QDateTime::currentDateTime()) > 1000)
        QFile::remove(path);
}

} // namespace

bool takeLock(QLockFile &lock, const QString &path, int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Each try waits at most 250 ms and never longer than what remains of waitMs. For example,
        // with waitMs 10000 and 9900 ms elapsed, the last try waits 100 ms. A negative remainder
        // is clamped to 0.
        if (lock.tryLock(int(std::min<qint64>(250, std::max<qint64>(0, waitMs - waited.elapsed())))))
            return true;
        // Only a lock held by another process earns another round. Any other error returns false
        // at once.
        if (lock.error() != QLockFile::LockFailedError || waited.elapsed() >= waitMs)
            return false;
        // The removal of a stale lock is guarded by a lock of its own, and
        // that one's by another: a kill at any step can leave one empty.
        QString link = path;
        // Clears path, then path.rmlock, path.rmlock.rmlock and path.rmlock.rmlock.rmlock.
        for (int depth = 0; depth < 4; ++depth, link += QStringLiteral(".rmlock"))
            clearEmptyLock(link);
    }
}

void removeLeftovers(const QString &folder, const QStringList &suffixes)
{
    // Only temporaries older than ten seconds are removed, so a write still in progress keeps its
    // file.
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-10);
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns << QRegularExpression::escape(suffix);
    // For example, suffixes {".ini"} give (\.ini)\.[A-Za-z0-9]{6}$, which matches "a.ini.Ab12Cd".
    const QRegularExpression temporary(QStringLiteral("(%1)\\.[A-Za-z0-9]{6}$").arg(patterns.join(QLatin1Char('|'))));
    const QDir dir(folder);
    // Hidden is included because the ".new-" names start with a dot.
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = entry.fileName();
        if (name.endsWith(QLatin1String(".lock")) || name.endsWith(QLatin1String(".rmlock"))) {
            // A lock whose process has ended is stale; taking it removes it.
            clearEmptyLock(entry.filePath());
            QLockFile lock(entry.filePath());
            // Unlocking at once deletes the lock file taken here too. If the owner still runs,
            // tryLock(0) fails and nothing changes.
            if (lock.tryLock(0))
                lock.unlock();
        } else if ((name.startsWith(QLatin1String(".new-")) || temporary.match(name).hasMatch())
                   && !entry.isSymLink() && entry.lastModified().toUTC() < settled) {
            QFile::remove(entry.filePath());
        }
    }
}

} // namespace SafeFiles
