// SPDX-License-Identifier: GPL-2.0-or-later
// What a recording keeps, and where key capture can see the user's typing.
#include "capture/RecordingRules.h"

#include <QTest>

namespace {
using Actions = QList<KeyAction>;
// Tests the capture rules: how far key capture reaches in a given session, which keyboard usage a
// key typed into the window gives, and how the Enter keys that start and stop a recording are
// trimmed from it. Every slot is data-driven. These constants are the keyboard usages of the keys
// they are named for, and down and up build press and release actions.
constexpr int a = 0x04, z = 0x1d, enter = 0x28, keypadEnter = 0x58;
KeyAction down(int key) { return {true, key}; }
KeyAction up(int key) { return {false, key}; }
} // namespace

// Lets CaptureReach be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(CaptureReach)

char *toString(const KeyAction &action)
{
    // QTest prints list elements through this overload when a comparison fails, and frees the
    // string with delete[], hence qstrdup. For example, a press of 0x28 prints as "down 28".
    return qstrdup(QByteArray::number(action.keyCode, 16).prepend(action.pressed ? "down " : "up ").constData());
}

class RecordingTest : public QObject {
    Q_OBJECT

private slots:
    // Any sign of Wayland wins: the session type in any letter case, a compositor socket name even
    // under xcb, or a wayland Qt platform even in an X11 session. An empty, tty or offscreen setup
    // counts as the whole desktop.
    void reachFollowsTheSession_data()
    {
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<CaptureReach>("reach");
        QTest::newRow("X11 session") << "x11" << "" << "xcb" << CaptureReach::WholeDesktop;
        QTest::newRow("nothing known") << "" << "" << "" << CaptureReach::WholeDesktop;
        QTest::newRow("console, tool without platform") << "tty" << "" << "" << CaptureReach::WholeDesktop;
        QTest::newRow("Wayland session") << "wayland" << "" << "" << CaptureReach::OwnWindows;
        QTest::newRow("Wayland session, window on XWayland") << "Wayland" << "" << "xcb" << CaptureReach::OwnWindows;
        QTest::newRow("compositor socket only") << "" << "wayland-0" << "xcb" << CaptureReach::OwnWindows;
        QTest::newRow("Qt on Wayland") << "x11" << "" << "wayland-egl" << CaptureReach::OwnWindows;
        QTest::newRow("offscreen") << "x11" << "" << "offscreen" << CaptureReach::WholeDesktop;
    }

    void reachFollowsTheSession()
    {
        QFETCH(QString, sessionType);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, platform);
        QFETCH(CaptureReach, reach);
        QCOMPARE(captureReachFor(sessionType, waylandDisplay, platform), reach);
    }

    // A key typed into the window: the native code when there is one (X and
    // Wayland both give the evdev code plus 8), else the Qt key.
    void typedKeyUsage_data()
    {
        QTest::addColumn<quint32>("nativeScanCode");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("usage");
        // 38 less 8 is evdev code 30, the A key, so the Q that Qt reports is ignored.
        QTest::newRow("A by its key code") << 38u << int(Qt::Key_A) << 0x04;
        QTest::newRow("key code wins over the Qt key") << 38u << int(Qt::Key_Q) << 0x04;
        QTest::newRow("left Shift") << 50u << int(Qt::Key_Shift) << 0xe1;
        // A native code with no mapping gives 0; it does not fall back to the Qt key.
        QTest::newRow("unknown key code") << 255u << int(Qt::Key_A) << 0;
        QTest::newRow("no key code, B") << 0u << int(Qt::Key_B) << 0x05;
        QTest::newRow("no key code, 0") << 0u << int(Qt::Key_0) << 0x27;
        QTest::newRow("no key code, F12") << 0u << int(Qt::Key_F12) << 0x45;
        QTest::newRow("no key code, keypad Enter") << 0u << int(Qt::Key_Enter) << 0x58;
        QTest::newRow("no key code, unknown key") << 0u << int(Qt::Key_LaunchMail) << 0;
    }

    void typedKeyUsage()
    {
        QFETCH(quint32, nativeScanCode);
        QFETCH(int, qtKey);
        QFETCH(int, usage);
        QCOMPARE(int(usageOfTypedKey(nativeScanCode, qtKey)), usage);
    }

    // The rows show these rules. A release of Enter at the start is dropped. When the recording
    // was stopped by Enter, the last Enter press (either Enter key) and any release after it are
    // removed, while earlier Enters stay. When it was not stopped by Enter, or the last key is not
    // Enter, nothing is cut from the end. A key still held at the stop keeps only its press.
    void trimming_data()
    {
        QTest::addColumn<Actions>("recorded");
        QTest::addColumn<bool>("stoppedByEnter");
        QTest::addColumn<Actions>("kept");
        QTest::newRow("the command's own Enter released at the start")
            << Actions{up(enter), down(a), up(a)} << false << Actions{down(a), up(a)};
        QTest::newRow("stopping Enter, released after the end")
            << Actions{down(z), up(z), down(enter)} << true << Actions{down(z), up(z)};
        QTest::newRow("stopping Enter, released before the end")
            << Actions{down(z), up(z), down(keypadEnter), up(keypadEnter)} << true << Actions{down(z), up(z)};
        QTest::newRow("Enter typed into the macro, time limit ended it")
            << Actions{down(enter), up(enter)} << false << Actions{down(enter), up(enter)};
        QTest::newRow("an earlier Enter stays")
            << Actions{down(enter), up(enter), down(a), up(a), down(enter)} << true
            << Actions{down(enter), up(enter), down(a), up(a)};
        QTest::newRow("a key held across the stop")
            << Actions{down(a), down(enter)} << true << Actions{down(a)};
        QTest::newRow("only the stopping Enter") << Actions{up(enter), down(enter), up(enter)} << true << Actions{};
        QTest::newRow("last key not Enter") << Actions{down(a), up(a)} << true << Actions{down(a), up(a)};
    }

    void trimming()
    {
        QFETCH(Actions, recorded);
        QFETCH(bool, stoppedByEnter);
        QFETCH(Actions, kept);
        QCOMPARE(trimRecording(recorded, stoppedByEnter), kept);
    }
};

QTEST_GUILESS_MAIN(RecordingTest)
#include "tst_recording.moc"
