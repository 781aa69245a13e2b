// SPDX-License-Identifier: GPL-2.0-or-later
// The tool's exit status against a failing mouse, and two tools at once:
// every device failure is exit 1 with one line, a failed read is never
// written back, and two processes never mix their exchanges on the wire.
#include "device/ProcessLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one tool run: exitCode stays -1 when finish() saw no normal exit within its wait, so
// a hang or crash fails every exit-code comparison.
struct Run {
    int exitCode = -1;
    QString err;
};

// One line of the virtual mouse's shared trace.
struct Traced {
    // Each trace line is "pid kind hex", split on single spaces by trace(); the pid is what lets
    // twoToolsNeverInterleave tell the two processes apart.
    QString pid;
    QString kind;  // "command" or "data"
    QByteArray report;
};

// Eight colours, used both as a failing command and as the second tool in twoToolsNeverInterleave.
const QString colours = QStringLiteral("#ff0000,#00ff00,#0000ff,#ffffff,#ff00ff,#ffff00,#00ffff,#000000");

} // namespace

// Runs the tool as a child process with "--emulate", so every device exchange goes to the virtual
// mouse and is appended to a trace file in the per-test temporary directory.
class CliOutcomesTest : public QObject {
    Q_OBJECT

private:
    // Recreated by init() before every test function and data row, so the trace, lock directory
    // and profiles start empty each time.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // The process is parented to the test object, but finish() deletes it; callers must pass every
    // started process to finish().
    QProcess *start(const QStringList &arguments, const QByteArray &faults = {})
    {
        auto *process = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The memory GSettings backend keeps the tool's settings out of the real user's
        // configuration.
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        // The child's runtime directory is the same folder anotherProcessHoldingTheMouseIsBusy
        // hands to ProcessLock, so both see the same lock file.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        // Every run appends to this one trace file, which is why the concurrent test can read both
        // processes from it afterwards.
        environment.insert(QStringLiteral("VELKA_R24_EMULATOR_TRACE"), path(QStringLiteral("trace")));
        // An empty faults argument leaves the variable unset rather than set to nothing, so the
        // emulator runs without faults.
        if (!faults.isEmpty())
            environment.insert(QStringLiteral("VELKA_R24_EMULATOR_FAULTS"), QString::fromUtf8(faults));
        process->setProcessEnvironment(environment);
        // "--emulate" always comes first, ahead of the command words.
        process->start(m_program, QStringList{QStringLiteral("--emulate")} + arguments);
        return process;
    }

    // Waits up to 60 s; standard error is read only after a normal exit, so a killed or hung tool
    // yields an empty err as well as exit code -1.
    Run finish(QProcess *process)
    {
        Run result;
        if (process->waitForFinished(60000) && process->exitStatus() == QProcess::NormalExit) {
            result.exitCode = process->exitCode();
            result.err = QString::fromUtf8(process->readAllStandardError());
        }
        delete process;
        return result;
    }

    // Start and finish in one call, for tests that run a single tool at a time.
    Run run(const QStringList &arguments, const QByteArray &faults = {}) { return finish(start(arguments, faults)); }

    // Parses the whole trace file; a missing file gives an empty list, which the busy test relies
    // on to prove nothing reached the mouse.
    QList<Traced> trace() const
    {
        QList<Traced> lines;
        QFile file(path(QStringLiteral("trace")));
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        // The trailing newline leaves an empty last piece; it and any line without exactly three
        // fields are dropped by the size check.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3)
                lines.append({QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]), QByteArray::fromHex(parts[2])});
        }
        return lines;
    }

    // Command codes the mouse received, the handshake (code 00) left out.
    QList<int> commandCodes() const
    {
        QList<int> codes;
        // Only 9-byte command reports count; the second byte is the code, and uchar keeps codes of
        // 0x80 and above positive instead of negative char values.
        for (const Traced &line : trace())
            if (line.kind == QLatin1String("command") && line.report.size() == 9 && line.report.at(1) != 0)
                codes << uchar(line.report.at(1));
        return codes;
    }

