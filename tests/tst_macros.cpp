// SPDX-License-Identifier: GPL-2.0-or-later
// The macro library on disk: naming, lines, slot configuration per device,
// import and export, and files and names that come from outside the program.
#include "DeviceFixture.h"
#include "FakeDialogs.h"

#include "bridge/MacroBridge.h"
#include "storage/MacroLibrary.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Sample lines in the stored text form; the tests only compare them as strings.
const QString lineA = QStringLiteral("A    [Down]");
const QString lineB = QStringLiteral("A      [Up]");
const QString lineC = QStringLiteral("50   [Delay]");

// The library keeps each macro as "<name>.bin" directly inside its folder.
QString binPath(const QString &folder, const QString &name) { return folder + '/' + name + ".bin"; }

// Returns an empty array for a path that cannot be opened, so a missing or unreadable file
// compares equal to an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return only from this helper on failure; the failure is still recorded
// against the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A macro file as another program (or another user) might hand it to us.
QByteArray macroFile(int index, int total, int repeat, int did, const QStringList &lines)
{
    QByteArray text = QStringLiteral("[config]\nindex=%1\ntotal=%2\nrepeat=%3\ndid=%4\n\n[macro]\n")
                          .arg(index).arg(total).arg(repeat).arg(did).toUtf8();
    for (int i = 0; i < lines.size(); ++i)
        text += QStringLiteral("%1=\"%2\"\n").arg(i).arg(lines.at(i)).toUtf8();
    return text;
}

// Both file dialogs are expected to open in the user's writable desktop folder.
QString desktop() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

} // namespace

class MacrosTest : public QObject {
    Q_OBJECT

private slots:
    // create() takes the lowest free number, padded to three digits; after 999 it goes on to 1000
    // with no padding.
    void createFillsTheFirstGap()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/modules/macro";
        MacroLibrary library(folder);
        QVERIFY(library.names().isEmpty());  // the folder does not exist yet

        QCOMPARE(library.create(), QStringLiteral("Macro. 001"));
        QCOMPARE(library.create(), QStringLiteral("Macro. 002"));
        QCOMPARE(library.create(), QStringLiteral("Macro. 003"));
        QVERIFY(library.remove(QStringLiteral("Macro. 002")));
        // Removing a name a second time returns false, because its file is already gone.
        QVERIFY(!library.remove(QStringLiteral("Macro. 002")));
        QCOMPARE(library.create(), QStringLiteral("Macro. 002"));

        // A new macro holds exactly four config keys (index -1, total 0, repeat 1, did -1) and no
        // lines.
        const QSettings created(binPath(folder, QStringLiteral("Macro. 002")), QSettings::IniFormat);
        QCOMPARE(created.allKeys().size(), 4);
        QCOMPARE(created.value("config/index").toInt(), -1);
        QCOMPARE(created.value("config/total").toInt(), 0);
        QCOMPARE(created.value("config/repeat").toInt(), 1);
        QCOMPARE(created.value("config/did").toInt(), -1);

        writeFile(folder + "/b.bin", {});
        writeFile(folder + "/notes.txt", {});
        QVERIFY(QDir(folder).mkdir("A folder.bin"));
        // names() lists every entry ending in .bin, folders and unnumbered names too, sorted
        // without regard to case, so "b.bin" comes before "Macro. 001.bin"; notes.txt is left out.
        QCOMPARE(library.names(), (QStringList{"A folder.bin", "b.bin", "Macro. 001.bin", "Macro. 002.bin",
                                               "Macro. 003.bin"}));

