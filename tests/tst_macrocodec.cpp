// SPDX-License-Identifier: GPL-2.0-or-later
// The macro byte encoding in both dialects, the key-name table, and the
// uploads of library macros into the virtual devices' macro slots.
#include "DeviceFixture.h"
#include "FakeDialogs.h"

#include "bridge/MacroBridge.h"
#include "storage/MacroCodec.h"
#include "storage/MacroLibrary.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

using namespace MacroCodec;

// Exact text the bridge passes to the warning dialog whenever an upload is longer than the
// device's macro block; the cut tests expect it once.
const QString cutWarning = QStringLiteral("MACRO|Out of memory,\nsome command line has been cut.");
// An id equal to neither keyboardDeviceId nor mouseDeviceId; reuploadTarget_data uses the same
// value 2 for its unknown device row.
constexpr uint otherDeviceId = 2;

// The helpers build lines in the form the codec parses: a key name or a number, followed by the
// command suffix.
QString down(const QString &key) { return key + downCommand; }
QString up(const QString &key) { return key + upCommand; }
QString pause(int ms) { return QString::number(ms) + delayCommand; }

// macroIncode returns a QList<uchar>; turning it into a QByteArray lets the test compare hex
// dumps.
QByteArray toBytes(const QList<uchar> &list)
{
    QByteArray bytes;
    for (uchar b : list)
        bytes.append(char(b));
    return bytes;
}

// A press and release of A, count times over.
QStringList taps(int count)
{
    // Each tap adds two lines, so taps(49) gives 98 lines and 98 two-byte records.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << down(QStringLiteral("A")) << up(QStringLiteral("A"));
    return lines;
}

// A library macro with the given lines and configuration [index, repeat] set for deviceId.
QString placedMacro(const QString &folder, const QStringList &lines, int index, int repeat, uint deviceId)
{
    // The macro has to be created before saveLines, because saving lines under a name with no file
    // fails (see saveReplacesAllLines); setConfig comes last so the device id stored is the one
    // passed in.
    MacroLibrary library(folder);
    const QString name = library.create();
    library.saveLines(name, lines);
    library.setConfig(name, index, repeat, deviceId);
    return name;
}

// The block of one bulk set as the device received it, data reports joined without their report ids.
QByteArray receivedBlock(const VirtualDevice &device)
{
    // Byte 0 of every data report is the report id, so it is dropped; the rest, joined in order,
    // is the whole uploaded block.
    QByteArray block;
    for (const QByteArray &report : device.dataReports())
        block += report.mid(1);
    return block;
}

} // namespace

class MacroCodecTest : public QObject {
    Q_OBJECT

private slots:
    // Each row feeds macroIncode one list of lines and one device id and gives the exact bytes it
    // must produce.
    void encoding_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<uint>("deviceId");
        QTest::addColumn<QByteArray>("expected");
        const QString a = QStringLiteral("A");

