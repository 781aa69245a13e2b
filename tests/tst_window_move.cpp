// SPDX-License-Identifier: GPL-2.0-or-later
// A drag of the window's background on a real X server with a window
// manager: the window manager is asked to move the window and does.
#include "SceneFixture.h"
#include "app/Ui_Controler.h"

#include <QProcess>
#include <QTemporaryDir>

class WindowMoveTest : public QObject {
    Q_OBJECT

private:
    // True only when xdotool exits with 0, which needs xdotool on the PATH and an X display.
    static bool xdotool(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
    }

private slots:
    void windowManagerMovesTheWindow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("modules/setting")));
        QDir::setCurrent(dir.path());
        // Animations off: the opening ends at once.
        QSettings apConfig(QStringLiteral("modules/setting/apConfig.bin"), QSettings::IniFormat);
        apConfig.setValue(QStringLiteral("common/total"), 4);
        const QVariantList head{1, 1, 1, 1};
        for (int i = 0; i < head.size(); ++i)
            apConfig.setValue(QStringLiteral("common/%1").arg(i), head[i]);
        // sync writes the file before the Scene is built and reads it.
        apConfig.sync();

        Scene scene(dir.path());
        Widget &window = *scene.window;
        QList<bool> answers;
        // The system move is wrapped so each startSystemMove answer is recorded. The press must
        // produce exactly one call, and it must succeed.
        window.controller().setSystemMove([&answers](QWindow *handle) {
            answers << handle->startSystemMove();
            return answers.last();
        });
        window.move(40, 40);
        window.show();
        window.startUI();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The menu settles at x = 1000 − 104 − 8 = 888 once the opening is over; only then is the
        // background grabbed.
        QTRY_COMPARE(scene.find("menuProf")->property("x").toInt(), 1000 - 104 - 8);

        const QPoint start = window.pos();
        // (500, 300) is the centre of the 1000×600 window, so the press lands inside it.
        const QPoint grab = start + QPoint(500, 300);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y())}));
        QTest::qWait(200);
        QVERIFY(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        QTRY_COMPARE(answers, QList<bool>{true});
        // Ten steps of (10, 5) move the pointer (100, 50) in all, which is how far the window must
        // end up moved.
        for (int step = 1; step <= 10; ++step) {
            const QPoint at = grab + QPoint(10 * step, 5 * step);
            QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
            QTest::qWait(30);
        }
        QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        QTRY_COMPARE(window.pos(), start + QPoint(100, 50));
    }
};

QTEST_MAIN(WindowMoveTest)
#include "tst_window_move.moc"