        // Only the name of a file counts as taken: empty files for 004 to 999 are enough to push
        // create() on to 1000.
        for (int n = 4; n <= 999; ++n)
            writeFile(binPath(folder, QStringLiteral("Macro. %1").arg(n, 3, 10, QLatin1Char('0'))), {});
        QCOMPARE(library.create(), QStringLiteral("Macro. 1000"));
    }

    void saveReplacesAllLines()
    {
        QTemporaryDir dir;
        MacroLibrary library(dir.path());
        const QString name = library.create();
        QVERIFY(library.setConfig(name, 3, 5, Hid_Thread::mouseId));

        // The second save replaces all the lines instead of adding to them: one key remains, total
        // becomes 1, and the index and repeat set earlier are kept.
        QVERIFY(library.saveLines(name, {lineA, lineB}));
        QVERIFY(library.saveLines(name, {lineC}));
        QCOMPARE(library.loadLines(name), QStringList{lineC});

        QSettings stored(binPath(dir.path(), name), QSettings::IniFormat);
        stored.beginGroup("macro");
        QCOMPARE(stored.childKeys(), QStringList{"0"});
        stored.endGroup();
        QCOMPARE(stored.value("config/total").toInt(), 1);
        QCOMPARE(library.loadConfig(name, Hid_Thread::mouseId), (QList<int>{3, 5}));

        // Saving lines under a name with no file fails and creates nothing.
        QVERIFY(!library.saveLines(QStringLiteral("Macro. 404"), {lineA}));
        QVERIFY(!QFile::exists(binPath(dir.path(), QStringLiteral("Macro. 404"))));
    }

    void loadPadsAndBoundsLines_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("missing lines read as 0") << 3 << QStringList{lineA, "0", "0"};
        QTest::newRow("total 0") << 0 << QStringList();
        QTest::newRow("negative total") << -7 << QStringList();
    }

    void loadPadsAndBoundsLines()
    {
        QFETCH(int, total);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        writeFile(binPath(dir.path(), "m"), macroFile(-1, total, 1, -1, {lineA}));
        QCOMPARE(MacroLibrary(dir.path()).loadLines("m"), expected);
    }

    // The fixture's current device is the mouse, so the bridge reads and writes configuration for
    // the mouse.
    void configIsPerDevice()
    {
        QTemporaryDir dir;
        DeviceFixture fx;
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, dir.path());
        MacroLibrary library(dir.path());
        const QString name = bridge.createMacroIni().toString();
        // The bridge returns [index, repeat]; a new macro shows -1 and 1.
        QCOMPARE(bridge.loadMacroIniConfig(name), (QVariantList{-1, 1}));

        bridge.setMacroIniConfig(name, {3, 5});
        QCOMPARE(bridge.loadMacroIniConfig(name), (QVariantList{3, 5}));
        QCOMPARE(library.config(name)->did, int(Hid_Thread::mouseId));
        // The stored did is the mouse, so the keyboard sees index -1 but keeps the repeat of 5.
        QCOMPARE(library.loadConfig(name, Hid_Thread::keyboardId), (QList<int>{-1, 5}));

        // Placed while the keyboard was current: unplaced for the mouse, its second value kept.
        QVERIFY(library.setConfig(name, 7, 2, Hid_Thread::keyboardId));
        QCOMPARE(bridge.loadMacroIniConfig(name), (QVariantList{-1, 2}));
        QCOMPARE(library.loadConfig(name, Hid_Thread::keyboardId), (QList<int>{7, 2}));

        // A list with fewer than two values changes nothing.
        bridge.setMacroIniConfig(name, {9});  // too short: ignored
        QCOMPARE(library.loadConfig(name, Hid_Thread::keyboardId), (QList<int>{7, 2}));

        // Setting the configuration of a missing macro creates no file, and reading it gives an
        // empty list.
        bridge.setMacroIniConfig("Macro. 404", {3, 5});
        QVERIFY(!QFile::exists(binPath(dir.path(), "Macro. 404")));
        QVERIFY(bridge.loadMacroIniConfig("Macro. 404").isEmpty());
    }

    // An import copies the chosen file byte for byte over the macro, so lines and configuration
    // both come from the source.
    void importReplacesLinesAndConfig()
    {
        QTemporaryDir dir;
        DeviceFixture fx;
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, dir.path());
        const QString name = bridge.createMacroIni().toString();
        bridge.saveMacroIni(name, {lineA});
        const QString source = dir.path() + "/shared.mc";
        writeFile(source, macroFile(4, 2, 9, int(Hid_Thread::mouseId), {lineB, lineC}));

        dialogs.openAnswer = source;
        bridge.loadMacroIniFromFile(name);
        QCOMPARE(dialogs.asked, QStringList{"open|Open File|" + desktop() + "|Macro(*.mc)"});
        QCOMPARE(contents(binPath(dir.path(), name)), contents(source));
        QCOMPARE(bridge.loadMacroIni(name), (QStringList{lineB, lineC}));
        QCOMPARE(bridge.loadMacroIniConfig(name), (QVariantList{4, 9}));
        // The .mc source is not listed: only .bin entries count as macros.
        QCOMPARE(bridge.getMacroIniNames(), QStringList{name + ".bin"});

        // Into a missing macro nothing is created.
        bridge.loadMacroIniFromFile("Macro. 404");
        QVERIFY(!QFile::exists(binPath(dir.path(), "Macro. 404")));
    }

    // Each row is an import that cannot be read: a cancelled dialog (empty answer), a path that
    // does not exist, or a folder.
    void failedImportKeepsTheMacro_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("cancelled") << QString();
        QTest::newRow("file gone") << QStringLiteral("/gone.mc");
        QTest::newRow("a folder") << QStringLiteral("/folder.mc");
    }

    void failedImportKeepsTheMacro()
    {
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.mc"));
        DeviceFixture fx;
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, dir.path());
        const QString name = bridge.createMacroIni().toString();
        bridge.saveMacroIni(name, {lineA});
        const QByteArray before = contents(binPath(dir.path(), name));

        dialogs.openAnswer = chosen.isEmpty() ? QString() : dir.path() + chosen;
        bridge.loadMacroIniFromFile(name);
        QCOMPARE(contents(binPath(dir.path(), name)), before);
        QCOMPARE(bridge.loadMacroIni(name), QStringList{lineA});
    }

    // An export copies the macro's file byte for byte; a second export to the same path replaces
    // it and adds no other .mc file.
    void exportCopiesAndReplaces()
    {
        QTemporaryDir dir;
        DeviceFixture fx;
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, dir.path());
        const QString name = bridge.createMacroIni().toString();
        bridge.saveMacroIni(name, {lineA, lineB});
        const QString target = dir.path() + "/out.mc";

        dialogs.saveAnswer = target;
        bridge.saveMacroIniToFile(name);
        QCOMPARE(dialogs.asked, QStringList{"save|Save File|" + desktop() + "|Macro(*.mc)"});
        QCOMPARE(contents(target), contents(binPath(dir.path(), name)));

        bridge.saveMacroIni(name, {lineC});
        bridge.saveMacroIniToFile(name);
        QCOMPARE(contents(target), contents(binPath(dir.path(), name)));
        QCOMPARE(QDir(dir.path()).entryList({"*.mc"}, QDir::Files), QStringList{"out.mc"});

        // A macro whose file cannot be read leaves the earlier export as it was.
        QVERIFY(QDir(dir.path()).mkdir("Broken.bin"));
        const QByteArray before = contents(target);
        bridge.saveMacroIniToFile("Broken");
        QCOMPARE(contents(target), before);

        // For a missing macro the save dialog is never shown.
        dialogs.asked.clear();
        bridge.saveMacroIniToFile("Macro. 404");
        QVERIFY(dialogs.asked.isEmpty());
    }

    // A file claiming two billion lines is turned away on import with a warning, but when placed
    // in the folder by hand it is read only up to MacroLibrary::maxLines.
    void hugeTotalIsBounded()
    {
        QTemporaryDir dir;
        DeviceFixture fx;
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, dir.path());
        const QString name = bridge.createMacroIni().toString();
        const QString source = dir.path() + "/hostile.mc";
        writeFile(source, macroFile(0, 2000000000, 1, int(Hid_Thread::mouseId), {lineA, lineB}));
        // An import refuses it; a file put into the library by hand still reads bounded.
        dialogs.openAnswer = source;
        QVERIFY(!bridge.loadMacroIniFromFile(name));
        QVERIFY(dialogs.warnings.last().contains("more than 10000 actions"));
        QVERIFY(QFile::remove(dir.path() + "/" + name + ".bin"));
        QVERIFY(QFile::copy(source, dir.path() + "/" + name + ".bin"));
        dialogs.warnings.clear();

        const QStringList lines = bridge.loadMacroIni(name);
        QCOMPARE(lines.size(), MacroLibrary::maxLines);
        // Lines past the two real ones read as "0", which the codec drops, so the upload holds
        // only the tap.
        QCOMPARE(lines.mid(0, 3), (QStringList{lineA, lineB, "0"}));

        // Saving uploads it into mouse slot 1; the filler lines encode to nothing.
        QVERIFY(bridge.saveMacroIni(name, lines).toBool());
        QVERIFY(fx.waitIdle());
        // Index 0 with the mouse's did sends the macro to mouse slot 1.
        QCOMPARE(fx.device.dataReports().value(0).mid(1, 8), hex("0001010481040000"));
        QVERIFY(dialogs.warnings.isEmpty());
    }

    // Each name would point outside the folder or into a subfolder; every bridge call has to treat
    // it as missing.
    void namesLeavingTheFolderAreMissing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../outside");
        QTest::newRow("subfolder") << QStringLiteral("inner/deep");
        QTest::newRow("backslash") << QStringLiteral("inner\\deep");
        QTest::newRow("dots alone") << QStringLiteral("..");
    }

    void namesLeavingTheFolderAreMissing()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/macro";
        QVERIFY(QDir(folder).mkpath("inner"));
        const QByteArray planted = macroFile(3, 1, 5, int(Hid_Thread::mouseId), {lineA});
        // ".." would map to folder + "/...bin", so that file is planted as well.
        const QStringList reachable{dir.path() + "/outside.bin", folder + "/inner/deep.bin", folder + "/inner\\deep.bin",
                                    folder + "/...bin"};
        for (const QString &path : reachable)
            writeFile(path, planted);

        DeviceFixture fx;
        FakeDialogs dialogs;
        MacroBridge bridge(*fx.hid, dialogs, folder);
        QVERIFY(bridge.loadMacroIni(name).isEmpty());
        QVERIFY(bridge.loadMacroIniConfig(name).isEmpty());
        QVERIFY(!bridge.saveMacroIni(name, {lineB}).toBool());
        bridge.setMacroIniConfig(name, {1, 1});
        QVERIFY(!bridge.deleteMacroIni(name).toBool());
        dialogs.openAnswer = dialogs.saveAnswer = dir.path() + "/any.mc";
        // The same path is given to both dialogs, so the check below also shows that the export
        // wrote nothing there.
        writeFile(dialogs.openAnswer, macroFile(0, 0, 1, 0, {}));
        bridge.loadMacroIniFromFile(name);
        bridge.saveMacroIniToFile(name);

        for (const QString &path : reachable)
            QCOMPARE(contents(path), planted);
        QCOMPARE(contents(dialogs.openAnswer), macroFile(0, 0, 1, 0, {}));
        QVERIFY(fx.waitIdle());
        // No report is sent, so nothing was uploaded.
        QVERIFY(fx.device.received().isEmpty());
    }
};

QTEST_MAIN(MacrosTest)
#include "tst_macros.moc"