        // Even with no lines the output is four bytes, the same for both devices, so these bytes
        // come from the codec itself and not from any line.
        QTest::newRow("keyboard, no lines") << QStringList() << keyboardDeviceId << hex("00010000");
        QTest::newRow("mouse, no lines") << QStringList() << mouseDeviceId << hex("00010000");
        QTest::newRow("keyboard, press and release A")
            << QStringList{down(a), up(a)} << keyboardDeviceId << hex("0001010481040000");
        QTest::newRow("mouse, press and release A")
            << QStringList{down(a), up(a)} << mouseDeviceId << hex("0001010481040000");
        // Keyboard pauses are counted in tens of milliseconds and truncated: 65535 / 10 = 6553 =
        // 0x1999, and 5 / 10 = 0.
        QTest::newRow("keyboard, pause 50") << QStringList{pause(50)} << keyboardDeviceId << hex("00017f0000050000");
        QTest::newRow("keyboard, pause 65535")
            << QStringList{pause(65535)} << keyboardDeviceId << hex("00017f0019990000");
        QTest::newRow("keyboard, pause 5 truncates to zero units")
            << QStringList{pause(5)} << keyboardDeviceId << hex("00017f0000000000");
        // On the mouse, a pause after a key is merged into that key's record, where it replaces
        // the 01 byte (50 ms becomes 05), so no separate pause record is written.
        QTest::newRow("mouse, press A, pause 50, release A")
            << QStringList{down(a), pause(50), up(a)} << mouseDeviceId << hex("0001050481040000");
        // 14 ms becomes 1 and 15 ms becomes 2, so the merged value is rounded to the nearest ten
        // milliseconds; 1270 gives 127, the largest value that still merges.
        QTest::newRow("mouse, pause 14 merges as 1") << QStringList{down(a), pause(14)} << mouseDeviceId
                                                   << hex("000101040000");
        QTest::newRow("mouse, pause 15 merges as 2") << QStringList{down(a), pause(15)} << mouseDeviceId
                                                   << hex("000102040000");
        QTest::newRow("mouse, pause 1270 merges as 127") << QStringList{down(a), pause(1270)} << mouseDeviceId
                                                       << hex("00017f040000");
        // From 1271 up to 5100 the pause no longer merges and a short record follows the key; 5101
        // is the first value that needs the longer record.
        QTest::newRow("mouse, pause 1271 short record") << QStringList{down(a), pause(1271)} << mouseDeviceId
                                                      << hex("0001010440010000");
        QTest::newRow("mouse, pause 5100 short record") << QStringList{down(a), pause(5100)} << mouseDeviceId
                                                      << hex("00010104ff010000");
        QTest::newRow("mouse, pause 5101 long record") << QStringList{down(a), pause(5101)} << mouseDeviceId
                                                     << hex("00010104000100ff0000");
        // Only the first of two pauses in a row is merged into the key; the second gets a record
        // of its own.
        QTest::newRow("mouse, two pauses of 50 after a key")
            << QStringList{down(a), pause(50), pause(50)} << mouseDeviceId << hex("00010504000100030000");
        // With no key before it, the pause is written as a record of its own and is not merged
        // into the header.
        QTest::newRow("mouse, pause as first line") << QStringList{pause(10)} << mouseDeviceId
                                                  << hex("0001000100010000");
        // The name in the table has a trailing blank ("KP 7 "), so "KP 7" is an unknown key and
        // its line is dropped.
        QTest::newRow("release of KP 7 without its trailing blank")
            << QStringList{up(QStringLiteral("KP 7"))} << keyboardDeviceId << hex("00010000");
        QTest::newRow("release of \"KP 7 \"")
            << QStringList{up(QStringLiteral("KP 7 "))} << mouseDeviceId << hex("0001815f0000");

