// SPDX-License-Identifier: GPL-2.0-or-later
// From keys typed into another program's window to the macro bytes the mouse
// receives: desktop capture, the macro page's recording, the macro file, and
// the upload into a device slot.
#include "DeviceFixture.h"
#include "SceneFixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Runs xdotool with the command split at single spaces, so no argument may contain a space. It
// fails on a 10 s timeout, a crash or a non-zero exit. When output is asked for, it keeps only the
// first line of standard output, such as the window id that search prints.
bool xdotool(const QString &commands, QString *output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), commands.split(QLatin1Char(' ')));
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLatin1(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    return true;
}

} // namespace

class E2eMacroTest : public QObject {
    Q_OBJECT

private slots:
    void keysTypedElsewhereReachTheMouse()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the xcb platform and an X server: run through tests/run-with-xvfb.sh");
        if (QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty())
            QSKIP("needs xmessage (x11-utils) as the other program");

        QTemporaryDir dir;
        // The temporary folder becomes the working directory, so anything the scene writes
        // relative to it is removed along with it.
        QVERIFY(QDir::setCurrent(dir.path()));
        Scene scene(dir.path());
        Widget &window = *scene.window;
        window.show();
        window.startUI();

        const auto item = [&scene](const char *objectName) {
            return scene.find<QQuickItem>(QLatin1String(objectName));
        };
        const auto click = [&item](const char *objectName) {
            // Invokes clicked on the named QML item; returns false when the item is missing or has
            // no such member.
            return QMetaObject::invokeMethod(item(objectName), "clicked");
        };
        QQuickItem *page = item("pageMacro");
        // A long first wait, because the window has to finish loading before any page can be
        // chosen.
        QTRY_VERIFY_WITH_TIMEOUT(item("pageArea")->isVisible(), 20000);
        QVERIFY(QMetaObject::invokeMethod(item("menuFunc"), "select", Q_ARG(QVariant, 1)));
        QTRY_VERIFY(page->isVisible());

        QVERIFY(click("btnMacroAdd"));
        // Adding a macro selects it, so selectedName is the new macro's name, used below both for
        // its file and for the upload.
        const QString name = page->property("selectedName").toString();
        QVERIFY(!name.isEmpty());
        QVERIFY(click("btnRecord"));

        // Another program's window has the keyboard focus.
        const QString title = QStringLiteral("velka-e2e-typing-target");
        QProcess other;
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), title, QStringLiteral("-geometry"),
                                                 QStringLiteral("+20+640"), QStringLiteral("typing target")});
        // Kills xmessage on every way out of the test, failed checks included, since the QVERIFY
        // macros return early.
        const auto stopOther = qScopeGuard([&other] {
            other.kill();
            other.waitForFinished();
        });
        QVERIFY(other.waitForStarted());
        QString otherWindow;
        // The anchored pattern matches only this exact title, and --sync waits until such a
        // visible window exists.
        QVERIFY(xdotool(QStringLiteral("search --sync --onlyvisible --name ^%1$").arg(title), &otherWindow));
        QVERIFY(xdotool(QStringLiteral("windowfocus --sync ") + otherWindow));
        QString focused;
        QVERIFY(xdotool(QStringLiteral("getwindowfocus"), &focused));
        // Confirms the focus really left the program's own window, so the keys can reach the
        // recording only through desktop capture.
        QCOMPARE(focused, otherWindow);

        QVERIFY(xdotool(QStringLiteral("key a key b")));
        // Each of a and b is pressed and released, which makes four recorded actions.
        QTRY_COMPARE(item("actionList")->property("count").toInt(), 4);
        QVERIFY(click("btnStop"));

        const QString down = QStringLiteral("    [Down]");
        const QString up = QStringLiteral("      [Up]");
        QCOMPARE(fileLines(name), (QStringList{"A" + down, "A" + up, "B" + down, "B" + up}));

        // Put on a button as the button page does: the lowest slot, played once.
        QVERIFY(scene.waitIdle());
        // Waiting for idle before clearing keeps earlier device traffic out of the reports
        // compared below.
        scene.device.clearRecords();
        window.view().setMacroIniConfig(name, {0, 1});
        window.view().ui_13H_SetMacroKey(1, name);
        QVERIFY(scene.waitIdle());

        QCOMPARE(scene.device.commandReports(), QList<QByteArray>{hex("00130180000000006b")});
        const QList<QByteArray> reports = scene.device.dataReports();
        // Four data reports of 33 bytes each, with the leading zero byte of each dropped, give 4 ×
        // 32 = 128 macro bytes. These are compared with the expected encoding padded with zeros to
        // that length.
        QCOMPARE(reports.size(), 4);
        QByteArray macro;
        for (const QByteArray &report : reports) {
            QCOMPARE(report.size(), 33);
            QCOMPARE(report.at(0), '\0');
            macro += report.mid(1);
        }
        QCOMPARE(macro, hex("0001" "01048104" "01058105" "0000").leftJustified(128, '\0'));
    }
};

QTEST_MAIN(E2eMacroTest)
#include "tst_e2e_macro.moc"
