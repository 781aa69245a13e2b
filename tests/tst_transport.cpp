// SPDX-License-Identifier: GPL-2.0-or-later
// The device lock, the handshake, and how exchanges end when the device fails.
#include "DeviceFixture.h"

#include "device/ProcessLock.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QFile>
#include <QTemporaryDir>

namespace {
// data() detaches the array, so writes through the pointer change only this array; the hid_ calls
// take raw byte buffers.
uchar *bytes(QByteArray &array) { return reinterpret_cast<uchar *>(array.data()); }
// The whole warning text the owner receives after a failed handshake.
const QString missingWarning = QStringLiteral("VELKA R24|Can not detect VELKA R24 !");
} // namespace

// Each test builds a DeviceFixture around a VirtualDevice and a Hid_Thread, drives the Hid_Thread
// and then checks what the device recorded, what the owner was told and what was logged.
class TransportTest : public QObject {
    Q_OBJECT

private slots:
    void handshakePassesWithTheRightCode()
    {
        DeviceFixture fx;
        fx.hid->chkDeviceIsEnCode();
        QVERIFY(fx.owner.warnings.isEmpty());
        QCOMPARE(fx.owner.closeRequests, 0);
        const QList<VirtualDevice::Recorded> records = fx.device.received();
        // The handshake is two reports: the second repeats bytes 2 to 5 of the first, and the
        // first has zeros in bytes 0 to 1 and 6 to 7.
        QCOMPARE(records.size(), 2);
        const QByteArray plain = records.at(0).plain;
        QCOMPARE(plain.left(2), hex("0000"));
        QCOMPARE(plain.mid(6, 2), hex("0000"));
        QVERIFY(records.at(0).wire != plain);  // went out scrambled
        QCOMPARE(records.at(1).plain.mid(2, 4), plain.mid(2, 4));
    }

    void handshakeFails_data()
    {
        QTest::addColumn<QByteArray>("deviceCode");
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<bool>("garbage");
        // A wrong code, an unplugged device and garbage answers must each end with one warning,
        // one close request and the device lock free.
        QTest::newRow("wrong device code") << QByteArray("111111") << true << false;
        QTest::newRow("no device") << QByteArray(VirtualDevice::defaultCode) << false << false;
        QTest::newRow("garbage answers") << QByteArray(VirtualDevice::defaultCode) << true << true;
    }

    void handshakeFails()
    {
        QFETCH(QByteArray, deviceCode);
        QFETCH(bool, plugged);
        QFETCH(bool, garbage);
        DeviceFixture fx;
        fx.device.setDeviceCode(deviceCode);
        fx.device.setPlugged(plugged);
        fx.device.setGarbageAnswers(garbage);
        fx.hid->chkDeviceIsEnCode();
        QCOMPARE(fx.owner.warnings, QStringList{missingWarning});
        QCOMPARE(fx.owner.closeRequests, 1);
        QVERIFY(!fx.hid->deviceLockTaken());
    }

    void handshakeKeepsPreviousCodeForMalformedText()
    {
        // The device keyed with zeros: a five-character code leaves K at zero.
        DeviceFixture fx(VirtualDevice::Model::Mouse, true);
        // A separate Hid_Thread with its own owner, so the fixture's owner and thread are not
        // touched; scrambling is turned on only after the device list is refreshed.
        Hid_Thread fresh(fx.device);
        FakeOwner owner;
        owner.code = QStringLiteral("12345");
        fresh.setOwner(&owner);
        fresh.refreshDeviceList(fx.catalogue);
        fresh.setScramblingEnabled(true);
        fx.device.setDeviceCode(QByteArray(6, '\0'));
        fresh.chkDeviceIsEnCode();
        // Neither a five- nor a seven-character code text raises a warning against the zero-keyed
        // device.
        QVERIFY(owner.warnings.isEmpty());
        owner.code = QStringLiteral("1234567");
        fresh.chkDeviceIsEnCode();
        QVERIFY(owner.warnings.isEmpty());
    }

