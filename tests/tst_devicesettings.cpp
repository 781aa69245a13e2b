// SPDX-License-Identifier: GPL-2.0-or-later
#include "DeviceFixture.h"
#include "FakeSystemPointer.h"
#include "bridge/DeviceSettings.h"
#include "bridge/PointerSettings.h"
#include "storage/ProfileStore.h"

#include <QTemporaryDir>

namespace {

// Returns the integers start, start+1, … start+count-1.
QVariantList sequence(int count, int start = 0)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << (start + i);
    return list;
}

// The device object and a profile store in a folder of their own.
struct BridgeFixture : DeviceFixture {
    // Members are built in declaration order. The base fixture creates hid first, then dir exists
    // before store takes a path inside it, and settings is built last from both.
    explicit BridgeFixture(VirtualDevice::Model model = VirtualDevice::Model::Mouse)
        : DeviceFixture(model), store(dir.filePath(QStringLiteral("setting"))), settings(*hid, store)
    {
    }
    QTemporaryDir dir;
    ProfileStore store;
    DeviceSettings settings;

    // Writes the store to disk and then imports the current profile back from its file. Getters
    // then read what was persisted, which can change the value types, as 335 shows.
    void reload()
    {
        store.sync();
        store.importProfile(store.currentProfile(), store.profilePath(store.currentProfile()));
    }
};

} // namespace

class DeviceSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void scrollSwapKeepsEverythingElse()
    {
        BridgeFixture fx;
        // These are the four option bytes a set must preserve. Swapping should touch only the 0x40
        // bit of the third byte, so 0x81 becomes 0xC1 and then back again.
        fx.device.setValues(0x03, 0, hex("02048133"));
        fx.device.setValues(0x01, 0, hex("04"));
        fx.settings.setScrollPinSwap(true);
        QVERIFY(fx.waitIdle());
        QCOMPARE(fx.device.commandReports().last().mid(1, 5), hex("030204c133"));
        QVERIFY(fx.settings.getScrollPinSwap());
        fx.settings.setScrollPinSwap(false);
        QVERIFY(fx.waitIdle());
        QCOMPARE(fx.device.commandReports().last().mid(1, 5), hex("0302048133"));
        QCOMPARE(fx.store.current().value(QStringLiteral("keydefine_J2/scrollswap")), QVariant(false));
    }

    void scrollSwapAfterAFailedReadSendsNothing_data()
    {
        // The first column is the get to spoil (0x83 options or 0x81 rate), and the second is the
        // fault to apply. A fault of -1 means the device is unplugged instead.
        QTest::addColumn<int>("spoiledGet");
        QTest::addColumn<int>("fault");
        for (int code : {0x83, 0x81}) {
            const QByteArray get = QByteArray::number(code, 16);
            QTest::newRow(get + " garbled") << code << int(VirtualDevice::AnswerFault::BadChecksum);
            QTest::newRow(get + " foreign") << code << int(VirtualDevice::AnswerFault::WrongCommand);
        }
        // An unplugged device fails the first read, so one row is enough here.
        QTest::newRow("83 unplugged") << 0x83 << -1;
    }

    // A failed read's zeros would go out as polling rate 0 and sensor type 0.
    void scrollSwapAfterAFailedReadSendsNothing()
    {
        QFETCH(int, spoiledGet);
        QFETCH(int, fault);
        BridgeFixture fx;
        fx.device.setValues(0x03, 0, hex("02048133"));
        if (fault < 0)
            fx.device.setPlugged(false);
        else
            fx.device.setAnswerFault(VirtualDevice::AnswerFault(fault), spoiledGet);
        // The set reports failure, no 0x03 command may reach the device, and the stored values
        // stay as they were. In the stored values, the two bytes after the four given ones read as
        // zero.
        QVERIFY(!fx.settings.setScrollPinSwap(true));
        QVERIFY(fx.waitIdle());
        for (const QByteArray &report : fx.device.commandReports())
            QVERIFY2(report.at(1) != 0x03, report.toHex().constData());
        QCOMPARE(fx.device.values(0x03), hex("020481330000"));
        QVERIFY(fx.hid->outcome().failure != Hid_Thread::Failure::None);
    }

    // Mouse profile changes are handled in the store alone, and each profile keeps its own DPI
    // stage. Profile 4 was never set, so it reads 0.
    void mouseProfileSwitchSendsNothing()
    {
        BridgeFixture fx;
        fx.settings.ui_0BH_SetCurrentDPIStage(3);
        QVERIFY(fx.waitIdle());
        fx.device.clearRecords();
        fx.settings.ui_02H_SetCurrentProfile(0);
        fx.settings.ui_02H_SetCurrentProfile(4);
        QCOMPARE(fx.store.currentProfile(), 4);
        QVERIFY(fx.device.received().isEmpty());
        QCOMPARE(fx.settings.ui_8BH_GetCurrentDPIStage().toInt(), 0);
        fx.settings.ui_02H_SetCurrentProfile(0);
        QCOMPARE(fx.settings.ui_8BH_GetCurrentDPIStage().toInt(), 3);
        // An index with no profile is ignored, and the current profile stays 0.
        fx.settings.ui_02H_SetCurrentProfile(10);  // no such profile
        QCOMPARE(fx.store.currentProfile(), 0);
    }

    void mouseReportRateLivesInTheProfile()
    {
        BridgeFixture fx;
        fx.settings.ui_01H_SetReportRate(2);
        QVERIFY(fx.waitIdle());
        // The set goes out exactly once. The get afterwards is answered from the profile, without
        // a second report.
        QCOMPARE(fx.device.commandReports(), QList<QByteArray>{hex("0001020000000000fc")});
        QCOMPARE(fx.settings.ui_81H_GetReportRate().toInt(), 2);
        QCOMPARE(fx.device.commandReports().size(), 1);  // answered without asking the device
    }

    void keyboardReportRateIsNotStored()
    {
        BridgeFixture fx(VirtualDevice::Model::Keyboard);
        fx.hid->swichCurDevice(Hid_Thread::keyboardId);
        fx.settings.ui_01H_SetReportRate(4);
        QVERIFY(fx.waitIdle());
        QVERIFY(!fx.store.current().contains(QStringLiteral("sensor/reportRate_J2")));
    }

    // The matrix is stored four values per key, so key 125 holds values 500 to 503. The last four
    // values are sent to the device but not stored. The device receives each value's low byte.
    void keyboardMatrixStoresKeysUpTo125()
    {
        BridgeFixture fx(VirtualDevice::Model::Keyboard);
        fx.settings.ui_0DH_SetKeyMatrix(sequence(512));
        QVERIFY(fx.waitIdle());
        QCOMPARE(fx.store.current().value(QStringLiteral("keydefine/125")).toList(), sequence(4, 500));
        QVERIFY(!fx.store.current().contains(QStringLiteral("keydefine/126")));
        QByteArray expected(512, '\0');
        for (int i = 0; i < 512; ++i)
            expected[i] = char(i & 0xFF);
        QCOMPARE(fx.device.block(0x0D), expected);
    }

    void mouseMatrixAndKeyDefinitions()
    {
        BridgeFixture fx;
        fx.settings.ui_12H_SetKeyMatrix(sequence(64, 10));
        QVERIFY(fx.waitIdle());
        // Sixty-four values give 16 keys of four each, so key 15 starts at 10 + 60 = 70. The mouse
        // stores them under the keydefine_J2 group, not keydefine.
        QCOMPARE(fx.settings.getKeydefine(15), sequence(4, 70));
        QCOMPARE(fx.store.current().value(QStringLiteral("keydefine_J2/0")).toList(), sequence(4, 10));
        QVERIFY(fx.settings.getKeydefine(3).size() == 4);
        QVERIFY(!fx.store.current().contains(QStringLiteral("keydefine/3")));
        fx.reload();
        QCOMPARE(fx.settings.getKeydefine(1).first(), QVariant(QStringLiteral("14")));  // texts after the file
    }

    // Option 255 keeps the picture in the profile only: no report reaches the device, yet the get
    // still returns all 512 values.
    void pictureWithOption255IsOnlyStored()
    {
        BridgeFixture fx(VirtualDevice::Model::Keyboard);
        fx.settings.ui_12H_SetUserPicture(2, 255, sequence(512));
        QVERIFY(fx.waitIdle());
        QVERIFY(fx.device.received().isEmpty());
        QCOMPARE(fx.settings.ui_92H_GetUserPicture(2).size(), 512);
    }

    void profileGettersAfterAReload()
    {
        BridgeFixture fx;
        fx.settings.ui_0DH_SetRGBLedEffect(3, 4, 5);
        fx.settings.ui_14H_SetColor(1, 9, 8, 7);
        QVERIFY(fx.waitIdle());
        // After a reload, the LED effect still comes back as unsigned numbers, while the colour
        // comes back as text. The DPI set and stage were never set, so they read empty and 0.
        QCOMPARE(fx.settings.ui_8DH_GetRGBLedEffect(), QVariantList({3u, 4u, 5u}));
        fx.reload();
        QCOMPARE(fx.settings.ui_8DH_GetRGBLedEffect(), QVariantList({3u, 4u, 5u}));
        QCOMPARE(fx.settings.ui_94H_GetColor(1),
                 QVariantList({QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7")}));
        QVERIFY(fx.settings.ui_91H_GetDPISet().isEmpty());
        QCOMPARE(fx.settings.ui_8BH_GetCurrentDPIStage().toInt(), 0);
    }

    // A two-entry DPI list is padded with zeros to the device's 8 bytes. 0x104 goes out as its low
    // byte, 0x04, while the profile keeps both values unchanged.
    void shortListsAreZeroFilled()
    {
        BridgeFixture fx;
        fx.settings.ui_11H_SetDPISet(8, {0x02, 0x104});
        QVERIFY(fx.waitIdle());
        QCOMPARE(fx.device.block(0x11), hex("0204000000000000"));
        QCOMPARE(fx.settings.ui_91H_GetDPISet(), QVariantList({2u, 0x104u}));  // stored as given
    }

    // syncFW copies the five 512-value user pictures into the profile only once the current device
    // is the keyboard.
    void userPicturesAreCopiedForTheKeyboardOnly()
    {
        BridgeFixture mouse;
        mouse.settings.syncFW();
        QVERIFY(!mouse.store.current().contains(QStringLiteral("userPicture/0")));

        BridgeFixture keyboard(VirtualDevice::Model::Keyboard);
        keyboard.hid->swichCurDevice(Hid_Thread::keyboardId);
        keyboard.settings.syncFW();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(keyboard.store.current().value(QStringLiteral("userPicture/%1").arg(i)).toList().size(), 512);
    }

    void pointerStepsAndFailures_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("doubleClick");
        // These rows are the expected mappings. Speed is twice the step except at step 0, which
        // gives 1. Lines are the step plus one, and the double-click time is 900 minus 70 per
        // step.
        QTest::newRow("0") << 0 << 1 << 1 << 900;
        QTest::newRow("1") << 1 << 2 << 2 << 830;
        QTest::newRow("2") << 2 << 4 << 3 << 760;
        QTest::newRow("5") << 5 << 10 << 6 << 550;
        QTest::newRow("10") << 10 << 20 << 11 << 200;
    }

    void pointerStepsAndFailures()
    {
        QFETCH(int, step);
        QFETCH(int, speed);
        QFETCH(int, lines);
        QFETCH(int, doubleClick);
        QTemporaryDir dir;
        ProfileStore store(dir.path());
        FakeSystemPointer system;
        PointerSettings pointer(store, system);
        pointer.setCursorSpeed(step);
        pointer.setVerticalScrollLines(step);
        pointer.setDoubleClickSpeed(step);
        QCOMPARE(system.calls, QStringList({QStringLiteral("speed %1").arg(speed), QStringLiteral("lines %1").arg(lines),
                                            QStringLiteral("double-click %1").arg(doubleClick)}));

        // With the fake desktop refusing, each setter logs one failure line, yet the getters still
        // return the new step.
        DebugCapture capture;
        system.refuse = true;
        pointer.setCursorSpeed(step + 1);
        pointer.setVerticalScrollLines(step + 1);
        pointer.setDoubleClickSpeed(step + 1);
        QCOMPARE(capture.lines(), QStringList({QStringLiteral("setCursorSpeed Failed "),
                                               QStringLiteral("setVerticalScrollLines Failed "),
                                               QStringLiteral("setDoubleClickSpeed Failed ")}));
        QCOMPARE(int(pointer.getCursorSpeed()), step + 1);  // kept although the desktop refused
        QCOMPARE(int(pointer.getVerticalScrollLines()), step + 1);
        QCOMPARE(int(pointer.getDoubleClickSpeed()), step + 1);
    }

    void pointerStepsFollowTheProfile()
    {
        QTemporaryDir dir;
        ProfileStore store(dir.path());
        FakeSystemPointer system;
        PointerSettings pointer(store, system);
        // The cursor step is kept per profile. Profile 1 was never set and reads 0.
        pointer.setCursorSpeed(7);
        store.setCurrentProfile(1);
        QCOMPARE(pointer.getCursorSpeed(), 0u);
        store.setCurrentProfile(0);
        QCOMPARE(pointer.getCursorSpeed(), 7u);
    }

    void accelerationKeepsTheThresholds()
    {
        QTemporaryDir dir;
        ProfileStore store(dir.path());
        FakeSystemPointer system;
        PointerSettings pointer(store, system);
        pointer.setAcceleration(false);
        // Turning acceleration off keeps the first two values, 6 and 10, and zeroes only the
        // third.
        QCOMPARE(system.parameters, (SystemPointer::MouseParameters{6, 10, 0}));
        QVERIFY(!pointer.getAcceleration());

        DebugCapture capture;
        system.refuse = true;
        // When the read of the current parameters is refused, the setter stops after that read.
        // The getter then fails too and reports acceleration off.
        pointer.setAcceleration(true);
        QVERIFY(!pointer.getAcceleration());
        QCOMPARE(capture.lines(),
                 QStringList({QStringLiteral("setAcceleration Failed "), QStringLiteral("getAcceleration Failed ")}));
        QCOMPARE(system.calls.last(), QStringLiteral("get mouse"));  // no write after a failed read
    }
};

QTEST_GUILESS_MAIN(DeviceSettingsTest)
#include "tst_devicesettings.moc"
