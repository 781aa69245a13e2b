// SPDX-License-Identifier: GPL-2.0-or-later
#include "MacroCodec.h"

#include "device/KeyTable.h"

#include <QStringView>

#include <algorithm>

namespace MacroCodec {

namespace {

// Each key record is two bytes, this byte then the key code. For the mouse, appendPause may
// rewrite the low seven bits of this byte with a pause, so a press stays 0x0n and a release stays
// 0x8n.
constexpr uchar pressRecord = 0x01;
constexpr uchar releaseRecord = 0x81;
constexpr uchar keyboardPauseRecord = 0x7F;
constexpr qint64 mouseMergeLimitMs = 1270;   // 127 units of 10 ms in a key record
constexpr qint64 mouseShortLimitMs = 5100;   // 255 units of 20 ms in a short pause record

// Yields the last ten characters. A line shorter than that yields an empty view, and macroIncode
// skips such lines.
QStringView commandOf(const QString &line)
{
    return line.size() < commandLength ? QStringView() : QStringView(line).right(commandLength);
}

// A zero pause, or a device id that is neither dialect, appends nothing. For the keyboard, 1234 ms
// truncates to 123 units of 10 ms and gives 0x7F 0x00 0x00 0x7B.
void appendPause(QList<uchar> &out, qint64 ms, uint deviceId, bool followsNonPause)
{
    if (ms == 0)
        return;
    if (deviceId == keyboardDeviceId) {
        const quint64 units = quint64(ms / 10);
        out << keyboardPauseRecord << 0x00 << uchar(units >> 8) << uchar(units);
    } else if (deviceId == mouseDeviceId) {
        // The merge is allowed only right after a non-pause line, because it overwrites the first
        // byte of the preceding two-byte record. For example, 250 ms rounds to 25 units, so 0x81
        // becomes 0x99. Pauses under 10 ms still count as one unit.
        if (ms > 0 && ms <= mouseMergeLimitMs && followsNonPause) {
            // The pause rides in the low seven bits of the last record's first byte.
            const uchar units = uchar((std::max<qint64>(ms, 10) + 5) / 10);
            uchar &first = out[out.size() - 2];
            first = uchar((first & 0x80) | units);
        } else if (ms > mouseMergeLimitMs && ms <= mouseShortLimitMs) {
            // 3000 ms gives (3000 + 10) / 20 = 150, so the bytes are 0x96 0x01.
            out << uchar((ms + 10) / 20) << 0x01;
        } else {
            // This branch also takes a pause of 1270 ms or less that follows another pause. Such a
            // pause, like anything below 20 ms, still gets at least one unit. 6000 ms gives 300
            // units, written high byte first as 0x00 0x01 0x01 0x2C.
            const quint64 units = quint64((std::max<qint64>(ms, 20) + 10) / 20);
            out << 0x00 << 0x01 << uchar(units >> 8) << uchar(units);
        }
    }
}

} // namespace

const QHash<QString, uchar> &macroKeyCodes()
{
    // The table is built once, on the first call. If two rows share a name, the later row's code
    // replaces the earlier one.
    static const QHash<QString, uchar> codes = [] {
        QHash<QString, uchar> built;
        for (const KeyTable::Key &key : KeyTable::keys)
            built.insert(QString::fromUtf16(key.name), key.usage);
        return built;
    }();
    return codes;
}

QString macroKeyName(uchar code) { return KeyTable::name(code); }

QList<uchar> macroIncode(const QStringList &lines, uint deviceId)
{
    QList<uchar> out{0x00, 0x01};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QStringView command = commandOf(line);
        if (command.isEmpty())
            continue;
        const QString value = line.left(line.size() - commandLength);
        if (command == downCommand || command == upCommand) {
            // Unknown names map to 0 and add no record.
            const uchar code = macroKeyCodes().value(value, 0);
            if (code != 0)
                out << (command == downCommand ? pressRecord : releaseRecord) << code;
        } else if (command == delayCommand) {
            // The first line has no predecessor, so a pause on it never merges.
            const bool followsNonPause = i > 0 && commandOf(lines.at(i - 1)) != delayCommand;
            // A value that is not a number converts to 0, so no pause is written.
            appendPause(out, value.toInt(), deviceId, followsNonPause);
        }
    }
    out << 0x00 << 0x00;
    return out;
}

} // namespace MacroCodec
