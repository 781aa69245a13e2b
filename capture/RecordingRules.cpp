#include "RecordingRules.h"

#include <QGuiApplication>
#include <QSet>

namespace {
constexpr int enterKey = 0x28;
constexpr int keypadEnterKey = 0x58;

bool isEnter(int keyCode) { return keyCode == enterKey || keyCode == keypadEnterKey; }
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
