// SPDX-License-Identifier: GPL-2.0-or-later
// The view as the scene sees it: slots called from script, and the profile
// and picture dialogs.
#include "DeviceFixture.h"
#include "SceneFixture.h"

#include <QTemporaryDir>

#include <utility>

class ViewTest : public QObject {
    Q_OBJECT

private:
    // The temporary folder becomes the current directory in initTestCase, so every relative path
    // the scene reads or writes lands inside it.
    QTemporaryDir m_dir;
    // Created once and shared by all test functions, so state carries over between them. For
    // example, exportAndImportThroughTheDialogs starts from whatever DPI stage the test before it
    // left.
    std::unique_ptr<Scene> m_scene;

    // Runs the script on the scene's root object and hands back its value, so a test drives the
    // view exactly as the scene would.
    QVariant evaluate(const QString &script) { return m_scene->onRoot(script); }
    bool waitIdle() { return m_scene->waitIdle(); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_scene = std::make_unique<Scene>(m_dir.path());
        // Records made while the scene starts are dropped, so the checks below see only reports
        // from these calls.
        m_scene->device.clearRecords();
    }

    void sceneCallsReachTheDevice()
    {
        // A stage count followed by eight values: the block stored on the device must hold the
        // same eight values in the same order.
        evaluate(QStringLiteral("ui_View.ui_11H_SetDPISet(8, [2, 4, 6, 8, 0x80, 0x80, 0x80, 0x80])"));
        QVERIFY(waitIdle());
        // Both the command report and the device's block 0x11 are checked, so a report sent
        // without the data, or data without the report, fails.
        QCOMPARE(m_scene->device.commandReports().last(), hex("0011080800000000de"));
        QCOMPARE(m_scene->device.block(0x11), hex("0204060880808080"));
        QCOMPARE(evaluate(QStringLiteral("ui_View.ui_91H_GetDPISet()")).toList().size(), 8);

        // 3 + 256 is 259; only its low byte, 3, may reach the device, and the stage read back must
        // be 3 too.
        evaluate(QStringLiteral("ui_View.ui_0BH_SetCurrentDPIStage(3 + 256)"));  // low 8 bits
        QVERIFY(waitIdle());
        QCOMPARE(m_scene->device.commandReports().last(), hex("000b030000000000f1"));
        QCOMPARE(evaluate(QStringLiteral("ui_View.ui_8BH_GetCurrentDPIStage()")).toInt(), 3);
        // The virtual device as set up here answers sensor type 0 and an empty key definition for
        // key 0.
        QCOMPARE(evaluate(QStringLiteral("ui_View.getSensorType()")).toInt(), 0);
        QCOMPARE(evaluate(QStringLiteral("ui_View.getKeydefine(0).length")).toInt(), 0);
    }

    void exportAndImportThroughTheDialogs()
    {
        myQQuickView &view = m_scene->view();
        // Stage 6 is stored before the export and stage 2 after it, so only a real load can bring
        // back 6.
        view.ui_0BH_SetCurrentDPIStage(6);
        QVERIFY(waitIdle());
        // saveAnswer is what the fake save dialog returns. Each question it gets is recorded in
        // asked as "kind|title|…|filter".
        m_scene->dialogs.saveAnswer = m_dir.filePath(QStringLiteral("export.pf"));
        view.saveProfile(0);
        QVERIFY(m_scene->dialogs.asked.last().startsWith(QStringLiteral("save|Save File|")));
        QVERIFY(m_scene->dialogs.asked.last().endsWith(QStringLiteral("|Profile(*.pf)")));
        QVERIFY(QFile::exists(m_scene->dialogs.saveAnswer));

        view.ui_0BH_SetCurrentDPIStage(2);
        QVERIFY(waitIdle());
        // An empty answer acts as a cancelled dialog, so loadProfile must leave stage 2 as it is.
        m_scene->dialogs.openAnswer.clear();  // cancelled: nothing changes
        view.loadProfile(0);
        QCOMPARE(view.ui_8BH_GetCurrentDPIStage().toInt(), 2);

        m_scene->dialogs.openAnswer = m_scene->dialogs.saveAnswer;
        view.loadProfile(0);
        QVERIFY(m_scene->dialogs.asked.last().startsWith(QStringLiteral("open|Open File|")));
        QCOMPARE(view.ui_8BH_GetCurrentDPIStage().toInt(), 6);
    }

    void customPicture()
    {
        myQQuickView &view = m_scene->view();
        // The answer names a file that does not exist: getCustomFilePath must return an empty
        // string and warn with that exact path.
        m_scene->dialogs.openAnswer = m_dir.filePath(QStringLiteral("absent.png"));
        QCOMPARE(view.getCustomFilePath(), QString());
        QCOMPARE(m_scene->dialogs.warnings.last(), QStringLiteral("Read File|Cannot open file:\n%1").arg(m_scene->dialogs.openAnswer));
        QVERIFY(m_scene->dialogs.asked.last().endsWith(QStringLiteral("|Image Files(*.png)")));

        // An empty file is enough, since only the file's presence decides the path here, not its
        // content.
        QFile picture(m_dir.filePath(QStringLiteral("there.png")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.close();
        m_scene->dialogs.openAnswer = picture.fileName();
        QCOMPARE(view.getCustomFilePath(), picture.fileName());
    }

    void cleanup()
    {
        // std::exchange takes the errors and empties the list at once. cleanup runs after each
        // test function, so one test's errors are reported only once.
        const QStringList errors = std::exchange(m_scene->errors, {});
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    void cleanupTestCase() { m_scene.reset(); }
};

QTEST_MAIN(ViewTest)
#include "tst_view.moc"
