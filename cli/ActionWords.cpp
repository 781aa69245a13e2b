// SPDX-License-Identifier: GPL-2.0-or-later
#include "ActionWords.h"

#include "device/KeyTable.h"
#include "device/MouseTables.h"

namespace {

using namespace MouseTables;

QString keyName(int code)
{
    const QString name = KeyTable::name(quint8(code));
    return name.isEmpty() ? QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0')) : name.trimmed();
}

// Key names compare without regard to case or surrounding blanks, so
// "kp 7" finds "KP 7 ".
int keyCodeFor(const QString &word) { return KeyTable::keyUsageOfWord(word); }

template <typename Entry, std::size_t N>
QStringList words(const std::array<Entry, N> &table)
{
    QStringList out;
    for (const auto &entry : table)
        out << QLatin1String(entry.word);
    return out;
}

QVariantList listOf(const Code &code) { return MouseTables::toList(code); }

// The mouse buttons a fire key can repeat, by their mouse menu words.
const QStringList mouseSourceWords = words(mouseMenu).mid(0, int(fireMouseSources.size()));
static_assert(fireMouseSources[0] == mouseMenu[MouseLeft].code[2] && fireMouseSources[4] == mouseMenu[MouseB5].code[2]);

QString sourceWord(int source)
{
    const int index = source - fireMouseSources[0];
    return index >= 0 && index < mouseSourceWords.size() ? mouseSourceWords.at(index) : keyName(source);
}

} // namespace

QString describeAction(const QVariantList &code, const std::function<QString(int)> &macroName, int macroPlayCount)
{
    QList<int> c;
    for (const QVariant &v : code)
        c << v.toInt();
    while (c.size() < 4)
        c << 0;
    const Shown shown = menusForCode(codeFromList(code));
    const QString raw = QStringLiteral("raw %1 %2 %3 %4")
                            .arg(c[0], 2, 16, QLatin1Char('0')).arg(c[1], 2, 16, QLatin1Char('0'))
                            .arg(c[2], 2, 16, QLatin1Char('0')).arg(c[3], 2, 16, QLatin1Char('0'));
    switch (shown.action) {
    case MenuKeyboard:
        return QStringLiteral("key ") + keyName(c[2]);
    case MenuMouse: {
        const int entry = shown.mouse;
        const QString word = QLatin1String(mouseMenu[std::size_t(entry)].word);
        if (entry <= MouseB5)
            return QStringLiteral("mouse ") + word;
        return entry >= ScrollUp ? QStringLiteral("scroll ") + word.mid(7) : word;
    }
    case MenuMedia:
        return shown.media < 0 ? raw : QStringLiteral("media ") + QLatin1String(mediaMenu[std::size_t(shown.media)].word);
    case MenuCombo: {
        if (c[1] == 0 && c[2] == 0 && c[3] == 0)
            return QStringLiteral("none");
        QStringList parts;
        if (shown.modifier > 0)
            parts << QLatin1String(modifierNames[std::size_t(shown.modifier - 1)]);
        if (c[2])
            parts << keyName(c[2]);
        if (c[3])
            parts << keyName(c[3]);
        return QStringLiteral("combo ") + parts.join(QLatin1Char('+'));
    }
    case MenuMacro: {
        const int slot = c[2] - 1;
        const QString mode = QLatin1String(playModes[std::size_t(qBound(0, c[1], 2))]);
        QString text = QStringLiteral("macro \"%1\" %2").arg(macroName(slot), mode);
        if (c[1] == 0 && macroPlayCount >= 0)
            text += QStringLiteral(" x%1").arg(macroPlayCount);
        return text;
    }
    case MenuFire:
        return QStringLiteral("fire %1 %2ms x%3").arg(sourceWord(c[1])).arg(c[2]).arg(c[3]);
    case MenuLed:
        return QStringLiteral("led-toggle");
    case NoMenu:
        break;
    }
    return raw;
}

