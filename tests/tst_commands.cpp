// SPDX-License-Identifier: GPL-2.0-or-later
// Every command's bytes on the wire, read back from the virtual device's
// recordings: command report (descrambled), data reports with their padding
// and chunking, and the values a get hands back.
#include "DeviceFixture.h"

#include <functional>

namespace {

QByteArray pattern(int length, int start = 1)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((start + i) & 0xFF);
    return bytes;
}

uchar *bytes(QByteArray &array) { return reinterpret_cast<uchar *>(array.data()); }

struct SetRow {
    const char *name;
    std::function<void(Hid_Thread &)> send;
    QByteArray command;
    QByteArray block;  // what the data reports must carry, in order (empty: none)
};

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT

private:
    // Each model gets one fixture that all rows share, and the records are cleared before every
    // row, so each row's checks see only that row's traffic. A row passes when exactly one command
    // report matches and its data reports carry the block in order.
    void checkSets(VirtualDevice::Model model, const std::vector<SetRow> &rows)
    {
        DeviceFixture fx(model);
        const int length = fx.device.reportLength();
        for (const SetRow &row : rows) {
            fx.device.clearRecords();
            row.send(*fx.hid);
            // The send may finish after it returns, so the recordings are only read once the
            // fixture reports idle. The row name labels any failure.
            QVERIFY2(fx.waitIdle(), row.name);
            const QList<QByteArray> commands = fx.device.commandReports();
            QVERIFY2(commands.size() == 1, row.name);
            QVERIFY2(commands.first() == row.command, qPrintable(QStringLiteral("%1: sent %2").arg(
                                                          row.name, QString::fromLatin1(commands.first().toHex(' ')))));
            const QList<QByteArray> data = fx.device.dataReports();
            // The chunk is the block size capped at the report length. A block shorter than one
            // report travels in a single report, and an empty block means no data reports are
            // expected.
            const int chunk = row.block.isEmpty() ? 0 : std::min<int>(int(row.block.size()), length);
            // Integer division gives the expected report count. For example, a 512-byte block with
            // 64-byte reports gives 8.
            QVERIFY2(data.size() == (chunk ? row.block.size() / chunk : 0), row.name);
            for (int i = 0; i < data.size(); ++i) {
                // Each data report on the wire is a zero byte followed by its slice of the block.
                // The last slice is zero-padded up to the report length.
                const QByteArray expected = QByteArray(1, '\0') + row.block.mid(i * chunk, chunk).leftJustified(length, '\0');
                QVERIFY2(data.at(i) == expected, qPrintable(QStringLiteral("%1: data report %2").arg(row.name).arg(i)));
            }
            // Scrambling never touches data reports, and feature reports keep report id 0.
            QVERIFY2(fx.device.received().first().wire.at(0) == 0, row.name);
        }
    }

