// SPDX-License-Identifier: GPL-2.0-or-later
#include "MacroSteps.h"

#include "storage/MacroCodec.h"

#include <QRegularExpression>

namespace MacroSteps {

namespace {

using MacroCodec::delayCommand;
using MacroCodec::downCommand;
using MacroCodec::upCommand;

// The table's own spelling of a key name; names also match without regard
// to case or surrounding blanks, so "kp 7" finds "KP 7 ".
QString canonicalKey(const QString &word)
{
    // An exact match is returned at once. Otherwise the table is scanned linearly, comparing
    // trimmed names without case, and the first key in map order that matches wins. The result is
    // empty when nothing matches.
    const auto &codes = MacroCodec::macroKeyCodes();
    if (codes.contains(word))
        return word;
    const QString wanted = word.trimmed();
    for (auto it = codes.begin(); it != codes.end(); ++it)
        if (it.key().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

const QRegularExpression &pausePattern()
{
    // Only a whole step of one to nine digits followed by "ms" is a pause: "50ms" matches, "50 ms"
    // does not. Nine digits keep the value within int.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})ms$"));
    return pattern;
}

// One step's lines; empty when the text is not a step.
QStringList stepLines(const QString &step)
{
    // The pause form is tried first. Anything else is a key step, with an optional leading sign.
    const QRegularExpressionMatch pause = pausePattern().match(step);
    if (pause.hasMatch())
        return {pause.captured(1) + delayCommand};
    const bool press = step.startsWith(QLatin1Char('+'));
    const bool release = step.startsWith(QLatin1Char('-'));
    const QString key = canonicalKey(press || release ? step.mid(1) : step);
    if (key.isEmpty())
        return {};
    if (press)
        return {key + downCommand};
    if (release)
        return {key + upCommand};
    // A bare key name becomes its press line followed by its release line.
    return {key + downCommand, key + upCommand};
}

// Splits at blanks outside double quotes; a backslash takes the next
// character as it is.
QStringList tokens(const QString &text, bool &balanced)
{
    // Example: +"L Ctrl" 50ms gives the tokens "+L Ctrl" and "50ms". A lone backslash at the very
    // end is kept as an ordinary character. A quote pair sets any, so "" yields an empty token.
    QStringList out;
    QString current;
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            current += text.at(++i);
            any = true;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any)
                out << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        out << current;
    // An odd number of unescaped quotes leaves quoted set, and that reports the text as
    // unbalanced.
    balanced = !quoted;
    return out;
}

QString quotedName(const QString &name)
{
    // The name is trimmed first. It stays bare only when it is non-empty and has no blank, quote
    // or backslash. Otherwise backslashes and quotes are escaped and the whole is quoted, e.g. L
    // Ctrl becomes "L Ctrl", which tokens reads back to the same name.
    const QString trimmed = name.trimmed();
    if (!trimmed.contains(QRegularExpression(QStringLiteral("[\\s\"\\\\]"))) && !trimmed.isEmpty())
        return trimmed;
    QString escaped = trimmed;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The command is the line's last commandLength characters and the value is what precedes it. A
// line too short gives an empty command, which matches no command, so fromLines skips it.
QString commandOf(const QString &line) { return line.size() < MacroCodec::commandLength ? QString() : line.right(MacroCodec::commandLength); }
QString valueOf(const QString &line) { return line.left(line.size() - MacroCodec::commandLength); }

} // namespace

// Each argument is first tried whole as one step, so a shell argument such as "L Ctrl" works
// without inner quotes. Only then is it split into tokens. On an error, steps keeps what was
// parsed before it.
QString parse(const QStringList &arguments, QList<QStringList> &steps)
{
    steps.clear();
    for (const QString &argument : arguments) {
        const QStringList whole = stepLines(argument);
        if (!whole.isEmpty()) {
            steps << whole;
            continue;
        }
        bool balanced = true;
        const QStringList parts = tokens(argument, balanced);
        if (!balanced)
            return QStringLiteral("unbalanced quote in \"%1\"").arg(argument);
        for (const QString &part : parts) {
            const QStringList lines = stepLines(part);
            if (lines.isEmpty())
                return QStringLiteral("\"%1\" is not a step: +KEY, -KEY, KEY or a pause such as 50ms, with key "
                                      "names as the macro page lists them")
                    .arg(part);
            steps << lines;
        }
    }
    return {};
}

QString fromLines(const QStringList &lines)
{
    QStringList out;
    for (int i = 0; i < lines.size(); ++i) {
        const QString command = commandOf(lines.at(i));
        const QString value = valueOf(lines.at(i));
        if (command == delayCommand) {
            // A delay value that is not numeric reads as 0, giving "0ms".
            out << QString::number(value.toInt()) + QStringLiteral("ms");
        } else if (command == downCommand) {
            // A press followed at once by the release of the same key is one step.
            if (i + 1 < lines.size() && lines.at(i + 1) == value + upCommand) {
                out << quotedName(value);
                ++i;
            } else {
                out << QLatin1Char('+') + quotedName(value);
            }
        } else if (command == upCommand) {
            out << QLatin1Char('-') + quotedName(value);
        }
    }
    return out.join(QLatin1Char(' '));
}

QStringList linesFromSlot(const QList<unsigned char> &bytes, int &playCount)
{
    // The first two bytes are the play count, high byte first. Records follow in pairs from index
    // 2, and 00 00 ends them. 00 01 plus two more bytes is a long pause in 20 ms units: 00 01 00
    // 05 gives 100 ms. A pair whose second byte is 01 is a short pause of first×20 ms. Any other
    // pair is a key: the high bit of first means release, and the low seven bits are 10 ms units.
    playCount = bytes.size() >= 2 ? (bytes.at(0) << 8) | bytes.at(1) : 0;
    QStringList lines;
    for (int i = 2; i + 1 < bytes.size();) {
        const unsigned char first = bytes.at(i), second = bytes.at(i + 1);
        if (first == 0 && second == 0)
            break;
        if (first == 0 && second == 0x01) {
            // A long pause cut off by the end of the bytes ends the reading instead of reading
            // past them.
            if (i + 3 >= bytes.size())
                break;
            lines << QString::number(((bytes.at(i + 2) << 8) | bytes.at(i + 3)) * 20) + delayCommand;
            i += 4;
            continue;
        }
        if (second == 0x01) {
            lines << QString::number(first * 20) + delayCommand;
        } else {
            const QString name = MacroCodec::macroKeyName(second);
            // Key codes with no name show as "0x" and two hex digits. For example, first 0x83
            // gives a release followed by a 30 ms delay.
            lines << (name.isEmpty() ? QStringLiteral("0x%1").arg(second, 2, 16, QLatin1Char('0')) : name)
                         + ((first & 0x80) ? upCommand : downCommand);
            // One unit of 10 ms is what every key record carries by itself.
            if ((first & 0x7F) > 1)
                lines << QString::number((first & 0x7F) * 10) + delayCommand;
        }
        i += 2;
    }
    return lines;
}

// The growing prefix is re-encoded after each step. Counting stops at the first step that pushes
// the encoding past slotBytes, even if later steps are smaller. Returns steps.size() when
// everything fits.
int stepsThatFit(const QList<QStringList> &steps, int slotBytes)
{
    QStringList lines;
    int fit = 0;
    for (const QStringList &step : steps) {
        lines << step;
        if (MacroCodec::macroIncode(lines, MacroCodec::mouseDeviceId).size() > slotBytes)
            break;
        ++fit;
    }
    return fit;
}

} // namespace MacroSteps
