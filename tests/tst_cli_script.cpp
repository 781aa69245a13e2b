// SPDX-License-Identifier: GPL-2.0-or-later
// The tool as scripts use it, against the virtual mouse: the mouse's own
// state, declarative apply, macros as text steps and one-file backups.
#include "storage/MacroCodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Outcome of one tool run; exitCode stays -1 if the tool did not finish within a minute.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList sets;  // set commands the mouse received, descrambled, in hex
};

// An unreadable file gives an empty array, so comparisons of missing files still work.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and every byte was written.
bool writeAll(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

// Runs the tool the way a script would, always against mouse.json in the temporary folder, and
// checks both its output and the set commands the virtual mouse received during that run.
class CliScriptTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_state;

    // Starts one tool run, feeds it input, waits, then collects output and the mouse's received
    // reports.
    Run run(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        process.setProcessEnvironment(environment);
        // Relative names such as a.json, p.tar and all.tar resolve inside the temporary folder.
        process.setWorkingDirectory(m_dir->path());
        process.start(m_program, QStringList{QStringLiteral("--emulate=") + m_state} + arguments);
        // Closing the write channel even when input is empty gives "apply -" an end of file
        // instead of waiting forever.
        process.write(input);
        process.closeWriteChannel();
        Run result;
        // On timeout the result keeps exitCode -1 and no sets.
        if (!process.waitForFinished(60000))
            return result;
        result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        // The received list is read from the state file after the run, once the tool has exited.
        for (const QJsonValue &report :
             QJsonDocument::fromJson(readAll(m_state)).object().value(QStringLiteral("received")).toArray()) {
            // Command reports "00 CC ..."; codes from 80H up are gets.
            const QString hex = report.toString();
            // 18 hex digits is a 9-byte report; the code is its second byte, and code 00 is
            // skipped like the handshake in commandCodes.
            if (hex.size() == 18 && hex.mid(2, 2).toInt(nullptr, 16) < 0x80 && hex.mid(2, 2) != QLatin1String("00"))
                result.sets << hex.mid(2, 2);
        }
        return result;
    }

    // Path of name inside the temporary folder.
    QString file(const QString &name) const { return m_dir->filePath(name); }

    // Profile and mouse in step: the profile's settings sent as a switch does.
    void synchronise() { QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("1")}).exitCode, 0); }

    // Parses "show --json" output; output that is not a JSON object gives an empty object.
    QJsonObject shown(const QStringList &extra = {})
    {
        const Run result = run(QStringList{QStringLiteral("show"), QStringLiteral("--json")} + extra);
        // Standard error and exit code are ignored here; callers judge only the values.
        return QJsonDocument::fromJson(result.out.toUtf8()).object();
    }

    // The mouse's stored values, changed behind the program's back.
    void setMouseValue(const QString &key, const QString &hex)
    {
        // Rewrites only the "values" object of the state file, leaving the received list and all
        // other keys as they were.
        QJsonObject state = QJsonDocument::fromJson(readAll(m_state)).object();
        QJsonObject values = state.value(QStringLiteral("values")).toObject();
        values.insert(key, hex);
        state.insert(QStringLiteral("values"), values);
        QVERIFY(writeAll(m_state, QJsonDocument(state).toJson()));
    }

    // The tool prints the new macro's name, trimmed of its newline; empty output gives an empty
    // name.
    QString newMacro() { return run({QStringLiteral("macro"), QStringLiteral("new")}).out.trimmed(); }

    // Reads a macro file as INI: config/total says how many macro/N lines to read, from 0 to
    // total-1; a missing file gives total 0 and an empty list.
    QStringList macroLines(const QString &name)
    {
        QSettings macro(file(QStringLiteral("modules/macro/%1.bin").arg(name)), QSettings::IniFormat);
        const int total = macro.value(QStringLiteral("config/total")).toInt();
        QStringList lines;
        for (int i = 0; i < total; ++i)
            lines << macro.value(QStringLiteral("macro/%1").arg(i)).toString();
        return lines;
    }

    // Every file under modules/, by path, with its bytes.
    QMap<QString, QByteArray> modulesFiles()
    {
        QMap<QString, QByteArray> files;
        // Walks subfolders too, so profiles under setting/ and macros under macro/ are both
        // compared.
        QDirIterator it(file(QStringLiteral("modules")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Files ending in .lock are left out of every comparison that uses this map.
            if (!path.endsWith(QLatin1String(".lock")))
                files.insert(path, readAll(path));
        }
        return files;
    }

private slots:
    // Every test gets its own copy of the tool and a modules/setting folder holding only pD.bin.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_program = file(QStringLiteral("velka-r24-cli"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/velka-r24-cli"), m_program));
        QVERIFY(QDir().mkpath(file(QStringLiteral("modules/setting"))));
        QVERIFY(QFile::copy(QStringLiteral(VELKA_SOURCE_DIR "/resources/modules/setting/pD.bin"),
                            file(QStringLiteral("modules/setting/pD.bin"))));
        // The state file does not exist yet; the first run against it creates the virtual mouse.
        m_state = file(QStringLiteral("mouse.json"));
    }

    // Help, version and usage errors at every level: tool, command, subcommand and setting.
    void everyLevelParsesAlike_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text");  // start of standard output, or part of the one error line
        // Success rows give the start of standard output; error rows give a piece of the single
        // error line.
        QTest::newRow("tool help") << "--help" << 0 << "Usage: velka-r24-cli [--emulate";
        QTest::newRow("command help") << "apply -h" << 0 << "Usage: velka-r24-cli apply";
        QTest::newRow("help before words") << "macro set --help" << 0 << "Usage: velka-r24-cli macro";
        QTest::newRow("subcommand help") << "profile export --help" << 0 << "Usage: velka-r24-cli profile";
        QTest::newRow("setting help") << "set lighting --help" << 0 << "Usage: velka-r24-cli set";
        QTest::newRow("version") << "--version" << 0 << "velka-r24-cli 1.";
        QTest::newRow("version of a command") << "diff --version" << 0 << "velka-r24-cli 1.";
        // A command's option placed before the command is unknown to the tool itself.
        QTest::newRow("unknown tool option") << "--json show" << 2 << "unknown option 'json'";
        QTest::newRow("unknown command option") << "diff --json" << 2 << "diff: unknown option 'json'";
        QTest::newRow("option of another subcommand") << "profile import 2 p.pf --with-macros" << 2
                                                      << "profile import: unknown option 'with-macros'";
        QTest::newRow("option of another setting") << "set rate 500 --speed 3" << 2 << "set rate: unknown option 'speed'";
        QTest::newRow("missing value") << "macro record X --seconds" << 2 << "missing value after '--seconds'";
        QTest::newRow("missing lighting value") << "set lighting wave --speed" << 2 << "missing value after '--speed'";
        QTest::newRow("stray argument") << "show extra" << 2 << "unexpected \"extra\"";
        // backup takes one archive, so a second one is a usage error.
        QTest::newRow("two archives") << "backup a.tar b.tar" << 2 << "one archive file";
    }

    // Exit 0 prints only to standard output; exit 2 prints one prefixed line to standard error and
    // nothing to standard output; neither sends a set command.
    void everyLevelParsesAlike()
    {
        QFETCH(QString, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, text);
        // Splitting on single blanks means no row may need an argument containing a blank.
        const Run result = run(arguments.split(QLatin1Char(' ')));
        QCOMPARE(result.exitCode, exitCode);
        if (exitCode == 0) {
            QVERIFY2(result.out.startsWith(text), qPrintable(result.out));
            QCOMPARE(result.err, QString());
        } else {
            QVERIFY2(result.err.startsWith(QLatin1String("velka-r24-cli: ")) && result.err.contains(text), qPrintable(result.err));
            QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
            QCOMPARE(result.out, QString());
        }
        // Even successful help and version runs must leave the mouse without set commands.
        QCOMPARE(result.sets, QStringList());
    }

    // Applying exactly what show printed changes nothing, whether read from a file or from
    // standard input.
    void showJsonAppliedSendsNothing()
    {
        synchronise();
        const Run shownRun = run({QStringLiteral("show"), QStringLiteral("--json")});
        const QJsonObject document = QJsonDocument::fromJson(shownRun.out.toUtf8()).object();
        QCOMPARE(document.value(QStringLiteral("schema")).toInt(), 1);
        QCOMPARE(document.value(QStringLiteral("source")).toString(), QStringLiteral("profile"));
        // The document is saved unchanged and applied back.
        QVERIFY(writeAll(file(QStringLiteral("a.json")), shownRun.out.toUtf8()));
        const Run applied = run({QStringLiteral("apply"), QStringLiteral("a.json")});
        QCOMPARE(applied.exitCode, 0);
        QCOMPARE(applied.sets, QStringList());
        // Standard input reads the same way.
        const Run piped = run({QStringLiteral("apply"), QStringLiteral("-")}, shownRun.out.toUtf8());
        QCOMPARE(piped.exitCode, 0);
        QCOMPARE(piped.sets, QStringList());
        // diff exits 0 when profile and mouse agree.
        QCOMPARE(run({QStringLiteral("diff")}).exitCode, 0);
    }

    // Each row edits one key of the shown document and names the single set code that apply must
    // then send.
    void oneEditedValueSendsOneCommand_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");  // JSON
        QTest::addColumn<QString>("command");
        QTest::newRow("report rate") << "reportRate" << "250" << "01";
        QTest::newRow("dpi stages") << "dpiStages" << "[500,1000,2000,0,0,0,0,0]" << "11";
        QTest::newRow("current stage") << "currentStage" << "1" << "0b";
        QTest::newRow("dpi colours") << "dpiColors"
                                     << "[\"#010203\",\"#0000ff\",\"#00ff00\",\"#ff00ff\",\"#ffff00\",\"#00ffff\",\"#ffffff\",\"#000000\"]"
                                     << "10";
        QTest::newRow("lighting") << "lighting" << "{\"effect\":\"static\",\"brightness\":3,\"speed\":0}" << "0d";
        QTest::newRow("lighting off") << "lighting" << "{\"effect\":\"off\"}" << "0d";
        QTest::newRow("button") << "buttons" << "[{\"entry\":3,\"code\":[1,0,240,0]}]" << "12";
        QTest::newRow("scroll swap") << "scrollSwap" << "true" << "03";
    }

    // Starts in step, changes one value, and expects exactly one set command, then none on a
    // repeat.
    void oneEditedValueSendsOneCommand()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, command);
        synchronise();
        QJsonObject document = shown();
        // The value is wrapped in brackets so scalars like 250 or true parse as a JSON array
        // element; first() takes it back out.
        document.insert(key, QJsonDocument::fromJson("[" + value.toUtf8() + "]").array().first());
        QVERIFY(writeAll(file(QStringLiteral("a.json")), QJsonDocument(document).toJson()));
        const Run applied = run({QStringLiteral("apply"), QStringLiteral("a.json")});
        QCOMPARE(applied.exitCode, 0);
        // Exactly one set command with the row's code; any extra command fails the comparison.
        QCOMPARE(applied.sets, QStringList{command});
        // Profile and mouse now agree, and a second apply has nothing to send.
        QCOMPARE(run({QStringLiteral("diff")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("apply"), QStringLiteral("a.json")}).sets, QStringList());
    }

    // Each invalid document must be refused with a message naming the problem.
    void badDocumentSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("message");
        QTest::newRow("future schema") << QByteArray("{\"schema\":2,\"reportRate\":500}") << "schema 2";
        QTest::newRow("rate") << QByteArray("{\"reportRate\":300}") << "reportRate";
        QTest::newRow("stage value") << QByteArray("{\"dpiStages\":[500,1001]}") << "1001";
        // currentStage 2 points at a stage whose dpi is 0, which the message calls off.
        QTest::newRow("stage off") << QByteArray("{\"dpiStages\":[500,0,0,0,0,0,0,0],\"currentStage\":2}") << "is off";
        QTest::newRow("colour") << QByteArray("{\"colors\":[\"#ff0000\"]}") << "colors";
        QTest::newRow("effect") << QByteArray("{\"lighting\":{\"effect\":\"disco\"}}") << "lighting.effect";
        QTest::newRow("brightness") << QByteArray("{\"lighting\":{\"effect\":\"static\",\"brightness\":8}}") << "brightness";
        QTest::newRow("code") << QByteArray("{\"buttons\":[{\"entry\":3,\"code\":[1,0,300,0]}]}") << "four numbers";
        QTest::newRow("empty macro slot") << QByteArray("{\"buttons\":[{\"entry\":3,\"code\":[9,0,5,0]}]}") << "slot 5";
        QTest::newRow("unknown key") << QByteArray("{\"reportRate\":500,\"rate\":500}") << "\"rate\"";
        // reportRate is valid and comes first, yet nothing may be sent or saved because a later
        // key is invalid.
        QTest::newRow("valid then invalid") << QByteArray("{\"reportRate\":500,\"cursorSpeed\":11}") << "cursorSpeed";
        // Plain text gives the message for a document that is not a JSON object.
        QTest::newRow("not json") << QByteArray("rate=500") << "not a JSON object";
    }

    // A refused document exits 2, sends no set and leaves p1.bin byte for byte as it was.
    void badDocumentSendsNothing()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, message);
        synchronise();
        // The profile file is captured after synchronising, so any later write would show.
        const QByteArray profile = readAll(file(QStringLiteral("modules/setting/p1.bin")));
        QVERIFY(writeAll(file(QStringLiteral("a.json")), document));
        const Run applied = run({QStringLiteral("apply"), QStringLiteral("a.json")});
        QCOMPARE(applied.exitCode, 2);
        QVERIFY2(applied.err.contains(message), qPrintable(applied.err));
        QCOMPARE(applied.sets, QStringList());
        QCOMPARE(readAll(file(QStringLiteral("modules/setting/p1.bin"))), profile);
    }

    // Profile and device views differ after the mouse's stored value is changed behind the tool.
    void deviceShowsChangeBehindTheProgramsBack()
    {
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("500")}).exitCode, 0);
        synchronise();
        // This stored value makes the device view report a rate of 1000, while profile 1 still
        // says 500.
        setMouseValue(QStringLiteral("01:00"), QStringLiteral("010000000000"));
        // Plain show reads the profile, which was never told of the change.
        QCOMPARE(shown().value(QStringLiteral("reportRate")).toInt(), 500);
        const QJsonObject device = shown({QStringLiteral("--device")});
        QCOMPARE(device.value(QStringLiteral("source")).toString(), QStringLiteral("device"));
        // With --device the value comes from the mouse itself.
        QCOMPARE(device.value(QStringLiteral("reportRate")).toInt(), 1000);
        // The same keys either way.
        QCOMPARE(device.keys(), shown().keys());
        QVERIFY(run({QStringLiteral("show")}).out.startsWith(QLatin1String("Read from: profile P01")));
        const Run difference = run({QStringLiteral("diff")});
        QCOMPARE(difference.exitCode, 1);
        // diff exits 1 and prints one line per differing key, profile value first.
        QCOMPARE(difference.out, QStringLiteral("reportRate: profile 500, mouse 1000\n"));
    }

    // Each row gives steps for "macro set" and the bytes MacroCodec must produce from the stored
    // lines; QByteArray::fromHex skips the blanks, which only group the bytes.
    void stepsGiveTheEncodingTablesBytes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("bytes");  // mouse dialect
        // An empty step list still gives the four bytes of header and end.
        QTest::newRow("nothing") << QStringList{} << QByteArray::fromHex("00010000");
        QTest::newRow("press and release") << QStringList{"+A", "-A"} << QByteArray::fromHex("0001010481040000");
        QTest::newRow("one step") << QStringList{"A"} << QByteArray::fromHex("0001010481040000");
        QTest::newRow("merged pause") << QStringList{"+A", "50ms", "-A"} << QByteArray::fromHex("0001050481040000");
        // Neighbouring durations, 14 and 15, 1270 and 1271, 5100 and 5101 ms, fix the expected
        // bytes on both sides of each change in how a pause is encoded.
        QTest::newRow("14 ms") << QStringList{"+A", "14ms"} << QByteArray::fromHex("000101040000");
        QTest::newRow("15 ms") << QStringList{"+A", "15ms"} << QByteArray::fromHex("000102040000");
        QTest::newRow("1270 ms") << QStringList{"+A", "1270ms"} << QByteArray::fromHex("00017f040000");
        QTest::newRow("1271 ms") << QStringList{"+A", "1271ms"} << QByteArray::fromHex("0001010440010000");
        QTest::newRow("5100 ms") << QStringList{"+A", "5100ms"} << QByteArray::fromHex("00010104ff010000");
        // The blank inside the literal is ignored by fromHex.
        QTest::newRow("5101 ms") << QStringList{"+A", "5101ms"} << QByteArray::fromHex("000101040001 00ff0000");
        QTest::newRow("two pauses") << QStringList{"A 50ms 50ms"} << QByteArray::fromHex("00010104850400010003 0000");
        QTest::newRow("pause first") << QStringList{"10ms"} << QByteArray::fromHex("0001000100010000");
        QTest::newRow("keypad 7") << QStringList{"-\"KP 7\""} << QByteArray::fromHex("0001815f0000");
        QTest::newRow("name with a blank") << QStringList{"+L Ctrl", "C", "-L Ctrl"}
                                           << QByteArray::fromHex("0001 01e0 0106 8106 81e0 0000");
        QTest::newRow("mouse button") << QStringList{"MS-L"} << QByteArray::fromHex("000101f081f00000");
        // A single-quoted key name inside double quotes, and an escaped backslash, must both
        // survive quoting.
        QTest::newRow("quote and backslash") << QStringList{"\"' \\\"\" \"\\\\ |\""}
                                             << QByteArray::fromHex("0001 0134 8134 0132 8132 0000");
    }

    // Stores the steps, encodes the stored lines, then round-trips them through "macro show
    // --steps".
    void stepsGiveTheEncodingTablesBytes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, bytes);
        const QString name = newMacro();
        QVERIFY(!name.isEmpty());
        const Run set = run(QStringList{QStringLiteral("macro"), QStringLiteral("set"), name} + steps);
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        const QStringList lines = macroLines(name);
        // The bytes come from the shared codec given the stored lines, not from anything the tool
        // printed.
        const QList<uchar> encoded = MacroCodec::macroIncode(lines, MacroCodec::mouseDeviceId);
        // Comparing hex strings makes a failure print both byte sequences readably.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(encoded.constData()), encoded.size()).toHex(), bytes.toHex());
        // The steps "macro show --steps" prints give the same file again.
        const QString text = run({QStringLiteral("macro"), QStringLiteral("show"), name, QStringLiteral("--steps")}).out.trimmed();
        // The printed steps are passed back as one argument, which the tool splits into steps
        // itself.
        QCOMPARE(run({QStringLiteral("macro"), QStringLiteral("set"), name, text}).exitCode, 0);
        QCOMPARE(macroLines(name), lines);
    }

    // A too-long step list is refused, and the macro keeps what it had.
    void stepsBeyondTheSlotAreRefused()
    {
        const QString name = newMacro();
        QVERIFY(run({QStringLiteral("macro"), QStringLiteral("set"), name, QStringLiteral("A")}).exitCode == 0);
        const QByteArray before = readAll(file(QStringLiteral("modules/macro/%1.bin").arg(name)));
        // Header and end take four bytes, each key step four: 31 fit in 128.
        const Run refused = run(QStringList{QStringLiteral("macro"), QStringLiteral("set"), name}
                                + QString(QStringLiteral("B ")).repeated(40).split(' ', Qt::SkipEmptyParts));
        // Forty key steps need 4 + 40 × 4 = 164 bytes, more than 128, so exit 2 and an unchanged
        // file are expected.
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(QLatin1String("the first 31 fit")), qPrintable(refused.err));
        QCOMPARE(readAll(file(QStringLiteral("modules/macro/%1.bin").arg(name))), before);
        // A press with no matching release is refused with exit 2 as well.
        QCOMPARE(run({QStringLiteral("macro"), QStringLiteral("set"), name, QStringLiteral("+Shift")}).exitCode, 2);
    }

    // Changing a macro already bound to a button sends it to the mouse at once.
    void placedMacroIsUploadedAgain()
    {
        synchronise();
        const QString name = newMacro();
        QCOMPARE(run({QStringLiteral("macro"), QStringLiteral("set"), name, QStringLiteral("A")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("bind"), QStringLiteral("7"), QStringLiteral("macro"), name}).exitCode, 0);
        const Run set = run({QStringLiteral("macro"), QStringLiteral("set"), name, QStringLiteral("B")});
        QCOMPARE(set.exitCode, 0);
        // Only code 13 is sent; no button or other setting is sent again.
        QCOMPARE(set.sets, QStringList{QStringLiteral("13")});
        // The mouse's slot now plays B, and profile and mouse agree.
        const QJsonArray macros = shown({QStringLiteral("--device")}).value(QStringLiteral("macros")).toArray();
        // One bound macro, now playing B.
        QCOMPARE(macros.size(), 1);
        QCOMPARE(macros.first().toObject().value(QStringLiteral("steps")).toString(), QStringLiteral("B"));
        QCOMPARE(run({QStringLiteral("diff")}).exitCode, 0);
    }

    // Backup, wipe, restore: restored files must match byte for byte and switching to profile 1
    // must send the same reports as before.
    void backupResetRestoreGivesTheSameFilesAndReports()
    {
        const QString name = newMacro();
        QCOMPARE(run({QStringLiteral("macro"), QStringLiteral("set"), name, QStringLiteral("+L Ctrl"), QStringLiteral("C"),
                      QStringLiteral("-L Ctrl")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("250")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("bind"), QStringLiteral("7"), QStringLiteral("macro"), name}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("3")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("stage"), QStringLiteral("1")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("1")}).exitCode, 0);
        // The second switch to profile 1 records the reports a switch sends once everything is in
        // place.
        const QStringList reports = run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("1")}).sets;
        const QMap<QString, QByteArray> files = modulesFiles();
        // The backup is taken only after the map of files, so all.tar itself is not in the modules
        // folder it describes.
        QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("all.tar")}).exitCode, 0);

        // Resets all ten profiles, then deletes the macro and makes a new one, so the modules
        // folder clearly differs from the backup.
        for (int profile = 1; profile <= 10; ++profile)
            QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("reset"), QString::number(profile)}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("macro"), QStringLiteral("delete"), name}).exitCode, 0);
        newMacro();
        // Proves the wipe changed something, or the restore check below would prove nothing.
        QVERIFY(modulesFiles() != files);
        const QMap<QString, QByteArray> replaced = modulesFiles();

        // Restoring replaces every file under modules/ with the archive's contents.
        const Run restored = run({QStringLiteral("restore"), QStringLiteral("all.tar")});
        QVERIFY2(restored.exitCode == 0, qPrintable(restored.err));
        QCOMPARE(modulesFiles(), files);
        // The same reports in the same order as before the backup.
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("1")}).sets, reports);

        // The replaced state went beside the archive, as an archive that restores it.
        QVERIFY(QFile::exists(file(QStringLiteral("all.tar.before-restore"))));
        // The before-restore archive is a restorable backup of the wiped state.
        QCOMPARE(run({QStringLiteral("restore"), QStringLiteral("all.tar.before-restore")}).exitCode, 0);
        QMap<QString, QByteArray> back = modulesFiles();
        // Only paths are compared here, not contents.
        QCOMPARE(back.keys(), replaced.keys());
    }

    // An archive kept inside modules/ is refused with exit 1, and nothing under modules/ changes.
    void restoreKeepsNothingInTheProgramsFolders()
    {
        // The archive is written into the program's own modules folder.
        QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("modules/all.tar")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("250")}).exitCode, 0);
        const QMap<QString, QByteArray> before = modulesFiles();
        // A later rate change makes the state differ from the archive, so a wrongful restore would
        // show.
        const Run refused = run({QStringLiteral("restore"), QStringLiteral("modules/all.tar")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QLatin1String("nothing was restored")), qPrintable(refused.err));
        QCOMPARE(modulesFiles(), before);
    }

    // Each row adds one member to a good backup; an empty member instead replaces the archive with
    // junk.
    void restoreRefusesAndChangesNothing_data()
    {
        QTest::addColumn<QString>("member");   // name of a member added to a good backup
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("foreign member") << "notes.txt" << QByteArray("x") << "no file of a backup";
        QTest::newRow("bad profile") << "setting/p2.bin" << QByteArray("not a profile\0", 14) << "p2.bin is refused";
        QTest::newRow("bad macro") << "macro/Evil.bin" << QByteArray("[config]\ntotal=5\n") << "Evil.bin is refused";
        // With an empty message, contains("") is always true, so only "nothing was restored" is
        // checked.
        QTest::newRow("not an archive") << "" << QByteArray() << "";
    }

    // A spoiled archive is refused whole: exit 1, the named problem, no change to modules/ and no
    // before-restore archive.
    void restoreRefusesAndChangesNothing()
    {
        QFETCH(QString, member);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // The backup holds rate 250; the rate is set to 500 afterwards so a partial restore would
        // change files.
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("250")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("good.tar")}).exitCode, 0);
        // A spoiled copy, made with the system's tar so the tool's own writer is not the judge.
        QVERIFY(QDir().mkpath(file(QStringLiteral("spoil"))));
        // The same QProcess runs tar twice, extracting into spoil/ and packing it again.
        QProcess tar;
        tar.setWorkingDirectory(file(QStringLiteral("spoil")));
        if (member.isEmpty()) {
            // 2048 bytes of 'x' have no tar header at all.
            QVERIFY(writeAll(file(QStringLiteral("bad.tar")), QByteArray(2048, 'x')));
        } else {
            // Extracting the good backup into spoil/ gives the members the spoiled copy is built
            // from.
            tar.start(QStringLiteral("tar"), {QStringLiteral("xf"), file(QStringLiteral("good.tar"))});
            QVERIFY(tar.waitForFinished() && tar.exitCode() == 0);
            QVERIFY(QDir().mkpath(QFileInfo(file(QStringLiteral("spoil/") + member)).path()));
            QVERIFY(writeAll(file(QStringLiteral("spoil/") + member), content));
            // Packing "." from spoil/ keeps member paths relative, with the added member among
            // them.
            tar.start(QStringLiteral("tar"), {QStringLiteral("cf"), file(QStringLiteral("bad.tar")), QStringLiteral("."),
                                              QStringLiteral("--format=pax")});
            QVERIFY(tar.waitForFinished() && tar.exitCode() == 0);
        }
        // Only now does the current state differ from the backup's rate of 250.
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("500")}).exitCode, 0);
        const QMap<QString, QByteArray> before = modulesFiles();
        const Run refused = run({QStringLiteral("restore"), QStringLiteral("bad.tar")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(message) && refused.err.contains(QLatin1String("nothing was restored")),
                 qPrintable(refused.err));
        QCOMPARE(modulesFiles(), before);
        // No before-restore archive may be written for a refused restore.
        QVERIFY(!QFile::exists(file(QStringLiteral("bad.tar.before-restore"))));
    }

    // Profile 1 plays a new macro on button 7; returns the macro's name.
    QString profileWithMacro()
    {
        // Starts with profile and mouse in step; an empty return means one of the set-up commands
        // failed, and callers verify it is not empty.
        synchronise();
        const QString name = newMacro();
        if (run({QStringLiteral("macro"), QStringLiteral("set"), name, QStringLiteral("+L Ctrl"), QStringLiteral("C"),
                 QStringLiteral("-L Ctrl")}).exitCode != 0
            || run({QStringLiteral("bind"), QStringLiteral("7"), QStringLiteral("macro"), name}).exitCode != 0)
            return {};
        return name;
    }

    // Rows cover importing a profile with its macro into a free name and slot, into a name clash,
    // and into its own profile.
    void profileWithMacrosArrivesWithThem_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("dropOriginal");  // unbind and delete the macro before the import
        QTest::addColumn<QString>("imported");    // name the macro gets, "%1" for the original's
        QTest::addColumn<bool>("sameSlot");
        // The original is gone, so the macro keeps its name and its slot.
        QTest::newRow("name and slot free") << 2 << true << "%1" << true;
        // Profile 1 still holds the original, so the copy gets a numbered name and another slot.
        QTest::newRow("name clash, slot held by profile 1") << 2 << false << "%1 (2)" << false;
        // Into profile 1 itself the copy gets a numbered name but takes over the same slot.
        QTest::newRow("into its own profile") << 1 << false << "%1 (2)" << true;
    }

    // Exports profile 1 with its macro, optionally removes the original, imports, and checks name,
    // steps and slot on the mouse.
    void profileWithMacrosArrivesWithThem()
    {
        QFETCH(int, target);
        QFETCH(bool, dropOriginal);
        QFETCH(QString, imported);
        QFETCH(bool, sameSlot);
        const QString original = profileWithMacro();
        QVERIFY(!original.isEmpty());
        // The slot the original plays from, read from the profile view before any change.
        const int slot = shown().value(QStringLiteral("macros")).toArray().first().toObject().value(QStringLiteral("slot")).toInt();
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("p.tar"),
                      QStringLiteral("--with-macros")}).exitCode, 0);
        if (dropOriginal) {
            QCOMPARE(run({QStringLiteral("unbind"), QStringLiteral("7")}).exitCode, 0);
            QCOMPARE(run({QStringLiteral("macro"), QStringLiteral("delete"), original}).exitCode, 0);
        }
        // "%1" is replaced by the original name, giving the name the import must report.
        const QString name = imported.arg(original);

        const Run import = run({QStringLiteral("profile"), QStringLiteral("import"), QString::number(target), QStringLiteral("p.tar")});
        QVERIFY2(import.exitCode == 0, qPrintable(import.err));
        // The import's output names the macro in double quotes.
        QVERIFY2(import.out.contains(QStringLiteral("\"%1\"").arg(name)), qPrintable(import.out));
        // The macro went to the mouse at once: the profile needs only its buttons sent.
        QCOMPARE(import.sets, QStringList{QStringLiteral("13")});
        // The imported profile is made active so the device view shows its macro.
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QString::number(target)}).exitCode, 0);
        const QJsonArray macros = shown({QStringLiteral("--device")}).value(QStringLiteral("macros")).toArray();
        QCOMPARE(macros.size(), 1);
        const QJsonObject played = macros.first().toObject();
        QCOMPARE(played.value(QStringLiteral("name")).toString(), name);
        QCOMPARE(played.value(QStringLiteral("steps")).toString(), QStringLiteral("+\"L Ctrl\" C -\"L Ctrl\""));
        // Compares slot equality against the row's expectation, so both same and different slots
        // are checked.
        QCOMPARE(played.value(QStringLiteral("slot")).toInt() == slot, sameSlot);
        QCOMPARE(run({QStringLiteral("diff")}).exitCode, 0);
        // The macro that was there keeps its steps, and plays on profile 1 where it is still bound.
        if (!dropOriginal) {
            // The copy's lines equal the original's.
            QCOMPARE(macroLines(original), macroLines(name));
            QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("1")}).exitCode, 0);
            // Importing into profile 1 replaced its binding with the copy, so profile 1 now plays
            // the copy.
            const QString onProfile1 = target == 1 ? name : original;
            QCOMPARE(shown({QStringLiteral("--device")}).value(QStringLiteral("macros")).toArray().first().toObject()
                         .value(QStringLiteral("name")).toString(), onProfile1);
        }
    }

    // Without --with-macros the export is the profile file itself, and importing it creates no new
    // files.
    void plainProfileExportIsTheFileItself()
    {
        QVERIFY(!profileWithMacro().isEmpty());
        // A .pf file is written as a byte copy of p1.bin.
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("p.pf")}).exitCode, 0);
        QCOMPARE(readAll(file(QStringLiteral("p.pf"))), readAll(file(QStringLiteral("modules/setting/p1.bin"))));
        const QMap<QString, QByteArray> before = modulesFiles();
        const Run import = run({QStringLiteral("profile"), QStringLiteral("import"), QStringLiteral("2"), QStringLiteral("p.pf")});
        QCOMPARE(import.exitCode, 0);
        // Nothing is printed, as no macro is imported.
        QCOMPARE(import.out, QString());
        QCOMPARE(readAll(file(QStringLiteral("modules/setting/p2.bin"))), readAll(file(QStringLiteral("p.pf"))));
        // The set of files is unchanged in paths: p2.bin is rewritten, and no macro file is added.
        QCOMPARE(modulesFiles().keys(), before.keys());
    }

    // Each row spoils the exported archive or the setup in a different way; the import must refuse
    // and say why.
    void profileArchiveRefusedChangesNothing_data()
    {
        QTest::addColumn<QString>("spoil");  // what is done after the export
        QTest::addColumn<QString>("message");
        QTest::newRow("all slots taken by other profiles") << "fill slots" << "12 macro slots";
        QTest::newRow("bad macro member") << "bad macro" << "is refused";
        QTest::newRow("a backup, not a profile") << "backup" << "is a backup, not a profile archive";
        QTest::newRow("damaged") << "cut" << "damaged";
    }

    // Every refusal is one line ending with the unchanged profile's name, sends nothing and
    // changes no file.
    void profileArchiveRefusedChangesNothing()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, message);
        QVERIFY(!profileWithMacro().isEmpty());
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("p.tar"),
                      QStringLiteral("--with-macros")}).exitCode, 0);
        // Read before spoiling; the "fill slots" row writes it back unchanged.
        QByteArray archive = readAll(file(QStringLiteral("p.tar")));
        if (spoil == QLatin1String("fill slots")) {
            // Profiles 3 and 4 play all twelve slots between them.
            for (int slot = 1; slot <= 12; ++slot) {
                // Slots 1 to 9 go into profile 3, slots 10 to 12 into profile 4.
                QSettings profile(file(QStringLiteral("modules/setting/p%1.bin").arg(slot <= 9 ? 3 : 4)), QSettings::IniFormat);
                // (slot - 1) % 9 gives entries 0 to 8 in profile 3 and 0 to 2 in profile 4, e.g.
                // slot 12 gives entry 2; each code is [9, 0, slot, 0], the form the "empty macro
                // slot" row uses to name a macro slot.
                profile.setValue(QStringLiteral("keydefine_J2/%1").arg((slot - 1) % 9),
                                 QStringList{QStringLiteral("9"), QStringLiteral("0"), QString::number(slot), QStringLiteral("0")});
            }
        } else if (spoil == QLatin1String("bad macro")) {
            // Same length, so the tar headers stay valid: "total=" points past the actions.
            const int at = archive.indexOf("total=");
            QVERIFY(at > 0);
            // Only the first digit after "total=" becomes 9.
            archive[at + 6] = '9';
        } else if (spoil == QLatin1String("backup")) {
            // Overwrites p.tar with a full backup, a valid archive of the wrong kind.
            QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("p.tar")}).exitCode, 0);
            archive = readAll(file(QStringLiteral("p.tar")));
        } else {
            // Cutting at 1000 bytes leaves a truncated archive.
            archive.truncate(1000);
        }
        // Every spoil ends with p.tar rewritten, even when unchanged.
        QVERIFY(writeAll(file(QStringLiteral("p.tar")), archive));
        const QMap<QString, QByteArray> before = modulesFiles();
        const Run refused = run({QStringLiteral("profile"), QStringLiteral("import"), QStringLiteral("2"), QStringLiteral("p.tar")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(message) && refused.err.endsWith(QLatin1String("profile P02 is unchanged\n")),
                 qPrintable(refused.err));
        QCOMPARE(refused.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(refused.sets, QStringList());
        QCOMPARE(modulesFiles(), before);
    }
};

// Needs no GUI, as every check runs the tool and reads its files.
QTEST_GUILESS_MAIN(CliScriptTest)
#include "tst_cli_script.moc"