private slots:
    void mouseSets()
    {
        // The lambdas below capture these arrays by reference. They stay valid because checkSets
        // runs before this function returns.
        QByteArray colours = pattern(24), dpi = pattern(8, 0x40), matrix = pattern(64), macro = pattern(128, 7);
        checkSets(VirtualDevice::Model::Mouse,
                  {
                      {"01H rate", [](Hid_Thread &h) { h.hid_01H_SetReportRate(1); }, hex("0001010000000000fd"), {}},
                      {"03H function option", [](Hid_Thread &h) { h.hid_03H_SetFunctionOption(2, 4, 0x41, 7); },
                       hex("0003020441070000ae"), {}},
                      {"0BH stage", [](Hid_Thread &h) { h.hid_0BH_SetCurrentDPIStage(3); }, hex("000b030000000000f1"), {}},
                      {"0DH lighting off", [](Hid_Thread &h) { h.hid_0DH_SetRGBLedEffect(0, 0, 0); },
                       hex("000d000000000000f2"), {}},
                      {"10H indicator colours", [&](Hid_Thread &h) { h.hid_10H_SetLED8StageColor(1, bytes(colours)); },
                       hex("0010011800000000d6"), colours},
                      {"11H DPI table", [&](Hid_Thread &h) { h.hid_11H_SetDPISet(8, bytes(dpi)); },
                       hex("0011080800000000de"), dpi},
                      {"12H key matrix", [&](Hid_Thread &h) { h.hid_12H_SetKeyMatrix(bytes(matrix)); },
                       hex("0012014008000000a4"), matrix},
                      {"13H macro slot 12", [&](Hid_Thread &h) { h.hid_13H_SetMacroKey(12, bytes(macro)); },
                       hex("00130c800000000060"), macro},
                  });
    }

    void keyboardSets()
    {
        // These block sizes cover one report that needs padding (21 bytes) and ones split across
        // several reports (192 and 512 bytes). The start values make the blocks differ from each
        // other.
        QByteArray onOff = pattern(21), macro = pattern(192), picture = pattern(512, 3), matrix = pattern(512, 9);
        checkSets(VirtualDevice::Model::Keyboard,
                  {
                      {"01H rate", [](Hid_Thread &h) { h.hid_01H_SetReportRate(1); }, hex("0001010000000000fd"), {}},
                      {"02H profile", [](Hid_Thread &h) { h.hid_02H_SetCurrentProfile(4); }, hex("0002040000000000f9"), {}},
                      {"03H option", [](Hid_Thread &h) { h.hid_03H_SetKeyboardoption(1, 2, 3, 4); },
                       hex("0003010203040000f2"), {}},
                      {"04H sensitivity", [](Hid_Thread &h) { h.hid_04H_SetButtonSensitivity(1, 1, 1, 1); },
                       hex("0004010101010000f7"), {}},
                      {"07H indicator", [](Hid_Thread &h) { h.hid_07H_SetControlIndicatorLight(2, 3); },
                       hex("0007020300000000f3"), {}},
                      {"08H LED type", [](Hid_Thread &h) { h.hid_08H_SetLEDType(2, 5, 4, 3, 1, 0); },
                       hex("0008020504030100e8"), {}},
                      {"09H mode", [](Hid_Thread &h) { h.hid_09H_SetKeyboardMode(1); }, hex("0009010000000000f5"), {}},
                      {"0DH key matrix", [&](Hid_Thread &h) { h.hid_0DH_SetKeyMatrix(bytes(matrix)); },
                       hex("000d000008000000ea"), matrix},
                      {"0EH key on/off", [&](Hid_Thread &h) { h.hid_0EH_SetKeyOnOff(bytes(onOff)); },
                       hex("000e000015000000dc"), onOff},
                      {"11H macro", [&](Hid_Thread &h) { h.hid_11H_SetMacroKey(34, bytes(macro)); },
                       hex("0011002203000000c9"), macro},
                      {"12H user picture", [&](Hid_Thread &h) { h.hid_12H_SetUserPicture(2, 0, bytes(picture)); },
                       hex("0012000208000000e3"), picture},
                      {"13H recovery", [](Hid_Thread &h) { h.hid_13H_SetRecoveryData(); }, hex("0013ff0000000000ed"), {}},
                      {"14H colour", [](Hid_Thread &h) { h.hid_14H_SetColor(3, 255, 0, 16); }, hex("00140003ff001000d9"), {}},
                  });
    }

    void mouseGets()
    {
        DeviceFixture fx(VirtualDevice::Model::Mouse);
        // The get below returns bytes 0, 2 and 3 of these stored values (3, 0x41, 0x2a), so the
        // second byte never reaches the caller.
        fx.device.setValues(0x03, 0, hex("0308412a"));
        fx.device.setValues(0x01, 0, hex("08"));
        fx.device.setValues(0x0B, 0, hex("05"));
        fx.device.setValues(0x0D, 0, hex("03040500"));
        fx.device.setValues(0x11, 0, hex("0808"));
        fx.device.setBlock(0x11, 0, hex("0102030405060708"));
        fx.device.setBlock(0x10, 1, pattern(24, 0x30));
        fx.device.setBlock(0x12, 1, pattern(64, 0x50));
        fx.device.setBlock(0x13, 4, pattern(128, 0x11));
        Hid_Thread &h = *fx.hid;

        // The outputs start at 9 so that a getter which writes nothing is caught by the
        // comparisons.
        uchar type = 9, option1 = 9, option2 = 9, stage = 9, effect = 9, maxStage = 9, rate = 0;
        h.hid_83H_GetFunctionOption(type, option1, option2);
        QCOMPARE(QList<int>({type, option1, option2}), QList<int>({3, 0x41, 0x2a}));
        h.hid_81H_GetReportRate(rate);
        QCOMPARE(int(rate), 8);
        h.hid_8BH_GetCurrentDPIStage(stage);
        QCOMPARE(int(stage), 5);
        h.hid_8DH_GetRGBLedEffect(effect, option1, option2);
        QCOMPARE(QList<int>({effect, option1, option2}), QList<int>({3, 4, 5}));
        QByteArray dpi(8, '\0'), colours(24, '\0'), matrix(64, '\0'), macro(128, '\0');
        h.hid_91H_GetDPISet(maxStage, bytes(dpi));
        QCOMPARE(dpi, hex("0102030405060708"));
        h.hid_90H_GetLED8StageColor(1, bytes(colours));
        QCOMPARE(colours, pattern(24, 0x30));
        h.hid_92H_GetKeyMatrix(bytes(matrix));
        QCOMPARE(matrix, pattern(64, 0x50));
        h.hid_93H_GetMacroKey(4, bytes(macro));
        QCOMPARE(macro, pattern(128, 0x11));

        // Every get, whether it reads values or a block, sends exactly one command report, in call
        // order. The selector the get was given (1, 1 or 4) ends up in the third byte.
        QCOMPARE(fx.device.commandReports(),
                 QList<QByteArray>({hex("00830000000000007c"), hex("00810000000000007e"), hex("008b00000000000074"), hex("008d00000000000072"), hex("00910000000000006e"), hex("00900100000000006e"), hex("00920100000000006c"), hex("009304000000000068")}));
        // After all the gets have returned, none of them may still hold the device lock.
        QVERIFY(!h.deviceLockTaken());
    }

    void keyboardGets()
    {
        DeviceFixture fx(VirtualDevice::Model::Keyboard);
        fx.device.setValues(0x08, 0, hex("010203040506"));
        // Colour values are stored under index 2. The get at 161 asks for index 2 and receives the
        // last three bytes.
        fx.device.setValues(0x14, 2, hex("0002aabbcc"));
        fx.device.setBlock(0x12, 1, pattern(512, 0x21));
        fx.device.setBlock(0x11, 7, pattern(192, 0x44));
        Hid_Thread &h = *fx.hid;

        uchar effect = 0, speed = 0, light = 0, color = 0, direction = 0, r = 0, g = 0, b = 0;
        h.hid_88H_GetLEDType(effect, speed, light, color, direction);
        QCOMPARE(QList<int>({effect, speed, light, color, direction}), QList<int>({2, 3, 4, 5, 6}));
        h.hid_94H_GetColor(2, r, g, b);
        QCOMPARE(QList<int>({r, g, b}), QList<int>({0xaa, 0xbb, 0xcc}));
        QString version;
        // No value is set for 0x80 in this test, so the version text comes from the virtual device
        // as it is built.
        h.hid_80H_GetFWVersion(version);
        QCOMPARE(version, QStringLiteral("1.0A"));

        QByteArray picture(512, '\0'), macro(192, '\0');
        // Clearing the records here limits the command and input checks below to the two block
        // reads.
        fx.device.clearRecords();
        h.hid_92H_GetUserPicture(1, bytes(picture));
        QCOMPARE(picture, pattern(512, 0x21));
        h.hid_91H_GetMacroKey(7, bytes(macro));
        QCOMPARE(macro, pattern(192, 0x44));
        QCOMPARE(fx.device.commandReports(),
                 QList<QByteArray>({hex("00920001000000006c"), hex("009100070000000067")}));
        int inputs = 0;
        for (const VirtualDevice::Recorded &report : fx.device.received())
            if (report.kind == VirtualDevice::ReportKind::Input) {
                QCOMPARE(report.wire.size(), 64);
                ++inputs;
            }
        // The 512-byte picture arrives in 8 input reports and the 192-byte macro in 3. All 11
        // reports are 64 bytes on the wire.
        QCOMPARE(inputs, 8 + 3);
    }
};

QTEST_GUILESS_MAIN(CommandsTest)
#include "tst_commands.moc"
