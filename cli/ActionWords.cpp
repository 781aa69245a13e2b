#include "ActionWords.h"

#include "MouseTables.h"
#include "storage/MacroCodec.h"

namespace {

QString keyName(int code)
{
    const QString name = MacroCodec::macroKeyName(uchar(code));
    return name.isEmpty() ? QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0')) : name.trimmed();
}

// Key names compare without regard to case or surrounding blanks, so
// "kp 7" finds "KP 7 ".
int keyCodeFor(const QString &word)
{
    const QString wanted = word.trimmed();
    const auto &codes = MacroCodec::macroKeyCodes();
    for (auto it = codes.begin(); it != codes.end(); ++it)
        if (it.key().trimmed().compare(wanted, Qt::CaseInsensitive) == 0 && it.value() < 0xF0)
            return it.value();
    return 0;
}

QStringList words(const QJSValue &table)
{
    QStringList out;
    const int length = table.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < length; ++i)
        out << table.property(quint32(i)).property(QStringLiteral("word")).toString();
    return out;
}

const QStringList mouseSourceWords = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("middle"),
                                      QStringLiteral("b4"), QStringLiteral("b5")};

QString sourceWord(int source)
{
    const int index = source - 0xF0;
    return index >= 0 && index < mouseSourceWords.size() ? mouseSourceWords.at(index) : keyName(source);
}

} // namespace

QString describeAction(const QVariantList &code, const MouseTables &tables,
                       const std::function<QString(int)> &macroName, int macroPlayCount)
{
    QList<int> c;
    for (const QVariant &v : code)
        c << v.toInt();
    while (c.size() < 4)
        c << 0;
    const QJSValue shown = tables.call("menusForCode", {QVariant(code)});
    const int action = shown.property(QStringLiteral("action")).toInt();
    const QString raw = QStringLiteral("raw %1 %2 %3 %4")
                            .arg(c[0], 2, 16, QLatin1Char('0')).arg(c[1], 2, 16, QLatin1Char('0'))
                            .arg(c[2], 2, 16, QLatin1Char('0')).arg(c[3], 2, 16, QLatin1Char('0'));
    switch (action) {
    case 0:
        return QStringLiteral("key ") + keyName(c[2]);
    case 1: {
        const int entry = shown.property(QStringLiteral("mouse")).toInt();
        const QString word = words(tables.value("mouseMenu")).value(entry);
        if (entry < 5)
            return QStringLiteral("mouse ") + word;
        return entry >= 7 ? QStringLiteral("scroll ") + word.mid(7) : word;
    }
    case 2: {
        const int entry = shown.property(QStringLiteral("media")).toInt();
        return entry < 0 ? raw : QStringLiteral("media ") + words(tables.value("mediaMenu")).value(entry);
    }
    case 3: {
        if (c[1] == 0 && c[2] == 0 && c[3] == 0)
            return QStringLiteral("none");
        QStringList parts;
        const int modifier = shown.property(QStringLiteral("modifier")).toInt();
        if (modifier > 0)
            parts << tables.value("modifierNames").property(quint32(modifier - 1)).toString();
        if (c[2])
            parts << keyName(c[2]);
        if (c[3])
            parts << keyName(c[3]);
        return QStringLiteral("combo ") + parts.join(QLatin1Char('+'));
    }
    case 4: {
        const int slot = c[2] - 1;
        const QString mode = tables.value("playModes").property(quint32(qBound(0, c[1], 2))).toString();
        QString text = QStringLiteral("macro \"%1\" %2").arg(macroName(slot), mode);
        if (c[1] == 0 && macroPlayCount >= 0)
            text += QStringLiteral(" x%1").arg(macroPlayCount);
        return text;
    }
    case 5:
        return QStringLiteral("fire %1 %2ms x%3").arg(sourceWord(c[1])).arg(c[2]).arg(c[3]);
    case 6:
        return QStringLiteral("led-toggle");
    default:
        return raw;
    }
}

