// SPDX-License-Identifier: GPL-2.0-or-later
// The command-line tool end to end against the virtual mouse: what each
// command sends, what it refuses, and that its files are the window's files.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds the outcome of one tool run. exitCode stays -1 when the process does not finish within a
// minute, and out, err and sent are then empty.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList sent;  // command and data reports in hex, the handshake left out
};

// Builds the hex text of a report given byte by byte; char(b) keeps only the low 8 bits of each
// value.
QString hexReport(std::initializer_list<int> bytes)
{
    QByteArray report;
    for (int b : bytes)
        report.append(char(b));
    return QString::fromLatin1(report.toHex());
}

// The 33-byte data report carrying the given leading bytes.
QString dataReport(const QByteArray &leading)
{
    // Puts a zero byte first, then pads with zeros to 33 bytes: "0204068080808080" becomes 00 02
    // 04 06 80 80 80 80 80 followed by 24 zeros, which is 66 hex characters.
    return QString::fromLatin1((QByteArray(1, '\0') + leading).leftJustified(33, '\0').toHex());
}

} // namespace

// Runs a private copy of the tool as a separate process against the virtual mouse kept in m_state.
// It checks exit codes, messages, the reports sent and the files left under modules/.
class CliTest : public QObject {
    Q_OBJECT

private:
    // init recreates this for each test function and data row, so macros, profiles and mouse state
    // never carry over from one to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    // JSON file passed through --emulate=. After each run, run() reads its "received" array to
    // learn what the tool sent.
    QString m_state;

    // extra: "NAME=value" entries added to the environment.
    Run run(const QStringList &arguments, const QStringList &extra = {})
    {
        // Runs the tool with the given arguments and waits up to a minute for it to finish.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The in-memory GSettings backend keeps pointer changes such as double-click out of the
        // real desktop settings.
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        for (const QString &entry : extra)
            environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
        process.setProcessEnvironment(environment);
        // Every run in one test uses the same state file, so later runs talk to the same virtual
        // mouse.
        process.start(m_program, QStringList{QStringLiteral("--emulate=") + m_state} + arguments);
        Run result;
        if (!process.waitForFinished(60000))
            return result;
        result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        QFile state(m_state);
        // If the state file cannot be opened, sent stays empty. Otherwise every report is kept
        // except the 9-byte ones (18 hex characters) that begin with two zero bytes.
        if (state.open(QIODevice::ReadOnly))
            for (const QJsonValue &report : QJsonDocument::fromJson(state.readAll()).object().value(QStringLiteral("received")).toArray())
                if (report.toString().size() != 18 || !report.toString().startsWith(QLatin1String("0000")))
                    result.sent << report.toString();
        return result;
    }

    // A new macro that presses and releases A.
    QString newMacro()
    {
        // Creates a macro through the tool, then edits its file so it holds an A press and
        // release. An empty string means the file could not be read or rewritten.
        const QString name = run({QStringLiteral("macro"), QStringLiteral("new")}).out.trimmed();
        QFile macro(m_dir->filePath(QStringLiteral("modules/macro/%1.bin").arg(name)));
        if (!macro.open(QIODevice::ReadOnly))
            return {};
        // Replacing total=0 with total=2 makes the count match the two event lines appended after
        // it.
        QByteArray text = macro.readAll().replace("total=0", "total=2") + "\n[macro]\n0=A    [Down]\n1=A      [Up]\n";
        // Reopening the file write-only truncates it before the edited text goes back in.
        macro.close();
        if (!macro.open(QIODevice::WriteOnly) || macro.write(text) != text.size())
            return {};
        return name;
    }

    // "name=slot" for every macro that holds a slot, as "macro list" shows them.
    QStringList placedMacros()
    {
        // Lists every macro that holds a slot, in the order "macro list" prints them.
        QStringList placed;
        // A line such as "Macro. 001\t... (slot 1)" becomes "Macro. 001=1": the name is the text
        // before the first tab, and chopped(1) drops the closing parenthesis.
        for (const QString &line : run({QStringLiteral("macro"), QStringLiteral("list")}).out.split('\n'))
            if (line.contains(QLatin1String("(slot ")))
                placed << line.section('\t', 0, 0) + '=' + line.section(QLatin1String("(slot "), 1).chopped(1);
        return placed;
    }