QString parseAction(const QStringList &arguments, ActionChoice &choice)
{
    if (arguments.isEmpty())
        return QStringLiteral("missing action");
    const QString kind = arguments.first().toLower();
    const QStringList rest = arguments.mid(1);
    const QString value = rest.join(QLatin1Char(' '));

    if (kind == QLatin1String("key")) {
        const int code = keyCodeFor(value);
        if (!code)
            return QStringLiteral("unknown key \"%1\"").arg(value);
        choice.code = listOf(keyCode(code));
        return {};
    }
    if (kind == QLatin1String("combo")) {
        const QStringList parts = value.split(QLatin1Char('+'));
        int modifier = 0;
        QList<int> keys;
        for (int i = 0; i < parts.size(); ++i) {
            bool isModifier = false;
            for (std::size_t m = 0; i == 0 && m < modifierNames.size(); ++m)
                if (QLatin1String(modifierNames[m]).compare(parts[i].trimmed(), Qt::CaseInsensitive) == 0) {
                    modifier = int(m) + 1;
                    isModifier = true;
                }
            if (isModifier)
                continue;
            const int code = keyCodeFor(parts[i]);
            if (!code)
                return QStringLiteral("unknown key \"%1\"").arg(parts[i].trimmed());
            keys << code;
        }
        if (keys.isEmpty() || keys.size() > 2)
            return QStringLiteral("a combination takes an optional modifier and one or two keys, e.g. \"L Ctrl+C\"");
        choice.code = listOf(comboCode(modifier, keys.value(0), keys.value(1)));
        return {};
    }
    const QStringList mouseWords = words(mouseMenu);
    const auto mouseEntry = [&](const QString &word) -> QString {
        choice.code = listOf(mouseMenu[std::size_t(mouseWords.indexOf(word))].code);
        return {};
    };
    if (kind == QLatin1String("mouse")) {
        const int index = mouseSourceWords.indexOf(value.toLower());
        if (index < 0)
            return QStringLiteral("unknown mouse button \"%1\" (left, right, middle, b4, b5)").arg(value);
        return mouseEntry(mouseSourceWords.at(index));
    }
    if (kind == QLatin1String("scroll")) {
        if (value != QLatin1String("up") && value != QLatin1String("down"))
            return QStringLiteral("scroll takes up or down");
        return mouseEntry(QStringLiteral("scroll-") + value);
    }
    if (kind == QLatin1String("triple-click") || kind == QLatin1String("dpi-switch"))
        return rest.isEmpty() ? mouseEntry(kind) : QStringLiteral("%1 takes no value").arg(kind);
    if (kind == QLatin1String("led-toggle")) {
        if (!rest.isEmpty())
            return QStringLiteral("led-toggle takes no value");
        choice.code = listOf(ledCode());
        return {};
    }
    if (kind == QLatin1String("media")) {
        const int entry = words(mediaMenu).indexOf(value.toLower());
        if (entry < 0)
            return QStringLiteral("unknown media key \"%1\" (%2)").arg(value, words(mediaMenu).join(QStringLiteral(", ")));
        choice.code = listOf(mediaCode(entry));
        return {};
    }
    if (kind == QLatin1String("fire")) {
        if (rest.isEmpty())
            return QStringLiteral("fire needs a source: a mouse button (left … b5) or a key");
        int source = 0;
        const int button = mouseSourceWords.indexOf(rest.first().toLower());
        source = button >= 0 ? int(fireMouseSources[std::size_t(button)]) : keyCodeFor(rest.first());
        if (!source)
            return QStringLiteral("unknown fire source \"%1\"").arg(rest.first());
        int speed = fireDefaultSpeed;
        int shots = fireDefaultShots;
        for (const QString &word : rest.mid(1)) {
            if (word.endsWith(QLatin1String("ms"))) {
                bool ok = false;
                const int interval = word.chopped(2).toInt(&ok);
                int step = -1;
                for (int s = 0; ok && s <= 7; ++s)
                    if (fireInterval(s) == interval)
                        step = s;
                if (step < 0) {
                    QStringList offered;
                    for (int s = 7; s >= 0; --s)
                        offered << QString::number(fireInterval(s)) + QStringLiteral("ms");
                    return QStringLiteral("fire interval must be one of %1").arg(offered.join(QStringLiteral(", ")));
                }
                speed = step;
            } else if (word.startsWith(QLatin1Char('x'))) {
                bool ok = false;
                shots = word.mid(1).toInt(&ok);
                if (!ok || shots < 0 || shots > 255)
                    return QStringLiteral("fire shots must be x0 to x255");
            } else {
                return QStringLiteral("unexpected \"%1\" (fire SOURCE [INTERVALms] [xSHOTS])").arg(word);
            }
        }
        choice.code = listOf(fireCode(source, speed, shots));
        return {};
    }
    if (kind == QLatin1String("macro")) {
        if (rest.isEmpty())
            return QStringLiteral("macro needs a name");
        choice.macroName = rest.first();
        const QStringList mode = rest.mid(1);
        if (mode.isEmpty() || mode.first() == QLatin1String("normal")) {
            choice.playMode = int(PlayMode::Normal);
            if (mode.size() > 1) {
                bool ok = false;
                const QString count = mode.at(1).startsWith(QLatin1Char('x')) ? mode.at(1).mid(1) : mode.at(1);
                choice.playCount = count.toInt(&ok);
                if (!ok || choice.playCount < 0 || choice.playCount > 65535 || mode.size() > 2)
                    return QStringLiteral("play count must be 0 to 65535");
            }
        } else if (mode.size() == 1 && mode.first() == QLatin1String("repeat")) {
            choice.playMode = int(PlayMode::Repeat);
        } else if (mode.size() == 1 && mode.first() == QLatin1String("while-held")) {
            choice.playMode = int(PlayMode::WhileHeld);
        } else {
            return QStringLiteral("play mode must be normal [N], repeat or while-held");
        }
        return {};
    }
    return QStringLiteral("unknown action \"%1\" (key, combo, mouse, scroll, triple-click, dpi-switch, media, fire, "
                          "macro, led-toggle)")
        .arg(arguments.first());
}