        // The merge rewrites whatever record came last, keeping its press/release bit.
        QTest::newRow("mouse, pause merges into a release")
            << QStringList{up(a), pause(30)} << mouseDeviceId << hex("000183040000");
        // Lowercase "a" is not in the key table, so no record is written for it, and the pause
        // merges into the press of A before it.
        QTest::newRow("mouse, pause after an unknown key merges into the record before")
            << QStringList{down(a), down(QStringLiteral("a")), pause(30)} << mouseDeviceId << hex("000103040000");
        // When no record exists, the merge writes into the header: its first byte changes from 00
        // to 03.
        QTest::newRow("mouse, pause after nothing rewrites the header")
            << QStringList{down(QStringLiteral("Nope")), pause(30)} << mouseDeviceId << hex("03010000");
        // A negative pause is never merged; it gets the same long record form as 5101.
        QTest::newRow("mouse, negative pause is a long record")
            << QStringList{down(a), pause(-40)} << mouseDeviceId << hex("00010104000100010000");
        // The largest int still encodes without overflow.
        QTest::newRow("mouse, largest pause does not overflow")
            << QStringList{down(a), pause(2147483647)} << mouseDeviceId << hex("00010104000166660000");
        // A pause of 0, or one whose number cannot be parsed, writes nothing; the key line after
        // it still encodes.
        QTest::newRow("zero and unparsable pauses drop out")
            << QStringList{pause(0), QStringLiteral("soon") + delayCommand, down(a)} << keyboardDeviceId
            << hex("000101040000");
        // Lines that are too short to hold a key and a command, and lines with an unknown command
        // suffix, produce no bytes.
        QTest::newRow("short lines and unknown commands are ignored")
            << QStringList{a, QStringLiteral("A   [Press]"), QString(downCommand), QStringLiteral("[Down]")}
            << keyboardDeviceId << hex("00010000");
        // For a device id that is neither keyboard nor mouse, keys still encode as on the keyboard
        // but pauses write nothing.
        QTest::newRow("other device, pauses give nothing")
            << QStringList{down(a), pause(50), up(a)} << otherDeviceId << hex("0001010481040000");
    }

    void encoding()
    {
        QFETCH(QStringList, lines);
        QFETCH(uint, deviceId);
        QFETCH(QByteArray, expected);
        // The hex dumps are separated by spaces so that a failure shows the bytes lined up.
        QCOMPARE(toBytes(macroIncode(lines, deviceId)).toHex(' '), expected.toHex(' '));
    }

    // Each row is checked in both directions: name to code through macroKeyCodes and code to name
    // through macroKeyName.
    void keyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("first letter") << QStringLiteral("A") << 0x04;
        QTest::newRow("zero after nine") << QStringLiteral("0") << 0x27;
        QTest::newRow("backslash") << QStringLiteral("\\ |") << 0x32;
        QTest::newRow("apostrophe") << QStringLiteral("' \"") << 0x34;
        QTest::newRow("right arrow") << QStringLiteral("\u25BA") << 0x4F;
        QTest::newRow("up arrow") << QStringLiteral("\u25B2") << 0x52;
        QTest::newRow("keypad 7") << QStringLiteral("KP 7 ") << 0x5F;
        QTest::newRow("F24") << QStringLiteral("F24") << 0x73;
        QTest::newRow("Intl'2") << QStringLiteral("Intl'2") << 0x88;
        QTest::newRow("Int'l 2") << QStringLiteral("Int'l 2") << 0x89;
        QTest::newRow("right GUI") << QStringLiteral("R GUI") << 0xE7;
        QTest::newRow("mouse button 5") << QStringLiteral("MS-B5") << 0xF4;
    }

    void keyNames()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        // QHash::value gives 0 for a missing name, and keyNameTableIsOneToOne shows that no real
        // entry uses 0, so 0 plainly means unknown.
        QCOMPARE(int(macroKeyCodes().value(name)), code);
        QCOMPARE(macroKeyName(uchar(code)), name);
    }

    // The table has 132 names, each code is used once and maps back to its own name, and codes
    // with no entry (such as 0x31 and 0) give an empty name.
    void keyNameTableIsOneToOne()
    {
        const QHash<QString, uchar> &codes = macroKeyCodes();
        QCOMPARE(codes.size(), 132);
        QSet<uchar> seen;
        for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
            QVERIFY2(it.value() != 0, qPrintable(it.key()));
            QVERIFY2(!seen.contains(it.value()), qPrintable(it.key()));
            seen.insert(it.value());
            QCOMPARE(macroKeyName(it.value()), it.key());
        }
        QVERIFY(macroKeyName(0x31).isEmpty());
        QVERIFY(macroKeyName(0x00).isEmpty());
        // Lookups match case and trailing blanks exactly, so near misses like these are not keys.
        QVERIFY(!codes.contains(QStringLiteral("a")));
        QVERIFY(!codes.contains(QStringLiteral("KP 7")));
    }

    // A macro placed by the mouse at index 3 with repeat 5 is sent to the device as soon as its
    // lines are saved.
    void mouseUploadOfLibraryMacro()
    {
        QTemporaryDir dir;
        DeviceFixture fx;
        FakeDialogs dialogs;
        // The bridge and placedMacro share dir.path() as the library folder, so the bridge sees
        // the macro that placedMacro writes.
        MacroBridge bridge(*fx.hid, dialogs, dir.path());
        const QString name = placedMacro(dir.path(), {}, 3, 5, Hid_Thread::mouseId);

        QVERIFY(bridge.saveMacroIni(name, {down(QStringLiteral("A")), pause(50), up(QStringLiteral("A"))}).toBool());
        QVERIFY(fx.waitIdle());

        QCOMPARE(fx.device.commandReports(), QList<QByteArray>{hex("001304800000000068")});
        const QList<QByteArray> data = fx.device.dataReports();
        // The mouse block is 128 bytes, sent as four data reports of 32 bytes, each after a report
        // id of 0.
        QCOMPARE(data.size(), 4);
        // The encoded macro begins 0005 here, where encoding() gives 0001, because the upload puts
        // the configured repeat of 5 in those bytes; the rest of the block is padded with zeros.
        QByteArray expected = hex("0005050481040000").leftJustified(128, '\0');
        for (int i = 0; i < data.size(); ++i)
            QCOMPARE(data.at(i).toHex(), (QByteArray(1, '\0') + expected.mid(i * 32, 32)).toHex());
        QVERIFY(dialogs.warnings.isEmpty());
    }

    // Each row gives a configuration the mouse cannot upload: index -1, a macro placed by the
    // keyboard, or index 12, which is past the mouse's indices 0 to 11.
    void saveWithoutUpload_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<uint>("storedDid");
        QTest::newRow("unplaced") << -1 << Hid_Thread::mouseId;
        QTest::newRow("placed by the keyboard") << 3 << Hid_Thread::keyboardId;
        QTest::newRow("beyond the mouse's slots") << 12 << Hid_Thread::mouseId;
    }

    void saveWithoutUpload()
    {
        QFETCH(int, index);
        QFETCH(uint, storedDid);
        QTemporaryDir dir;
        DeviceFixture fx;
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, dir.path());
        const QString name = placedMacro(dir.path(), {}, index, 5, storedDid);

        QVERIFY(bridge.saveMacroIni(name, taps(1)).toBool());
        QVERIFY(fx.waitIdle());
        // No report reaches the device, yet the lines are saved and read back unchanged.
        QVERIFY(fx.device.received().isEmpty());
        QCOMPARE(bridge.loadMacroIni(name), taps(1));
    }

    // Mouse index n goes to slot n + 1 for n from 0 to 11; keyboard index n goes to slot n for n
    // from 0 to 34; there is no target for an index out of range, a stored id that differs from
    // the current device, -1 or an unknown device.
    void reuploadTarget_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("storedDid");
        QTest::addColumn<uint>("currentId");
        QTest::addColumn<int>("command");  // 0: no upload
        QTest::addColumn<int>("slot");
        const int kb = int(Hid_Thread::keyboardId), ms = int(Hid_Thread::mouseId);
        QTest::newRow("mouse index 3 goes to slot 4") << 3 << ms << Hid_Thread::mouseId << 0x13 << 4;
        QTest::newRow("mouse index 0 goes to slot 1") << 0 << ms << Hid_Thread::mouseId << 0x13 << 1;
        QTest::newRow("mouse index 11 goes to slot 12") << 11 << ms << Hid_Thread::mouseId << 0x13 << 12;
        QTest::newRow("mouse index 12") << 12 << ms << Hid_Thread::mouseId << 0 << 0;
        QTest::newRow("mouse unplaced") << -1 << ms << Hid_Thread::mouseId << 0 << 0;
        QTest::newRow("keyboard slot 0") << 0 << kb << Hid_Thread::keyboardId << 0x11 << 0;
        QTest::newRow("keyboard slot 34") << 34 << kb << Hid_Thread::keyboardId << 0x11 << 34;
        QTest::newRow("keyboard slot 35") << 35 << kb << Hid_Thread::keyboardId << 0 << 0;
        QTest::newRow("placed by the keyboard, mouse current") << 3 << kb << Hid_Thread::mouseId << 0 << 0;
        QTest::newRow("placed by the mouse, keyboard current") << 3 << ms << Hid_Thread::keyboardId << 0 << 0;
        QTest::newRow("never placed") << 3 << -1 << Hid_Thread::mouseId << 0 << 0;
        QTest::newRow("unknown device") << 3 << 2 << 2u << 0 << 0;
    }

    void reuploadTarget()
    {
        QFETCH(int, index);
        QFETCH(int, storedDid);
        QFETCH(uint, currentId);
        QFETCH(int, command);
        QFETCH(int, slot);
        // reuploadTarget is static and needs no device; command 0x11 stands for the keyboard
        // result and 0x13 for the mouse.
        const std::optional<MacroBridge::Upload> target = MacroBridge::reuploadTarget(index, storedDid, currentId);
        QCOMPARE(target.has_value(), command != 0);
        if (target) {
            QCOMPARE(target->keyboard ? 0x11 : 0x13, command);
            QCOMPARE(target->slot, slot);
        }
    }

    // The keyboard block is 192 bytes, sent in three data reports: 2 + 47 × 4 + 2 = 192, so the
    // cut falls in the middle of the 48th tap.
    void keyboardUploadIsCutTo192Bytes()
    {
        QTemporaryDir dir;
        DeviceFixture fx(VirtualDevice::Model::Keyboard);
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, dir.path());
        // 2 + 98 × 2 + 2 = 200 bytes.
        const QString name = placedMacro(dir.path(), taps(49), -1, 1, Hid_Thread::keyboardId);

        // An explicit set uploads to the given slot even though the macro's stored index is -1; 34
        // is the keyboard's highest slot.
        bridge.ui_11H_SetMacroKey(34, name);
        QVERIFY(fx.waitIdle());

        QCOMPARE(dialogs.warnings, QStringList{cutWarning});
        QCOMPARE(fx.device.commandReports(), QList<QByteArray>{hex("0011002203000000c9")});
        // The 192 bytes of the keyboard block fill three reports of 64 bytes.
        QCOMPARE(fx.device.dataReports().size(), 3);
        QByteArray expected = hex("0001");
        for (int i = 0; i < 47; ++i)
            expected += hex("01048104");
        expected += hex("0104");  // the release of the last tap and the end marker are cut
        QCOMPARE(receivedBlock(fx.device).toHex(), expected.toHex());
    }

    // 2 + 31 × 4 + 2 = 128 bytes fit, so the mouse block keeps 31 whole taps and the press of the
    // 32nd.
    void mouseUploadIsCutTo128Bytes()
    {
        QTemporaryDir dir;
        DeviceFixture fx;
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, dir.path());
        // 2 + 66 × 2 + 2 = 136 bytes.
        const QString name = placedMacro(dir.path(), taps(33), -1, 3, Hid_Thread::mouseId);

        bridge.ui_13H_SetMacroKey(12, name);
        QVERIFY(fx.waitIdle());

        QCOMPARE(dialogs.warnings, QStringList{cutWarning});
        QCOMPARE(fx.device.commandReports(), QList<QByteArray>{hex("00130c800000000060")});
        // The header starts 0003, taking the macro's configured repeat of 3.
        QByteArray expected = hex("0003");
        for (int i = 0; i < 31; ++i)
            expected += hex("01048104");
        expected += hex("0104");
        QCOMPARE(receivedBlock(fx.device).toHex(), expected.toHex());
    }

    // A name with no file uploads the same four bytes as an empty macro, padded to 128, with no
    // warning.
    void missingMacroUploadsAnEmptyMacro()
    {
        QTemporaryDir dir;
        DeviceFixture fx;
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, dir.path());

        bridge.ui_13H_SetMacroKey(1, QStringLiteral("Macro. 404"));
        QVERIFY(fx.waitIdle());

        QVERIFY(dialogs.warnings.isEmpty());
        QCOMPARE(receivedBlock(fx.device).toHex(), hex("00010000").leftJustified(128, '\0').toHex());
    }
};

QTEST_MAIN(MacroCodecTest)
#include "tst_macrocodec.moc"
