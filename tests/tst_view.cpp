// SPDX-License-Identifier: GPL-2.0-or-later
// The view as the scene sees it: slots called from script, and the profile
// and picture dialogs.
#include "DeviceFixture.h"
#include "FakeDialogs.h"
#include "FakeSystemPointer.h"
#include "app/Widget.h"
#include "bridge/myQQuickView.h"
#include "storage/ProfileStore.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTemporaryDir>

class ViewTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    VirtualDevice m_device;
    FakeDialogs m_dialogs;
    FakeSystemPointer m_pointer;
    std::unique_ptr<Widget> m_window;

    QVariant evaluate(const QString &script)
    {
        myQQuickView &view = m_window->view();
        QQmlExpression expression(view.rootContext(), view.rootObject(), script);
        const QVariant result = expression.evaluate();
        if (expression.hasError())
            qWarning() << expression.error().toString();
        return result;
    }

    bool waitIdle() { return QTest::qWaitFor([this] { return !m_window->hid().deviceLockTaken(); }, 5000); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_window = std::make_unique<Widget>(AppServices{m_device, m_dialogs, m_pointer});
        m_device.clearRecords();
    }

    void sceneCallsReachTheDevice()
    {
        evaluate(QStringLiteral("ui_View.ui_11H_SetDPISet(8, [2, 4, 6, 8, 0x80, 0x80, 0x80, 0x80])"));
        QVERIFY(waitIdle());
        QCOMPARE(m_device.commandReports().last(), hex("0011080800000000de"));
        QCOMPARE(m_device.block(0x11), hex("0204060880808080"));
        QCOMPARE(evaluate(QStringLiteral("ui_View.ui_91H_GetDPISet()")).toList().size(), 8);

        evaluate(QStringLiteral("ui_View.ui_0BH_SetCurrentDPIStage(3 + 256)"));  // low 8 bits
        QVERIFY(waitIdle());
        QCOMPARE(m_device.commandReports().last(), hex("000b030000000000f1"));
        QCOMPARE(evaluate(QStringLiteral("ui_View.ui_8BH_GetCurrentDPIStage()")).toInt(), 3);
        QCOMPARE(evaluate(QStringLiteral("ui_View.getSensorType()")).toInt(), 0);
        QCOMPARE(evaluate(QStringLiteral("ui_View.getKeydefine(0).length")).toInt(), 0);
    }

    void exportAndImportThroughTheDialogs()
    {
        myQQuickView &view = m_window->view();
        view.ui_0BH_SetCurrentDPIStage(6);
        QVERIFY(waitIdle());
        m_dialogs.saveAnswer = m_dir.filePath(QStringLiteral("export.pf"));
        view.saveProfile(0);
        QVERIFY(m_dialogs.asked.last().startsWith(QStringLiteral("save|Save File|")));
        QVERIFY(m_dialogs.asked.last().endsWith(QStringLiteral("|Profile(*.pf)")));
        QVERIFY(QFile::exists(m_dialogs.saveAnswer));

        view.ui_0BH_SetCurrentDPIStage(2);
        QVERIFY(waitIdle());
        m_dialogs.openAnswer.clear();  // cancelled: nothing changes
        view.loadProfile(0);
        QCOMPARE(view.ui_8BH_GetCurrentDPIStage().toInt(), 2);

        m_dialogs.openAnswer = m_dialogs.saveAnswer;
        view.loadProfile(0);
        QVERIFY(m_dialogs.asked.last().startsWith(QStringLiteral("open|Open File|")));
        QCOMPARE(view.ui_8BH_GetCurrentDPIStage().toInt(), 6);
    }

    void customPicture()
    {
        myQQuickView &view = m_window->view();
        m_dialogs.openAnswer = m_dir.filePath(QStringLiteral("absent.png"));
        QCOMPARE(view.getCustomFilePath(), QString());
        QCOMPARE(m_dialogs.warnings.last(), QStringLiteral("Read File|Cannot open file:\n%1").arg(m_dialogs.openAnswer));
        QVERIFY(m_dialogs.asked.last().endsWith(QStringLiteral("|Image Files(*.png)")));

        QFile picture(m_dir.filePath(QStringLiteral("there.png")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.close();
        m_dialogs.openAnswer = picture.fileName();
        QCOMPARE(view.getCustomFilePath(), picture.fileName());
    }

    void cleanupTestCase() { m_window.reset(); }
};

QTEST_MAIN(ViewTest)
#include "tst_view.moc"
