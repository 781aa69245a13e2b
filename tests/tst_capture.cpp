// SPDX-License-Identifier: GPL-2.0-or-later
#include "capture/InputCapture.h"
#include "device/KeyTable.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QQuickWidget>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// Sent after each case: once its events are in, everything sent before has
// been reported.
constexpr char sentinelCommand[] = "key Escape";
const QStringList sentinelEvents = {QStringLiteral("key down 29"), QStringLiteral("key up 29")};

void recordInto(InputCapture &capture, QStringList &events)
{
    QObject::connect(&capture, &InputCapture::keyEvent, &capture, [&events](bool pressed, int keyCode) {
        events << QStringLiteral("key %1 %2").arg(pressed ? "down" : "up",
                                                 QString::number(keyCode, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    });
    QObject::connect(&capture, &InputCapture::buttonEvent, &capture,
                     [&events](bool pressed, int button, int x, int y) {
                         events << QStringLiteral("button %1 %2 at %3,%4")
                                       .arg(pressed ? "down" : "up").arg(button).arg(x).arg(y);
                     });
}

bool xdotool(const QString &commands)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), commands.split(QLatin1Char(' ')));
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A window the capture has no part in: it holds the focus and shows that the
// keys still reach it.
class FocusWindow : public QWindow {
public:
    QList<int> keys;  // Qt key, negative on release

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
    void keyReleaseEvent(QKeyEvent *event) override { keys << -event->key(); }
};

} // namespace

class CaptureTest : public QObject {
    Q_OBJECT

private slots:
    void evdevKeyMapRows_data()
    {
        QTest::addColumn<qint64>("evdevCode");
        QTest::addColumn<int>("keyCode");
        QTest::newRow("a") << qint64(30) << 0x04;
        QTest::newRow("Enter") << qint64(28) << 0x28;
        QTest::newRow("keypad Enter") << qint64(96) << 0x58;
        QTest::newRow("left Alt") << qint64(56) << 0xE2;
        QTest::newRow("right Meta") << qint64(126) << 0xE7;
        QTest::newRow("backslash") << qint64(43) << 0x32;
        QTest::newRow("menu") << qint64(127) << 0x65;
        QTest::newRow("F24") << qint64(194) << 0x73;
        QTest::newRow("Hangeul") << qint64(122) << 0x90;
        QTest::newRow("mute") << qint64(113) << 0;
        QTest::newRow("reserved") << qint64(0) << 0;
        QTest::newRow("below range") << qint64(-8) << 0;
        QTest::newRow("beyond index") << qint64(256) << 0;
        QTest::newRow("huge") << qint64(0xFFFFFFFFLL) << 0;
    }

    void evdevKeyMapRows()
    {
        QFETCH(qint64, evdevCode);
        QFETCH(int, keyCode);
        QCOMPARE(int(KeyTable::usageFromEvdev(evdevCode)), keyCode);
    }

    // Every keyboard key of the key table is reportable here, as itself,
    // and the mouse buttons come by button, never by key.
    void everyKeyOfTheTableIsCaptured()
    {
        int keyboardKeys = 0;
        for (const KeyTable::Key &key : KeyTable::keys) {
            const QString name = QString::fromUtf16(key.name);
            if (key.usage >= KeyTable::firstMouseButton) {
                QCOMPARE(int(key.evdev), 0);
                continue;
            }
            ++keyboardKeys;
            QVERIFY2(key.evdev != 0, qPrintable(name));
            QCOMPARE(int(KeyTable::usageFromEvdev(key.evdev)), int(key.usage));
        }
        QCOMPARE(keyboardKeys, KeyTable::keyCount - KeyTable::mouseButtonCount);
    }

