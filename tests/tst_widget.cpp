#include "DeviceFixture.h"
#include "FakeDialogs.h"
#include "app/Widget.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

class WidgetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void startsQuietlyWithTheMouse()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        Widget window(device, dialogs);
        QVERIFY(dialogs.warnings.isEmpty());
        QVERIFY(window.hid().deviceList().at(1).attached());
        QCOMPARE(Widget::instance(), &window);
    }

    void missingDeviceWarnsAndCloses()
    {
        VirtualDevice device;
        device.setPlugged(false);
        FakeDialogs dialogs;
        Widget window(device, dialogs);
        QCOMPARE(dialogs.warnings, QStringList{QStringLiteral("VELKA R24|Can not detect VELKA R24 !")});
        window.show();
        QTRY_VERIFY(!window.isVisible());
    }

    void deviceCodeComesFromTheApplicationSettings()
    {
        QDir().mkpath(QStringLiteral("modules/setting"));
        {
            QSettings apConfig(Widget::apConfigPath, QSettings::IniFormat);
            apConfig.setValue(QStringLiteral("common/sCode1"), QStringLiteral("654321"));
        }
        VirtualDevice device;
        device.setDeviceCode("654321");
        FakeDialogs dialogs;
        Widget window(device, dialogs);
        QVERIFY(dialogs.warnings.isEmpty());
        QFile::remove(Widget::apConfigPath);
    }

    void deviceChangesAreDebounced()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        Widget window(device, dialogs);
        QSignalSpy checks(&window, &Widget::deviceChecked);
        for (int i = 0; i < 10; ++i) {
            window.onDevicesChanged();
            QTest::qWait(100);
        }
        QCOMPARE(checks.count(), 0);
        QTest::qWait(Widget::deviceCheckDelayMs - 100 - 300);
        QCOMPARE(checks.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(checks.count(), 1, 1000);
        QTest::qWait(300);
        QCOMPARE(checks.count(), 1);
    }

    void unplugEndsTheProgramAfterTheCheck()
    {
        VirtualDevice device;
        FakeDialogs dialogs;
        Widget window(device, dialogs);
        window.show();
        device.setPlugged(false);
        window.onDevicesChanged();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 4000);
        QCOMPARE(dialogs.warnings.size(), 1);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(WidgetTest)
#include "tst_widget.moc"