private slots:
    // Gives the tool a fresh copy of itself beside a modules/setting folder holding pD.bin and an
    // empty runtime folder for locks.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_program = path(QStringLiteral("velka-r24-cli"));
        // QVERIFY in init() aborts the current test function if the copy fails, so no test runs
        // against a missing binary.
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/velka-r24-cli"), m_program));
        QVERIFY(QDir().mkpath(path(QStringLiteral("modules/setting"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("runtime"))));
        QVERIFY(QFile::copy(QStringLiteral(VELKA_SOURCE_DIR "/resources/modules/setting/pD.bin"),
                            path(QStringLiteral("modules/setting/pD.bin"))));
    }

    // Builds one row per command and fault: nine commands times three faults make 27 rows, plus
    // two single cases, 29 in all.
    void deviceFailuresAreExitOne_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("faults");
        const QList<QStringList> commands = {
            {QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("500")},
            {QStringLiteral("set"), QStringLiteral("dpi"), QStringLiteral("400,800")},
            {QStringLiteral("set"), QStringLiteral("stage"), QStringLiteral("2")},
            {QStringLiteral("set"), QStringLiteral("colors"), colours},
            {QStringLiteral("set"), QStringLiteral("lighting"), QStringLiteral("static")},
            {QStringLiteral("set"), QStringLiteral("scroll-swap"), QStringLiteral("on")},
            {QStringLiteral("bind"), QStringLiteral("4"), QStringLiteral("key"), QStringLiteral("A")},
            {QStringLiteral("unbind"), QStringLiteral("4")},
            {QStringLiteral("profile"), QStringLiteral("switch"), QStringLiteral("2")},
        };
        // The handshake's one command report always passes.
        const QList<QPair<const char *, QByteArray>> faults = {
            {"rejected report", R"({"reject": "featureSent", "rejectAfter": 1})"},
            {"unplugged", R"({"unplugAtReport": 2})"},
            {"timed out", R"({"timeOutAfter": 1, "timeOutMs": 2500})"},
        };
        // Row names read like "set rate 500, timed out", the command joined with blanks and the
        // fault's label appended.
        for (const QStringList &command : commands)
            for (const auto &fault : faults)
                QTest::newRow(qPrintable(command.join(QLatin1Char(' ')) + QStringLiteral(", ") + QLatin1String(fault.first)))
                    << command << fault.second;
        // Same command as the matrix, but the unplug comes one report later than the matrix row's.
        QTest::newRow("set colors, unplugged before the block")
            << QStringList{QStringLiteral("set"), QStringLiteral("colors"), colours} << QByteArray(R"({"unplugAtReport": 3})");
        // Here the data report is refused rather than the command report the "rejected report"
        // rows refuse.
        QTest::newRow("bind, rejected data report")
            << QStringList{QStringLiteral("bind"), QStringLiteral("4"), QStringLiteral("key"), QStringLiteral("B")}
            << QByteArray(R"({"reject": "output"})");
    }

    // Whatever the command and fault, the tool must exit 1 and explain itself.
    void deviceFailuresAreExitOne()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, faults);
        const Run result = run(arguments, faults);
        QCOMPARE(result.exitCode, 1);
        // Exactly one newline means one line of error text, with the tool's name as prefix; the
        // message is printed on failure to show what came instead.
        QVERIFY2(result.err.startsWith(QLatin1String("velka-r24-cli: ")) && result.err.count(QLatin1Char('\n')) == 1,
                 qPrintable(result.err));
        QVERIFY2(result.err.contains(QLatin1String("mouse")), qPrintable(result.err));
    }

    // Each row pairs a command with a spoiled answer to one get and lists the set codes that must
    // then never appear in the trace.
    void failedReadsAreNotWrittenBack_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("faults");
        QTest::addColumn<QList<int>>("neverSent");
        const QStringList bind = {QStringLiteral("bind"), QStringLiteral("4"), QStringLiteral("key"), QStringLiteral("A")};
        const QStringList unbind = {QStringLiteral("unbind"), QStringLiteral("4")};
        const QStringList swap = {QStringLiteral("set"), QStringLiteral("scroll-swap"), QStringLiteral("on")};
        const QStringList dpi = {QStringLiteral("set"), QStringLiteral("dpi"), QStringLiteral("400,800")};
        // Each pair is a row label and the emulator's name for the way the answer is spoiled.
        const QList<QPair<const char *, const char *>> spoilers = {
            {"garbled", "badChecksum"}, {"foreign", "wrongCommand"}, {"short", "shortReport"}};
        for (const auto &spoiler : spoilers) {
            // Both get codes are tried for each spoiler; with three commands per get this makes 18
            // rows, plus three dpi rows, 21 in all.
            for (int get : {0x83, 0x81}) {
                // The %2 placeholder receives the code in decimal, so 0x83 is written into the
                // JSON as 131.
                const QByteArray faults = QStringLiteral(R"({"answerFault": "%1", "answerFaultCode": %2})")
                                              .arg(QLatin1String(spoiler.second))
                                              .arg(get)
                                              .toUtf8();
                // The code is printed in base 16, giving suffixes like ", 83 garbled" or ", 81
                // foreign".
                const QString suffix = QStringLiteral(", %1 %2").arg(get, 0, 16).arg(QLatin1String(spoiler.first));
                // bind and unbind may send neither code 0x03 nor 0x12 after the spoiled read;
                // scroll-swap only has 0x03 to withhold.
                QTest::newRow(qPrintable(QStringLiteral("bind") + suffix)) << bind << faults << QList<int>{0x03, 0x12};
                QTest::newRow(qPrintable(QStringLiteral("unbind") + suffix)) << unbind << faults << QList<int>{0x03, 0x12};
                QTest::newRow(qPrintable(QStringLiteral("scroll-swap") + suffix)) << swap << faults << QList<int>{0x03};
            }
            // 131 is 0x83 in decimal, the same code the loop above spoils for the other commands.
            const QByteArray typeFault =
                QStringLiteral(R"({"answerFault": "%1", "answerFaultCode": 131})").arg(QLatin1String(spoiler.second)).toUtf8();
            QTest::newRow(qPrintable(QStringLiteral("dpi, sensor type ") + QLatin1String(spoiler.first)))
                << dpi << typeFault << QList<int>{0x11};
        }
    }

    // Besides exit 1 and the checks message, the trace is scanned: any forbidden code that reached
    // the mouse fails the row and is printed in hex.
    void failedReadsAreNotWrittenBack()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, faults);
        QFETCH(QList<int>, neverSent);
        const Run result = run(arguments, faults);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QLatin1String("answer failed its checks")), qPrintable(result.err));
        for (int code : commandCodes())
            QVERIFY2(!neverSent.contains(code), qPrintable(QString::number(code, 16)));
    }

    // The denial message must name the interface and point to the udev rule, compared whole
    // including its newline.
    void deniedInterfaceIsNamed()
    {
        const Run result = run({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("500")},
                               R"({"permissionDenied": true})");
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err,
                 QStringLiteral("velka-r24-cli: permission denied on virtual/data: install the udev rule, see README\n"));
    }

    // Holds the mouse's lock from this test process and checks the tool backs off without touching
    // the device.
    void anotherProcessHoldingTheMouseIsBusy()
    {
        // ProcessLock in this process must look in the same runtime folder start() gives the
        // child; it is unset again at the end.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path(QStringLiteral("runtime"))));
        ProcessLock window;
        // The key "virtual/data" is the same interface name the denial message uses.
        QVERIFY(window.tryAcquire(QStringLiteral("virtual/data")));
        const Run busy = run({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("500")});
        QCOMPARE(busy.exitCode, 1);
        QCOMPARE(busy.err, QStringLiteral("velka-r24-cli: device busy: another program is talking to the mouse\n"));
        // An empty trace shows the busy tool sent not even a handshake.
        QVERIFY(trace().isEmpty());

        // The lock file outlives its holder, but not its hold.
        window.release();
        // After release the file is still on disk, yet the next run gets the lock, so the file's
        // presence alone must not mean busy.
        QVERIFY(QFile::exists(ProcessLock::lockFilePath(QStringLiteral("virtual/data"))));
        QCOMPARE(run({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("500")}).exitCode, 0);
        // The busy run left no trace, so the only non-handshake code here is the one set command
        // from the successful run.
        QCOMPARE(commandCodes(), QList<int>{0x01});
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // Starts a bind and a colours command at the same moment, five times over, and checks from the
    // shared trace that their exchanges never mix.
    void twoToolsNeverInterleave()
    {
        for (int round = 0; round < 5; ++round) {
            // Alternating A and B gives each round's bind a different key from the previous
            // round's.
            QProcess *bind = start({QStringLiteral("bind"), QStringLiteral("4"), QStringLiteral("key"),
                                    round % 2 ? QStringLiteral("A") : QStringLiteral("B")});
            QProcess *paint = start({QStringLiteral("set"), QStringLiteral("colors"), colours});
            // Both processes are started before either is awaited, so they really run side by
            // side.
            const Run first = finish(bind);
            const Run second = finish(paint);
            QCOMPARE(first.exitCode, 0);
            QCOMPARE(second.exitCode, 0);
        }
        // Every data report follows its own process's command report, with
        // nothing of the other process in between.
        const QList<Traced> lines = trace();
        // The pid of the most recent command report; each data report must come from that same
        // process.
        QString owner;
        int blocks = 0;
        QSet<QString> pids;
        // A data line before any command line would meet an empty owner and fail the comparison.
        for (const Traced &line : lines) {
            pids.insert(line.pid);
            if (line.kind == QLatin1String("command")) {
                owner = line.pid;
            } else {
                QCOMPARE(line.pid, owner);
                ++blocks;
            }
        }
        // Five rounds of two processes give ten distinct pids; fewer would mean some process never
        // reached the mouse.
        QCOMPARE(pids.size(), 10);
        // At least 15 data reports make sure the ownership check above actually ran on a
        // meaningful number of lines.
        QVERIFY(blocks >= 15);
    }
};

// No GUI application is needed, as the tests only start processes and read files.
QTEST_GUILESS_MAIN(CliOutcomesTest)
#include "tst_cli_outcomes.moc"