    // Stored button codes of a profile the tool is not on.
    void storeButtons(int profile, const QMap<int, QString> &codes)
    {
        // Writes each code as a comma-split list under keydefine_J2/<entry> in p<profile>.bin. The
        // QSettings object writes the file when it goes out of scope, before any later run reads
        // it.
        QSettings stored(m_dir->filePath(QStringLiteral("modules/setting/p%1.bin").arg(profile)), QSettings::IniFormat);
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            stored.setValue(QStringLiteral("keydefine_J2/%1").arg(it.key()), it.value().split(','));
    }

    // If the output is not a JSON object, this returns an empty object, so later lookups fail the
    // test instead of crashing.
    QJsonObject show()
    {
        const Run shown = run({QStringLiteral("show"), QStringLiteral("--json")});
        return QJsonDocument::fromJson(shown.out.toUtf8()).object();
    }

private slots:
    void init()
    {
        // A private copy of the tool, so its modules/ folder is this test's own.
        m_dir = std::make_unique<QTemporaryDir>();
        m_program = m_dir->filePath(QStringLiteral("velka-r24-cli"));
        // The tool binary is expected to sit next to the test binary.
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/velka-r24-cli"), m_program));
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("modules/setting"))));
        // pD.bin from the source tree is the default profile every run starts from.
        QVERIFY(QFile::copy(QStringLiteral(VELKA_SOURCE_DIR "/resources/modules/setting/pD.bin"),
                            m_dir->filePath(QStringLiteral("modules/setting/pD.bin"))));
        m_state = m_dir->filePath(QStringLiteral("mouse.json"));
    }

    void badValuesChangeNothing_data()
    {
        // Exit code 2 marks a rejected argument. Exit code 1 marks a command that could not be
        // carried out, such as a missing macro or import file. message only has to appear
        // somewhere in stderr.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << 2 << "Usage:";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command";
        QTest::newRow("rate") << QStringList{"set", "rate", "300"} << 2 << "125, 250, 500 or 1000";
        QTest::newRow("dpi not offered") << QStringList{"set", "dpi", "500,1001"} << 2 << "choose from 250, 500";
        QTest::newRow("nine stages") << QStringList{"set", "dpi", "500,500,500,500,500,500,500,500,500"} << 2 << "eight";
        QTest::newRow("stage") << QStringList{"set", "stage", "9"} << 2 << "1 to 8";
        // Stage 6 is within 1 to 8 yet refused, because the starting profile has that stage off.
        QTest::newRow("off stage") << QStringList{"set", "stage", "6"} << 2 << "stage 6 is off";
        QTest::newRow("effect") << QStringList{"set", "lighting", "disco"} << 2 << "unknown effect";
        QTest::newRow("speed of gliding") << QStringList{"set", "lighting", "gliding", "--speed", "3"} << 2 << "has no speed";
        QTest::newRow("brightness") << QStringList{"set", "lighting", "wave", "--brightness", "8"} << 2 << "0 to 7";
        QTest::newRow("colours") << QStringList{"set", "colors", "#ff0000"} << 2 << "eight colours";
        QTest::newRow("pointer") << QStringList{"set", "cursor-speed", "11"} << 2 << "0 to 10";
        QTest::newRow("button") << QStringList{"bind", "10", "key", "A"} << 2 << "1 to 9";
        QTest::newRow("key") << QStringList{"bind", "1", "key", "Nope"} << 2 << "unknown key";
        QTest::newRow("fire interval") << QStringList{"bind", "1", "fire", "left", "12ms"} << 2 << "10ms, 45ms";
        QTest::newRow("missing macro") << QStringList{"bind", "1", "macro", "Macro. 404"} << 1 << "no macro named";
        QTest::newRow("profile number") << QStringList{"profile", "switch", "11"} << 2 << "1 to 10";
        QTest::newRow("import missing") << QStringList{"profile", "import", "2", "/nonexistent.pf"} << 1 << "unchanged";
    }

    void badValuesChangeNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        // Only 9-byte reports whose second byte is 0x80 or more may appear. The 0x83 report that
        // comes before stage and DPI changes below passes; the rate report, with second byte 0x01,
        // would fail.
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // Reading the sensor type to check a DPI value is allowed; no setting may go out.
        for (const QString &report : result.sent)
            QVERIFY2(report.size() == 18 && report.mid(2, 2).toInt(nullptr, 16) >= 0x80, qPrintable(report));
    }

    void settingsSendTheirBytes_data()
    {
        // Each row lists, in order, every report the tool must send for the command, handshakes
        // left out.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("sent");
        // The last byte of each command report makes bytes 1 to 8 sum to 0xff modulo 256: here
        // 0x01+0x02+0xfc = 0xff, and 0x83+0x7c = 0xff. Changing an earlier byte therefore means
        // changing the last one.
        QTest::newRow("rate") << QStringList{"set", "rate", "500"} << QStringList{hexReport({0, 0x01, 0x02, 0, 0, 0, 0, 0, 0xfc})};
        // This report is sent first by the stage and DPI commands.
        const QString sensorType = hexReport({0, 0x83, 0, 0, 0, 0, 0, 0, 0x7c});
        QTest::newRow("stage") << QStringList{"set", "stage", "3"}
                               << QStringList{sensorType, hexReport({0, 0x0b, 0x03, 0, 0, 0, 0, 0, 0xf1})};
        // A DPI change sends three reports: the read above, a command report, then one 33-byte
        // data report with the stages.
        QTest::newRow("dpi") << QStringList{"set", "dpi", "500,1000,1500"}
                             << QStringList{sensorType, hexReport({0, 0x11, 0x08, 0x08, 0, 0, 0, 0, 0xde}),
                                            dataReport(QByteArray::fromHex("0204068080808080"))};
        QTest::newRow("lighting off") << QStringList{"set", "lighting", "off"}
                                      << QStringList{hexReport({0, 0x0d, 0, 0, 0, 0, 0, 0, 0xf2})};
        QTest::newRow("wave") << QStringList{"set", "lighting", "wave", "--brightness", "7", "--speed", "4"}
                              << QStringList{hexReport({0, 0x0d, 5, 0xff, 5, 0, 0, 0, 0xe9})};
        QTest::newRow("indicator colours")
            << QStringList{"set", "dpi-colors", "#ff0000,#0000ff,#00ff00,#ff00ff,#ffff00,#00ffff,#ffffff,#000000"}
            << QStringList{hexReport({0, 0x10, 0x01, 0x18, 0, 0, 0, 0, 0xd6}),
                           dataReport(QByteArray::fromHex("ff00000000ff00ff00ff00ffffff0000ffffffffff000000"))};
        // scroll-swap sends two reads before the write, and all three reports are expected, not
        // just the last.
        QTest::newRow("scroll swap") << QStringList{"set", "scroll-swap", "on"}
                                     << QStringList{hexReport({0, 0x83, 0, 0, 0, 0, 0, 0, 0x7c}),
                                                    hexReport({0, 0x81, 0, 0, 0, 0, 0, 0, 0x7e}),
                                                    hexReport({0, 0x03, 0, 0x01, 0x40, 0, 0, 0, 0xbb})};
    }

    void settingsSendTheirBytes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, sent);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        // Comparing the whole lists also checks how many reports were sent and in what order.
        QCOMPARE(result.sent, sent);
    }

    void bindingWritesTheWholeMatrix()
    {
        const Run result = run({QStringLiteral("bind"), QStringLiteral("4"), QStringLiteral("combo"), QStringLiteral("L Ctrl+C")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.sent.size(), 6);  // scroll swap read-modify-write, then 12H and two data reports
        QCOMPARE(result.sent.at(3), hexReport({0, 0x12, 0x01, 0x40, 0x08, 0, 0, 0, 0xa4}));
        // Dropping the leading zero byte (two hex characters) leaves 32 bytes per data report.
        // Together the two make a 64-byte matrix of 4-byte entries.
        const QByteArray matrix = QByteArray::fromHex(result.sent.at(4).mid(2).toLatin1())
                                  + QByteArray::fromHex(result.sent.at(5).mid(2).toLatin1());
        QCOMPARE(matrix.mid(0, 4), QByteArray::fromHex("0100f000"));  // left click untouched
        // Button 4 sits at offset 12, three 4-byte entries in.
        QCOMPARE(matrix.mid(12, 4), QByteArray::fromHex("00010600"));
        // Bytes 28 to 51, the six entries from the eighth on, must hold these fixed values too, so
        // the bind writes more than the one entry it changes.
        QCOMPARE(matrix.mid(28, 24), QByteArray::fromHex("070003000500030003008a01030023020300940100000000"));

        // show numbers buttons from index 0, so index 3 is the button bound as 4 and index 0 is
        // button 1.
        const QJsonArray buttons = show().value(QStringLiteral("buttons")).toArray();
        QCOMPARE(buttons.at(3).toObject().value(QStringLiteral("action")).toString(), QStringLiteral("combo L Ctrl+C"));
        QCOMPARE(buttons.at(0).toObject().value(QStringLiteral("action")).toString(), QStringLiteral("mouse left"));
    }

    void macroBindingTakesTheLowestFreeSlot()
    {
        // The first macro created in a fresh folder is named "Macro. 001".
        QCOMPARE(run({QStringLiteral("macro"), QStringLiteral("new")}).out.trimmed(), QStringLiteral("Macro. 001"));
        QFile macro(m_dir->filePath(QStringLiteral("modules/macro/Macro. 001.bin")));
        // This appends the events here and rewrites the count below, the same two edits newMacro
        // makes in one pass.
        QVERIFY(macro.open(QIODevice::Append));
        macro.write("\n[macro]\n0=A    [Down]\n1=A      [Up]\n");
        macro.close();
        {
            // The inner QFile closes when this block ends, so the edited file is on disk before
            // the tool runs.
            QFile config(macro.fileName());
            QVERIFY(config.open(QIODevice::ReadOnly));
            QByteArray text = config.readAll();
            config.close();
            text.replace("total=0", "total=2");
            QVERIFY(config.open(QIODevice::WriteOnly));
            config.write(text);
        }
        const Run result = run({QStringLiteral("bind"), QStringLiteral("2"), QStringLiteral("macro"),
                                QStringLiteral("Macro. 001"), QStringLiteral("normal"), QStringLiteral("3")});
        QCOMPARE(result.exitCode, 0);
        // The third byte, 0x01, matches the "(slot 1)" that macro list shows below. One data
        // report carrying the macro follows.
        QCOMPARE(result.sent.first(), hexReport({0, 0x13, 0x01, 0x80, 0, 0, 0, 0, 0x6b}));
        QCOMPARE(result.sent.at(1), dataReport(QByteArray::fromHex("0003010481040000")));
        const QJsonObject shown = show();
        QCOMPARE(shown.value(QStringLiteral("buttons")).toArray().at(1).toObject().value(QStringLiteral("action")).toString(),
                 QStringLiteral("macro \"Macro. 001\" normal x3"));
        QVERIFY(run({QStringLiteral("macro"), QStringLiteral("list")}).out.contains(QStringLiteral("(slot 1)")));
        QCOMPARE(run({QStringLiteral("unbind"), QStringLiteral("2")}).exitCode, 0);
        // Unbinding the only button that plays the macro frees its slot, so no line shows a slot
        // any more.
        QVERIFY(!run({QStringLiteral("macro"), QStringLiteral("list")}).out.contains(QStringLiteral("(slot")));
    }

    void macroSlotsAreSharedByAllProfiles()
    {
        const QString first = newMacro();
        const QString second = newMacro();
        QCOMPARE(run({QStringLiteral("bind"), QStringLiteral("5"), QStringLiteral("macro"), first}).exitCode, 0);
        // Switches from P01 so that the same button on another profile is bound next.
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("2")}).exitCode, 0);
        const Run bound = run({QStringLiteral("bind"), QStringLiteral("5"), QStringLiteral("macro"), second});
        QCOMPARE(bound.exitCode, 0);
        // The second macro gets slot 2, seen as third byte 0x02, because the first macro keeps
        // slot 1 for P01.
        QCOMPARE(bound.sent.first(), hexReport({0, 0x13, 0x02, 0x80, 0, 0, 0, 0, 0x6a}));
        QCOMPARE(placedMacros(), QStringList({first + "=1", second + "=2"}));

        // P01 still plays the first macro, so unbinding here frees only the second.
        QCOMPARE(run({QStringLiteral("unbind"), QStringLiteral("5")}).exitCode, 0);
        QCOMPARE(placedMacros(), QStringList({first + "=1"}));
        // Binding the first macro on P02 as well means both profiles play it, so unbinding it on
        // P01 alone must keep slot 1.
        QCOMPARE(run({QStringLiteral("bind"), QStringLiteral("5"), QStringLiteral("macro"), first}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("1")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("unbind"), QStringLiteral("5")}).exitCode, 0);
        QCOMPARE(placedMacros(), QStringList({first + "=1"}));
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("2")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("unbind"), QStringLiteral("5")}).exitCode, 0);
        // The slot is freed only once no button on any profile plays the macro.
        QVERIFY(placedMacros().isEmpty());
    }

    void aStaleOrOutOfRangeClaimIsNotReused()
    {
        const QString stale = newMacro();
        const QString wide = newMacro();
        {
            // Both QSettings objects write their files when this block ends, before the tool lists
            // the macros.
            QSettings config(m_dir->filePath(QStringLiteral("modules/macro/%1.bin").arg(wide)), QSettings::IniFormat);
            // config/index 12 lists as slot 13 and index 0 as slot 1, so the listed slot is the
            // index plus one. Slot 13 lies beyond the 12 slots the refusal test names.
            config.setValue(QStringLiteral("config/index"), 12);
            config.setValue(QStringLiteral("config/did"), 1);
            QSettings other(m_dir->filePath(QStringLiteral("modules/macro/%1.bin").arg(stale)), QSettings::IniFormat);
            other.setValue(QStringLiteral("config/index"), 0);
            other.setValue(QStringLiteral("config/did"), 1);
        }
        // Both claims are listed even though no button plays either macro.
        QCOMPARE(placedMacros(), QStringList({stale + "=1", wide + "=13"}));
        const Run bound = run({QStringLiteral("bind"), QStringLiteral("2"), QStringLiteral("macro"), wide});
        QCOMPARE(bound.exitCode, 0);
        QCOMPARE(bound.sent.first(), hexReport({0, 0x13, 0x01, 0x80, 0, 0, 0, 0, 0x6b}));
        // Binding wide moves it to slot 1, since the stale claim did not keep that slot, and the
        // stale macro drops out of the list.
        QCOMPARE(placedMacros(), QStringList({wide + "=1"}));
    }

    void aThirteenthMacroIsRefused()
    {
        // Twelve entries with third fields 1 to 12 on profile 3, which the tool must treat as all
        // 12 slots taken.
        QMap<int, QString> full;
        for (int entry = 0; entry < 12; ++entry)
            full.insert(entry, QStringLiteral("9,0,%1,0").arg(entry + 1));
        storeButtons(3, full);
        const QString extra = newMacro();
        const Run refused = run({QStringLiteral("bind"), QStringLiteral("4"), QStringLiteral("macro"), extra});
        QCOMPARE(refused.exitCode, 1);
        // The refusal is a single line of stderr.
        QCOMPARE(refused.err.count('\n'), 1);
        QVERIFY2(refused.err.contains(QLatin1String("12 macro slots")), qPrintable(refused.err));
        // Unlike badValuesChangeNothing, this checks only that the second byte is 0x80 or more,
        // not the report length.
        for (const QString &report : refused.sent)
            QVERIFY2(report.mid(2, 2).toInt(nullptr, 16) >= 0x80, qPrintable(report));
        QVERIFY(placedMacros().isEmpty());
        // Button 4 keeps the action it had before.
        QCOMPARE(show().value(QStringLiteral("buttons")).toArray().at(3).toObject().value(QStringLiteral("action")).toString(),
                 QStringLiteral("mouse b5"));
    }

    void recordingIsRefusedOnWayland_data()
    {
        QTest::addColumn<QStringList>("environment");
        // Either the wayland session type, or WAYLAND_DISPLAY set inside an x11 session, must
        // trigger the refusal.
        QTest::newRow("session type") << QStringList{"XDG_SESSION_TYPE=wayland"};
        QTest::newRow("compositor socket") << QStringList{"XDG_SESSION_TYPE=x11", "WAYLAND_DISPLAY=wayland-0"};
    }

    void recordingIsRefusedOnWayland()
    {
        QFETCH(QStringList, environment);
        const QString name = newMacro();
        const Run refused = run({QStringLiteral("macro"), QStringLiteral("record"), name, QStringLiteral("--seconds"),
                                 QStringLiteral("1")},
                                environment);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QLatin1String("Wayland")), qPrintable(refused.err));
        // The absence of "Recording" shows it refuses before recording starts.
        QVERIFY(!refused.err.contains(QLatin1String("Recording")));
        // The macro still holds exactly the two events newMacro wrote.
        QCOMPARE(run({QStringLiteral("macro"), QStringLiteral("show"), name}).out,
                 QStringLiteral("A    [Down]\nA      [Up]\n"));
    }

    // The memory settings backend has the pointer keys but no wheel lines anywhere.
    void aPointerSettingTheDesktopCannotTakeFails()
    {
        const Run result = run({QStringLiteral("set"), QStringLiteral("scroll-lines"), QStringLiteral("3")});
        QCOMPARE(result.exitCode, 1);
        // stderr is compared whole, including the program prefix and the trailing newline.
        QCOMPARE(result.err, QStringLiteral("velka-r24-cli: scroll-lines is not supported on this desktop\n"));
    }

    void showReflectsTheSettings()
    {
        // These runs' results are not checked; only what show reports afterwards matters.
        run({QStringLiteral("set"), QStringLiteral("dpi"), QStringLiteral("250,2500,off,4000")});
        run({QStringLiteral("set"), QStringLiteral("lighting"), QStringLiteral("yo-yo"), QStringLiteral("--speed"), QStringLiteral("0")});
        run({QStringLiteral("set"), QStringLiteral("double-click"), QStringLiteral("5")});
        const QJsonObject shown = show();
        // "off" comes back as 0, and stages after the fourth also read 0, for eight values in all.
        QCOMPARE(shown.value(QStringLiteral("dpiStages")).toArray().toVariantList(),
                 QVariantList({250, 2500, 0, 4000, 0, 0, 0, 0}));
        const QJsonObject lighting = shown.value(QStringLiteral("lighting")).toObject();
        QCOMPARE(lighting.value(QStringLiteral("effect")).toString(), QStringLiteral("yo-yo"));
        QCOMPARE(lighting.value(QStringLiteral("speed")).toInt(), 0);
        QCOMPARE(shown.value(QStringLiteral("doubleClick")).toInt(), 5);
        QCOMPARE(shown.value(QStringLiteral("reportRate")).toInt(), 500);  // the default profile's rate
    }

    void profilesRoundTrip()
    {
        const QString exported = m_dir->filePath(QStringLiteral("first.pf"));
        // Stage 4 is set on profile 1, which the export below copies.
        run({QStringLiteral("set"), QStringLiteral("stage"), QStringLiteral("4")});
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("export"), QStringLiteral("1"), exported}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("import"), QStringLiteral("7"), exported}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("7")}).exitCode, 0);
        // "profile list" marks the current profile with "* ".
        QVERIFY(run({QStringLiteral("profile"), QStringLiteral("list")}).out.contains(QStringLiteral("* P07")));
        QCOMPARE(show().value(QStringLiteral("currentStage")).toInt(), 4);
        QCOMPARE(run({QStringLiteral("profile"), QStringLiteral("reset"), QStringLiteral("7")}).exitCode, 0);
        // The reset drops the imported stage 4, after which the profile reports stage 2.
        QCOMPARE(show().value(QStringLiteral("currentStage")).toInt(), 2);
    }

    void helpOnEveryLevel()
    {
        // At every level, help goes to stdout with exit code 0, unlike running with no command,
        // which exits 2 with usage on stderr.
        for (const QStringList &arguments : {QStringList{"--help"}, QStringList{"set", "--help"}, QStringList{"bind", "--help"},
                                             QStringList{"macro", "--help"}, QStringList{"profile", "--help"}, QStringList{"show", "--help"}}) {
            const Run result = run(arguments);
            QCOMPARE(result.exitCode, 0);
            QVERIFY(result.out.startsWith(QLatin1String("Usage:")));
        }
    }
};

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