QString parseAction(const QStringList &arguments, const MouseTables &tables, ActionChoice &choice)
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
        choice.code = tables.list("keyCode", {code});
        return {};
    }
    if (kind == QLatin1String("combo")) {
        const QStringList parts = value.split(QLatin1Char('+'));
        int modifier = 0;
        QList<int> keys;
        const QJSValue modifiers = tables.value("modifierNames");
        for (int i = 0; i < parts.size(); ++i) {
            bool isModifier = false;
            for (quint32 m = 0; i == 0 && m < 8; ++m)
                if (modifiers.property(m).toString().compare(parts[i].trimmed(), Qt::CaseInsensitive) == 0) {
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
        choice.code = tables.list("comboCode", {modifier, keys.value(0), keys.value(1)});
        return {};
    }
    const QStringList mouseWords = words(tables.value("mouseMenu"));
    const auto mouseEntry = [&](const QString &word) -> QString {
        choice.code = tables.value("mouseMenu").property(quint32(mouseWords.indexOf(word))).property(QStringLiteral("code"))
                          .toVariant().toList();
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
        choice.code = tables.list("ledCode");
        return {};
    }
    if (kind == QLatin1String("media")) {
        const int entry = words(tables.value("mediaMenu")).indexOf(value.toLower());
        if (entry < 0)
            return QStringLiteral("unknown media key \"%1\" (%2)")
                .arg(value, words(tables.value("mediaMenu")).join(QStringLiteral(", ")));
        choice.code = tables.list("mediaCode", {entry});
        return {};
    }
    if (kind == QLatin1String("fire")) {
        if (rest.isEmpty())
            return QStringLiteral("fire needs a source: a mouse button (left … b5) or a key");
        int source = 0;
        const int button = mouseSourceWords.indexOf(rest.first().toLower());
        source = button >= 0 ? 0xF0 + button : keyCodeFor(rest.first());
        if (!source)
            return QStringLiteral("unknown fire source \"%1\"").arg(rest.first());
        int speed = tables.value("fireDefaultSpeed").toInt();
        int shots = tables.value("fireDefaultShots").toInt();
        for (const QString &word : rest.mid(1)) {
            if (word.endsWith(QLatin1String("ms"))) {
                bool ok = false;
                const int interval = word.chopped(2).toInt(&ok);
                int step = -1;
                for (int s = 0; ok && s <= 7; ++s)
                    if (tables.number("fireInterval", {s}) == interval)
                        step = s;
                if (step < 0) {
                    QStringList offered;
                    for (int s = 7; s >= 0; --s)
                        offered << QString::number(tables.number("fireInterval", {s})) + QStringLiteral("ms");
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
        choice.code = tables.list("fireCode", {source, speed, shots});
        return {};
    }
    if (kind == QLatin1String("macro")) {
        if (rest.isEmpty())
            return QStringLiteral("macro needs a name");
        choice.macroName = rest.first();
        const QStringList mode = rest.mid(1);
        if (mode.isEmpty() || mode.first() == QLatin1String("normal")) {
            choice.playMode = 0;
            if (mode.size() > 1) {
                bool ok = false;
                const QString count = mode.at(1).startsWith(QLatin1Char('x')) ? mode.at(1).mid(1) : mode.at(1);
                choice.playCount = count.toInt(&ok);
                if (!ok || choice.playCount < 0 || choice.playCount > 65535 || mode.size() > 2)
                    return QStringLiteral("play count must be 0 to 65535");
            }
        } else if (mode.size() == 1 && mode.first() == QLatin1String("repeat")) {
            choice.playMode = 1;
        } else if (mode.size() == 1 && mode.first() == QLatin1String("while-held")) {
            choice.playMode = 2;
        } else {
            return QStringLiteral("play mode must be normal [N], repeat or while-held");
        }
        return {};
    }
    return QStringLiteral("unknown action \"%1\" (key, combo, mouse, scroll, triple-click, dpi-switch, media, fire, "
                          "macro, led-toggle)")
        .arg(arguments.first());
}
