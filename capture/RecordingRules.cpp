// SPDX-License-Identifier: GPL-2.0-or-later
#include "RecordingRules.h"

#include "device/KeyTable.h"

#include <QGuiApplication>
#include <QSet>

namespace {
constexpr int enterKey = 0x28;
constexpr int keypadEnterKey = 0x58;

bool isEnter(int keyCode) { return keyCode == enterKey || keyCode == keypadEnterKey; }

constexpr quint32 xKeyCodeOffset = 8;

quint8 usageOfQtKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint8(0x04 + key - Qt::Key_A);
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return quint8(0x1e + key - Qt::Key_1);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return quint8(0x3a + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_0: return 0x27;
    case Qt::Key_Return: return enterKey;
    case Qt::Key_Enter: return keypadEnterKey;
    case Qt::Key_Escape: return 0x29;
    case Qt::Key_Backspace: return 0x2a;
    case Qt::Key_Tab: return 0x2b;
    case Qt::Key_Space: return 0x2c;
    case Qt::Key_Insert: return 0x49;
    case Qt::Key_Home: return 0x4a;
    case Qt::Key_PageUp: return 0x4b;
    case Qt::Key_Delete: return 0x4c;
    case Qt::Key_End: return 0x4d;
    case Qt::Key_PageDown: return 0x4e;
    case Qt::Key_Right: return 0x4f;
    case Qt::Key_Left: return 0x50;
    case Qt::Key_Down: return 0x51;
    case Qt::Key_Up: return 0x52;
    default: return 0;
    }
}
} // namespace

CaptureReach captureReachFor(const QString &sessionType, const QString &waylandDisplay, const QString &qtPlatform)
{
    if (sessionType.trimmed().compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0
        || !waylandDisplay.isEmpty() || qtPlatform.startsWith(QLatin1String("wayland")))
        return CaptureReach::OwnWindows;
    return CaptureReach::WholeDesktop;
}

CaptureReach currentCaptureReach()
{
    const QString platform = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                 ? QGuiApplication::platformName()
                                 : qEnvironmentVariable("QT_QPA_PLATFORM");
    return captureReachFor(qEnvironmentVariable("XDG_SESSION_TYPE"), qEnvironmentVariable("WAYLAND_DISPLAY"), platform);
}

quint8 usageOfTypedKey(quint32 nativeScanCode, int qtKey)
{
    if (nativeScanCode > xKeyCodeOffset)
        return KeyTable::usageFromEvdev(qint64(nativeScanCode - xKeyCodeOffset));
    const quint8 usage = usageOfQtKey(qtKey);
    return KeyTable::name(usage).isEmpty() ? 0 : usage;
}

QList<KeyAction> trimRecording(const QList<KeyAction> &actions, bool stoppedByEnter)
{
    QList<KeyAction> kept;
    QSet<int> down;
    for (const KeyAction &action : actions) {
        if (action.pressed)
            down.insert(action.keyCode);
        else if (!down.remove(action.keyCode))
            continue;
        kept << action;
    }
    if (!stoppedByEnter)
        return kept;
    // The stopping Enter is the last key pressed; its release may or may not
    // have arrived before the recording ended.
    for (qsizetype i = kept.size() - 1; i >= 0; --i) {
        if (!kept[i].pressed)
            continue;
        if (isEnter(kept[i].keyCode)) {
            const int key = kept[i].keyCode;
            kept.remove(i);
            for (qsizetype j = kept.size() - 1; j >= i; --j)
                if (kept[j].keyCode == key)
                    kept.remove(j);
        }
        break;
    }
    return kept;
}