    void scramblingOffSendsNothing()
    {
        // With scrambling off, switching devices runs no handshake, so an unplugged device raises
        // no warning.
        DeviceFixture fx(VirtualDevice::Model::Mouse, false);
        fx.device.setPlugged(false);
        fx.hid->swichCurDevice(Hid_Thread::servedId);
        QVERIFY(fx.owner.warnings.isEmpty());
        fx.device.setPlugged(true);
        fx.hid->refreshDeviceList(fx.catalogue);
        fx.hid->hid_0BH_SetCurrentDPIStage(3);
        // Sets finish asynchronously, so the records are read only once the thread is idle.
        QVERIFY(fx.waitIdle());
        const QList<VirtualDevice::Recorded> records = fx.device.received();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).wire, hex("000b030000000000f1"));  // plain on the wire
    }

    // The key matrix set holds the lock while its command report and two output reports go out;
    // the DPI set waits for it and is sent last.
    void setsQueueBehindTheLock()
    {
        DeviceFixture fx;
        QByteArray matrix(64, '\x07');
        fx.hid->hid_12H_SetKeyMatrix(bytes(matrix));
        fx.hid->hid_0BH_SetCurrentDPIStage(2);  // waits on the lock, processing events
        QVERIFY(fx.waitIdle());
        QList<VirtualDevice::ReportKind> kinds;
        for (const VirtualDevice::Recorded &r : fx.device.received())
            kinds << r.kind;
        using K = VirtualDevice::ReportKind;
        QCOMPARE(kinds, QList<K>({K::FeatureSent, K::Output, K::Output, K::FeatureSent}));
        // The last command report belongs to the DPI set that waited.
        QCOMPARE(fx.device.commandReports().last(), hex("000b020000000000f2"));
    }

    void exhaustedLockWaitLogsAndSendsNothing()
    {
        DeviceFixture fx;
        DebugCapture capture;
        // Each report takes 2.6 s, so the first set still holds the lock when the second gives up
        // waiting.
        fx.device.setReportDelay(2600);  // longer than the 255 looks of the lock wait
        fx.hid->hid_0DH_SetRGBLedEffect(1, 2, 3);
        fx.hid->hid_0BH_SetCurrentDPIStage(4);
        // The failed set logs its command code, and only the first set's command reaches the
        // device.
        QCOMPARE(capture.lines(), QStringList{QStringLiteral("cmd Failed 0B ")});
        QCOMPARE(fx.hid->outcome().failure, Hid_Thread::Failure::Busy);
        QCOMPARE(fx.hid->outcome().code, 0x0B);
        QVERIFY(fx.waitIdle());
        QCOMPARE(fx.device.commandReports(), QList<QByteArray>{hex("000d010203000000ec")});
    }

    void getWithoutTheLockKeepsItsValues()
    {
        DeviceFixture fx;
        DebugCapture capture;
        // The test holds the lock itself, so the get below cannot take it.
        QVERIFY(fx.hid->acquireDeviceLock());
        uchar stage = 7;
        fx.hid->hid_8BH_GetCurrentDPIStage(stage);
        fx.hid->releaseDeviceLock();
        QCOMPARE(int(stage), 7);
        // A failed get logs no command code, unlike a failed set, sends nothing and leaves its
        // output at 7.
        QCOMPARE(capture.lines(), QStringList{QStringLiteral("cmd Failed ")});
        QVERIFY(fx.device.received().isEmpty());
    }

    void unpluggedBeforeTheExchange()
    {
        DeviceFixture fx;
        fx.device.setPlugged(false);
        uchar stage = 9;
        QVERIFY(!fx.hid->hid_8BH_GetCurrentDPIStage(stage));
        // A get that cannot open the device returns false at once.
        QCOMPARE(int(stage), 9);  // a failed get leaves its output alone
        QByteArray colours(24, '\x33');
        // The 24-byte colour buffer is left alone as well.
        fx.hid->hid_90H_GetLED8StageColor(1, bytes(colours));
        QCOMPARE(colours, QByteArray(24, '\x33'));
        QVERIFY(!fx.hid->deviceLockTaken());
        // Entry 1 is the attached device, and its data path is cleared by the failed open.
        QVERIFY(fx.hid->deviceList().at(1).dataPath.isEmpty());  // a failed open forgets the path
    }

    // On the keyboard model, a failed get keeps the report rate and the four code bytes, but the
    // firmware version is set to "unknown".
    void keyboardGetsAfterFailureKeepPresets()
    {
        DeviceFixture fx(VirtualDevice::Model::Keyboard);
        fx.device.setPlugged(false);
        uchar rate = 0x42, b1 = 1, b2 = 2, b3 = 3, b4 = 4;
        fx.hid->hid_81H_GetReportRate(rate);
        QCOMPARE(int(rate), 0x42);
        fx.hid->hid_00H_GetSecrecyCode(b1, b2, b3, b4);
        QCOMPARE(QList<int>({b1, b2, b3, b4}), QList<int>({1, 2, 3, 4}));
        QString version = QStringLiteral("x");
        fx.hid->hid_80H_GetFWVersion(version);
        QCOMPARE(version, QStringLiteral("unknown"));
    }

    void unpluggedInTheMiddle()
    {
        DeviceFixture fx;
        QByteArray macro(128, '\x05');
        // The device unplugs after two reports, so only one data report of the macro block arrives
        // and the incomplete block 3 is not stored.
        fx.device.unplugAfterReports(2);  // the command report and one data report
        fx.hid->hid_13H_SetMacroKey(3, bytes(macro));
        QVERIFY(fx.waitIdle());
        QCOMPARE(fx.device.dataReports().size(), 1);
        QVERIFY(fx.device.block(0x13, 3).isEmpty());

        // The outcome names a device failure and the set's command code.
        QCOMPARE(fx.hid->outcome().failure, Hid_Thread::Failure::Device);
        QCOMPARE(fx.hid->outcome().code, 0x13);

        // The next command takes the lock and fails quickly, and says so;
        // after the next device check the device works again.
        DebugCapture capture;
        // Plugging in again is not enough: the next set fails at once and logs it, and the command
        // count stays at one until the device list is refreshed.
        fx.device.setPlugged(true);
        fx.hid->hid_0BH_SetCurrentDPIStage(1);
        QVERIFY(fx.waitIdle());
        QCOMPARE(capture.lines(), QStringList{QStringLiteral("cmd Failed 0B ")});
        QCOMPARE(fx.device.commandReports().size(), 1);
        fx.hid->refreshDeviceList(fx.catalogue);
        fx.hid->hid_0BH_SetCurrentDPIStage(1);
        QVERIFY(fx.waitIdle());
        QCOMPARE(fx.device.commandReports().size(), 2);
    }

    // Each row rejects one kind of report once; the first get fails, leaving its buffer and the
    // lock free, and the second succeeds because only the next report is rejected.
    void rejectedReportsEndTheExchange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("feature out") << int(VirtualDevice::ReportKind::FeatureSent);
        QTest::newRow("feature in") << int(VirtualDevice::ReportKind::FeatureRead);
        QTest::newRow("input") << int(VirtualDevice::ReportKind::Input);
    }

    void rejectedReportsEndTheExchange()
    {
        QFETCH(int, kind);
        DeviceFixture fx;
        fx.device.rejectNext(VirtualDevice::ReportKind(kind));
        QByteArray dpi(8, '\x11');
        uchar maxStage = 5;
        fx.hid->hid_91H_GetDPISet(maxStage, bytes(dpi));
        QCOMPARE(dpi, QByteArray(8, '\x11'));
        QVERIFY(!fx.hid->deviceLockTaken());
        fx.hid->hid_91H_GetDPISet(maxStage, bytes(dpi));
        // The buffer now holds the virtual device's stored DPI set.
        QCOMPARE(dpi, hex("0204060880808080"));
    }

    void spoiledAnswersAreNotTaken_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("wrong command") << int(VirtualDevice::AnswerFault::WrongCommand);
        QTest::newRow("bad checksum") << int(VirtualDevice::AnswerFault::BadChecksum);
        QTest::newRow("short feature report") << int(VirtualDevice::AnswerFault::ShortReport);
        QTest::newRow("short input report") << int(VirtualDevice::AnswerFault::ShortInput);
    }

    // Each spoiled answer makes the get return false, leave both outputs, log a failure and record
    // an Answer outcome with code 0x91.
    void spoiledAnswersAreNotTaken()
    {
        QFETCH(int, fault);
        DeviceFixture fx;
        DebugCapture capture;
        fx.device.setAnswerFault(VirtualDevice::AnswerFault(fault));
        QByteArray dpi(8, '\x11');
        uchar maxStage = 5;
        QVERIFY(!fx.hid->hid_91H_GetDPISet(maxStage, bytes(dpi)));
        QCOMPARE(dpi, QByteArray(8, '\x11'));
        QCOMPARE(int(maxStage), 5);
        // ShortInput is treated as spoiling block reads only, so the 83H get is checked just for
        // the other faults.
        const bool blockOnly = VirtualDevice::AnswerFault(fault) == VirtualDevice::AnswerFault::ShortInput;
        QCOMPARE(fx.hid->outcome().failure, Hid_Thread::Failure::Answer);
        QCOMPARE(fx.hid->outcome().code, 0x91);
        QCOMPARE(capture.lines(), QStringList{QStringLiteral("cmd Failed ")});
        if (!blockOnly) {
            uchar type = 7, option1 = 7, option2 = 7;
            QVERIFY(!fx.hid->hid_83H_GetFunctionOption(type, option1, option2));
            QCOMPARE(QList<int>({type, option1, option2}), QList<int>({7, 7, 7}));
        }

        // The outcome stays until clearOutcome, after which a clean get records None.
        fx.device.setAnswerFault(VirtualDevice::AnswerFault::None);
        fx.hid->clearOutcome();
        QVERIFY(fx.hid->hid_91H_GetDPISet(maxStage, bytes(dpi)));
        QCOMPARE(dpi, hex("0204060880808080"));
        QCOMPARE(fx.hid->outcome().failure, Hid_Thread::Failure::None);
    }

    void handshakeNamesADeniedInterface()
    {
        DeviceFixture fx;
        DebugCapture capture;
        fx.device.setPermissionDenied(true);
        fx.hid->chkDeviceIsEnCode();
        // The warning box keeps its text, and the informative text names the denied path.
        QCOMPARE(fx.owner.warnings, QStringList{missingWarning});  // the box keeps its title and text
        const QString note = QStringLiteral("permission denied on virtual/data: install the udev rule, see README");
        QCOMPARE(fx.owner.informative, QStringList{note});
        // Every captured debug line in these tests ends with a trailing space.
        QVERIFY(capture.lines().contains(note + QLatin1Char(' ')));
        QCOMPARE(fx.hid->outcome().failure, Hid_Thread::Failure::Permission);
        QCOMPARE(fx.hid->outcome().path, QStringLiteral("virtual/data"));

        // A device that merely went away is not a permission problem.
        DeviceFixture gone;
        gone.device.setPlugged(false);
        gone.hid->chkDeviceIsEnCode();
        // An unplugged device gives an empty informative text rather than none.
        QCOMPARE(gone.owner.informative, QStringList{QString()});
    }

    void anotherProcessHoldingTheDeviceFailsTheCommand()
    {
        QTemporaryDir runtime;
        // Set before the fixture is built, so that the Hid_Thread and the ProcessLock below both
        // use this temporary directory.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        DeviceFixture fx;
        DebugCapture capture;
        // Another process's lock: a separate open file description, as
        // flock() sees it.
        ProcessLock other;
        QVERIFY(other.tryAcquire(QStringLiteral("virtual/data")));
        QVERIFY(other.held());
        // The set fails at once with OtherProcess, leaves the thread's own lock free and sends
        // nothing.
        QVERIFY(!fx.hid->hid_0BH_SetCurrentDPIStage(3));
        QCOMPARE(capture.lines(), QStringList{QStringLiteral("cmd Failed 0B ")});
        QCOMPARE(fx.hid->outcome().failure, Hid_Thread::Failure::OtherProcess);
        QVERIFY(!fx.hid->deviceLockTaken());
        QVERIFY(fx.device.received().isEmpty());

        // Once the other lock is released, the same set goes through.
        other.release();
        fx.hid->clearOutcome();
        QVERIFY(fx.hid->hid_0BH_SetCurrentDPIStage(3));
        QVERIFY(fx.waitIdle());
        QCOMPARE(fx.device.commandReports(), QList<QByteArray>{hex("000b030000000000f1")});
        QCOMPARE(fx.hid->outcome().failure, Hid_Thread::Failure::None);
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void rejectedOutputReportStopsTheBlock()
    {
        DeviceFixture fx;
        fx.device.rejectNext(VirtualDevice::ReportKind::Output);
        QByteArray matrix(64, '\x01');
        // The set returns true because it is only handed over, and its failure appears in the
        // outcome after waitForSets.
        QVERIFY(fx.hid->hid_12H_SetKeyMatrix(bytes(matrix)));  // handed over; the result comes later
        QVERIFY(fx.waitIdle());
        QCOMPARE(fx.device.dataReports().size(), 0);
        fx.hid->waitForSets();
        QCOMPARE(fx.hid->outcome().failure, Hid_Thread::Failure::Device);
    }

    void stallMidBlockIsBounded()
    {
        DeviceFixture fx(VirtualDevice::Model::Keyboard);
        // The keyboard answers a 512-byte block for 0x0D but stops after three input reports.
        fx.device.setBlock(0x0D, 0, QByteArray(512, '\x66'));
        fx.device.stallAfterInputReports(3);
        QByteArray matrix(512, '\x01');
        QElapsedTimer clock;
        clock.start();
        fx.hid->hid_8DH_GetKeyMatrix(bytes(matrix));
        // The wait is bounded by the input report timeout, so the whole get takes less than ten of
        // them.
        QVERIFY(clock.elapsed() < 10 * Hid_Thread::inputReportTimeoutMs);
        QCOMPARE(matrix, QByteArray(512, '\x01'));  // half a block is no answer: the caller's values stay
        QVERIFY(!fx.hid->deviceLockTaken());
    }

    void listenerReportsRemovalOnce()
    {
        DeviceFixture fx;
        DebugCapture capture;
        // The keyboard is not attached, so the handshake fails and gives the one warning.
        fx.hid->swichCurDevice(Hid_Thread::keyboardId);  // not attached: the handshake fails
        QCOMPARE(fx.owner.warnings, QStringList{missingWarning});
        fx.hid->swichCurDevice(Hid_Thread::mouseId);
        // Switching to the attached mouse starts the listener without a further warning.
        QVERIFY(fx.hid->isListening());
        QCOMPARE(fx.owner.warnings.size(), 1);
        fx.device.setPlugged(false);
        QTRY_VERIFY_WITH_TIMEOUT(!fx.hid->isListening(), 3000);
        // Removal is logged exactly once, and the notification path of entry 1 is forgotten.
        QCOMPARE(capture.lines().count(QStringLiteral("Device removed ")), 1);
        QVERIFY(fx.hid->deviceList().at(1).notifyPath.isEmpty());
    }

    // On a one-core machine the shared pool has one thread, and the
    // listener keeps it for as long as the mouse is attached.
    void setsRunWhateverTheSharedPoolIsDoing()
    {
        QThreadPool &shared = *QThreadPool::globalInstance();
        const int threads = shared.maxThreadCount();
        // One thread, held below by a task blocked on the semaphore, so a set that needed the
        // shared pool could not run.
        shared.setMaxThreadCount(1);
        QSemaphore release;
        QFuture<void> occupant = QtConcurrent::run([&release] { release.acquire(); });
        {
            DeviceFixture fx;
            fx.hid->swichCurDevice(Hid_Thread::keyboardId);
            fx.hid->swichCurDevice(Hid_Thread::mouseId);
            QVERIFY(fx.hid->isListening());
            fx.device.clearRecords();
            QVERIFY(fx.hid->hid_0BH_SetCurrentDPIStage(2));
            // The set must still finish within 3 s with the pool busy.
            QVERIFY(fx.waitIdle(3000));
            QCOMPARE(fx.device.commandReports(), QList<QByteArray>{hex("000b020000000000f2")});
        }
        // The occupant is released only after the fixture is destroyed, and the pool size is
        // restored after the occupant has finished.
        release.release();
        occupant.waitForFinished();
        shared.setMaxThreadCount(threads);
    }

    void destructionWaitsForARunningSet()
    {
        // The device outlives the Hid_Thread in the inner block, so it can be checked after the
        // Hid_Thread is destroyed.
        VirtualDevice device;
        device.setScrambling(false);
        {
            Hid_Thread hid(device);
            hid.refreshDeviceList({catalogueEntry(VirtualDevice::Model::Keyboard),
                                   catalogueEntry(VirtualDevice::Model::Mouse)});
            QByteArray macro(128, '\x09');
            hid.hid_13H_SetMacroKey(1, bytes(macro));
        }
        // The full block is stored although the Hid_Thread was destroyed right after the set was
        // handed over, so its destructor waits for the running set.
        QCOMPARE(device.block(0x13, 1), QByteArray(128, '\x09'));
    }

    void deviceListMatchesItsInterfaces()
    {
        DeviceFixture fx;
        const QList<DeviceRecord> list = fx.hid->deviceList();
        QCOMPARE(list.size(), 2);
        QVERIFY(!list.at(0).attached());
        QVERIFY(list.at(1).attached());
        // Entry 0, the keyboard, is not attached; entry 1, the mouse, is attached with 32-byte
        // reports.
        QCOMPARE(list.at(1).reportLength, 32u);

        DeviceCatalogue onlyData = fx.catalogue;
        // With no notification interface matching, the entry counts as not attached and no data
        // handle is opened for it.
        onlyData[1].usagePage2 = 0x1234;  // no notification interface matches
        fx.hid->refreshDeviceList(onlyData);
        QVERIFY(!fx.hid->deviceList().at(1).attached());
        QVERIFY(fx.hid->openDataHandle(1) == nullptr);
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TransportTest)
#include "tst_transport.moc"