    void desktopEvents_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("letter a") << "key a" << QStringList{"key down 04", "key up 04"};
        QTest::newRow("keypad Enter apart from Enter")
            << "key KP_Enter key Return"
            << QStringList{"key down 58", "key up 58", "key down 28", "key up 28"};
        // Key codes: by its name xdotool releases a modifier twice.
        QTest::newRow("left Alt held with a")
            << "keydown 64 key 38 keyup 64"
            << QStringList{"key down E2", "key down 04", "key up 04", "key up E2"};
        QTest::newRow("unknown key") << "key XF86AudioMute" << QStringList{};
        QTest::newRow("left click") << "mousemove --sync 123 45 click 1"
                                    << QStringList{"button down 1 at 123,45", "button up 1 at 123,45"};
        QTest::newRow("right click") << "mousemove --sync 7 600 click 3"
                                     << QStringList{"button down 2 at 7,600", "button up 2 at 7,600"};
        QTest::newRow("middle click") << "mousemove --sync 1000 2 click 2"
                                      << QStringList{"button down 3 at 1000,2", "button up 3 at 1000,2"};
        QTest::newRow("wheel and side buttons") << "click 4 click 5 click 6 click 8 click 9"
                                                << QStringList{};
    }

    void desktopEvents()
    {
        if (!onX11())
            QSKIP("needs the xcb platform and an X server: run through tests/run-with-xvfb.sh");
        QFETCH(QString, commands);
        QFETCH(QStringList, expected);

        FocusWindow other;
        QVERIFY(showFocused(other));
        InputCapture capture;
        QStringList events;
        recordInto(capture, events);
        QVERIFY(capture.install());

        QVERIFY(xdotool(commands));
        QVERIFY(xdotool(QLatin1String(sentinelCommand)));
        QTRY_COMPARE(events.join(", "), (expected + sentinelEvents).join(", "));
    }

    void focusWindowStillGetsTheKey()
    {
        if (!onX11())
            QSKIP("needs the xcb platform and an X server: run through tests/run-with-xvfb.sh");
        FocusWindow other;
        QVERIFY(showFocused(other));
        InputCapture capture;
        QStringList events;
        recordInto(capture, events);
        QVERIFY(capture.install());

        QVERIFY(xdotool(QStringLiteral("key a")));
        QTRY_COMPARE(other.keys, (QList<int>{Qt::Key_A, -Qt::Key_A}));
        QTRY_COMPARE(events, (QStringList{"key down 04", "key up 04"}));
    }

    void reinstallAndRemove()
    {
        if (!onX11())
            QSKIP("needs the xcb platform and an X server: run through tests/run-with-xvfb.sh");
        InputCapture observer;
        QStringList observed;
        recordInto(observer, observed);
        QVERIFY(observer.install());

        InputCapture capture;
        QStringList events;
        recordInto(capture, events);
        QVERIFY(capture.install());
        QVERIFY(capture.install());
        // Stopping from a receiver, while more events wait in the same batch.
        connect(&capture, &InputCapture::keyEvent, &capture, [&capture] { capture.remove(); });

        QVERIFY(xdotool(QStringLiteral("key a key b")));
        QTRY_COMPARE(observed.size(), 4);
        QVERIFY(xdotool(QLatin1String(sentinelCommand)));
        QTRY_COMPARE(observed.size(), 6);
        QCOMPARE(events, QStringList{"key down 04"});
    }

    void ownWindowsWithoutDisplay()
    {
        if (!onX11())
            QSKIP("needs the xcb platform and an X server: run through tests/run-with-xvfb.sh");
        InputCapture capture;
        QStringList events;
        recordInto(capture, events);
        {
            const QByteArray display = qgetenv("DISPLAY");
            const auto restore = qScopeGuard([&display] { qputenv("DISPLAY", display); });
            qunsetenv("DISPLAY");
            QTest::ignoreMessage(QtDebugMsg, "installHOOK() FAIL ");
            QVERIFY(!capture.install());
        }

        // The scene's view hands each event on to a window of its own, and
        // what the scene leaves goes on to the parent widget: all must be
        // reported once.
        QWidget window;
        window.setGeometry(200, 150, 300, 200);
        QQuickWidget child(&window);
        child.setGeometry(50, 50, 100, 100);
        child.setFocusPolicy(Qt::StrongFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        child.setFocus();
        const QPoint point = child.mapToGlobal(QPoint(20, 30));
        const QString at = QStringLiteral(" at %1,%2").arg(point.x()).arg(point.y());

        QVERIFY(xdotool(QStringLiteral("key a key KP_Enter key XF86AudioMute mousemove --sync %1 %2 click 1 click 4")
                            .arg(point.x()).arg(point.y())));
        QVERIFY(xdotool(QLatin1String(sentinelCommand)));
        const QStringList expected = QStringList{"key down 04", "key up 04", "key down 58", "key up 58",
                                                 "button down 1" + at, "button up 1" + at}
            + sentinelEvents;
        QTRY_COMPARE(events.join(", "), expected.join(", "));
    }

private:
    static bool showFocused(QWindow &window)
    {
        window.setGeometry(300, 300, 200, 100);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.requestActivate();
        return QTest::qWaitFor([&window] { return window.isActive(); });
    }
};

QTEST_MAIN(CaptureTest)
#include "tst_capture.moc"
