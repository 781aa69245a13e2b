// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse vanishing at any report of ALL SAVE: the window keeps
// answering, the device check that follows warns once, and the window still
// closes and goes away.
#include "SceneFixture.h"
#include "bridge/Sounds.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

int reportsReceived(const VirtualDevice &device)
{
    int count = 0;
    for (const VirtualDevice::Recorded &record : device.received())
        if (record.kind == VirtualDevice::ReportKind::FeatureSent || record.kind == VirtualDevice::ReportKind::Output)
            ++count;
    return count;
}

} // namespace

class WindowUnplugTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_folders = 0;

    // Presses ALL SAVE in a new window; with unplugAt > 0 the mouse goes
    // as that report of it arrives. Answers how many reports ALL SAVE sent.
    int allSave(int unplugAt)
    {
        const QString folder = m_dir.filePath(QString::number(++m_folders));
        QDir().mkpath(folder + QStringLiteral("/modules/setting"));
        Scene scene(folder);
        VirtualDevice &device = scene.device;
        std::unique_ptr<Widget> &window = scene.window;
        scene.view().sounds().setEnableAudio(false);
        window->show();
        scene.onRoot(QStringLiteral("initUI()"));
        QObject *save = scene.find("btnAllSave");
        if (!save)
            return -1;

        const int before = reportsReceived(device);
        if (unplugAt > 0)
            device.unplugAtReport(unplugAt);
        QElapsedTimer clock;
        clock.start();
        scene.eval(save, QStringLiteral("clicked()"));
        if (!QTest::qWaitFor([&window] { return !window->hid().deviceLockTaken(); }, 10000))
            return -2;

        // What the device monitor does after the kernel's removal event.
        window->checkDevice();
        if (unplugAt > 0 && scene.dialogs.warnings.size() != 1)
            return -3;
        window->close();
        QTest::qWait(50);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (clock.elapsed() > 20000)
            return -4;
        return reportsReceived(device) - before;
    }

private slots:
    void unpluggedAtEveryReportOfAllSave()
    {
        const int reports = allSave(0);
        QVERIFY2(reports > 6, qPrintable(QString::number(reports)));
        for (int at = 1; at <= reports; ++at) {
            const int sent = allSave(at);
            QVERIFY2(sent >= 0, qPrintable(QStringLiteral("unplugged at report %1: step %2 failed").arg(at).arg(sent)));
            QVERIFY2(sent < at, qPrintable(QStringLiteral("unplugged at report %1, yet %2 arrived").arg(at).arg(sent)));
        }
    }
};

QTEST_MAIN(WindowUnplugTest)
#include "tst_window_unplug.moc"
