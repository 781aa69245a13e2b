// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>

// Where key capture can see the user's typing. Under Wayland the X server
// (if any) sees only X clients, so only the program's own windows are left.
enum class CaptureReach { WholeDesktop, OwnWindows };

CaptureReach captureReachFor(const QString &sessionType, const QString &waylandDisplay, const QString &qtPlatform);
// The same for this process: XDG_SESSION_TYPE, WAYLAND_DISPLAY and the Qt
// platform in use (QT_QPA_PLATFORM for a program without a GUI).
CaptureReach currentCaptureReach();

// The USB usage of a key typed into the window: from the event's native scan
// code (an X or XKB key code, the evdev code plus 8), or from the Qt key for
// an event without one; 0 for a key the devices do not know.
quint8 usageOfTypedKey(quint32 nativeScanCode, int qtKey);

struct KeyAction {
    bool pressed = false;
    int keyCode = 0;
    bool operator==(const KeyAction &other) const { return pressed == other.pressed && keyCode == other.keyCode; }
};

// A recording as it should be kept: releases of keys that were already down
// when it started are dropped, and so is the Enter that stopped it when the
// terminal's Enter ended it.
QList<KeyAction> trimRecording(const QList<KeyAction> &actions, bool stoppedByEnter);
