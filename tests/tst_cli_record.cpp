// SPDX-License-Identifier: GPL-2.0-or-later
// Recording a macro from a terminal: keys typed anywhere on the desktop while
// the tool records become the macro's action lines.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Records macros from an X desktop: xdotool types keys while the tool's "macro record" runs, and
// "macro show" reads the result back from the emulated mouse's state file.
class CliRecordTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    // Built once in init() and shared by every tool and recording process.
    QProcessEnvironment m_environment;

    // Every command runs against mouse.json in the temporary folder, which keeps the virtual
    // mouse's state between runs.
    QStringList withDevice(const QStringList &arguments)
    {
        return QStringList{QStringLiteral("--emulate=") + m_dir->filePath(QStringLiteral("mouse.json"))} + arguments;
    }

    // Logs the arguments and error output on a timeout or unexpected exit code but still returns
    // standard output, so the caller's comparison reports the failure.
    QString tool(const QStringList &arguments, int expectedExit = 0)
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(m_program, withDevice(arguments));
        if (!process.waitForFinished(30000) || process.exitCode() != expectedExit)
            qWarning() << arguments << process.readAllStandardError();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // One entry per non-empty output line of "macro show".
    QStringList lines(const QString &name)
    {
        return tool({QStringLiteral("macro"), QStringLiteral("show"), name}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Starts recording into name and waits until the tool listens.
    bool startRecording(QProcess &record, const QString &name, int seconds)
    {
        record.setProcessEnvironment(m_environment);
        record.start(m_program, withDevice({QStringLiteral("macro"), QStringLiteral("record"), name,
                                            QStringLiteral("--seconds"), QString::number(seconds)}));
        // Stops at once if the tool could not be started.
        if (!record.waitForStarted())
            return false;
        // Error output may arrive in pieces, so it is gathered across polls until "Recording"
        // appears, for at most 10 s.
        QByteArray said;
        return QTest::qWaitFor([&] { return (said += record.readAllStandardError()).contains("Recording"); }, 10000);
    }

    // True only for exit code 0; a missing xdotool makes execute return a negative value and the
    // test fails.
    static bool xdotool(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
    }

private slots:
    void init()
    {
        // Skipped, not failed, when no X server is present.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server: run through tests/run-with-xvfb.sh");
        m_dir = std::make_unique<QTemporaryDir>();
        m_program = m_dir->filePath(QStringLiteral("velka-r24-cli"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/velka-r24-cli"), m_program));
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        // A fresh folder has no macros, so the first one is always named "Macro. 001", the name
        // every test records into.
        QCOMPARE(tool({QStringLiteral("macro"), QStringLiteral("new")}).trimmed(), QStringLiteral("Macro. 001"));
    }

    // The Enter that stops the recording is typed on this desktop too.
    void recordsTypedKeysButNotTheStoppingEnter()
    {
        // Twenty seconds is far longer than the test needs, so only the newline on standard input
        // ends this recording.
        QProcess record;
        QVERIFY(startRecording(record, QStringLiteral("Macro. 001"), 20));
        // z and minus are each pressed and released, which is the "4 actions" the summary must
        // report.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("z"),
                         QStringLiteral("minus")}));
        // Return is held down before the stopping newline is written and released only after the
        // tool exits, so its press falls inside the recording window.
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("Return")}));
        QTest::qWait(300);
        record.write("\n");
        QVERIFY(record.waitForFinished(10000));
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("Return")}));
        QCOMPARE(record.exitCode(), 0);
        const QByteArray summary = record.readAllStandardOutput();
        QVERIFY2(summary.contains("4 actions recorded"), summary.constData());
        // Only the two typed keys appear, each as a down and an up line.
        QCOMPARE(lines(QStringLiteral("Macro. 001")),
                 QStringList({QStringLiteral("Z    [Down]"), QStringLiteral("Z      [Up]"),
                              QStringLiteral("- _    [Down]"), QStringLiteral("- _      [Up]")}));
    }

    // A second recording that captures nothing must fail and leave the earlier recording in place.
    void anEmptyRecordingKeepsTheMacro()
    {
        QProcess first;
        QVERIFY(startRecording(first, QStringLiteral("Macro. 001"), 20));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("x")}));
        QTest::qWait(300);
        first.write("\n");
        QVERIFY(first.waitForFinished(10000));
        const QStringList before = lines(QStringLiteral("Macro. 001"));
        // One key typed gives a down and an up line.
        QCOMPARE(before.size(), 2);

        QProcess empty;
        // One second with nothing typed ends the recording with no actions.
        QVERIFY(startRecording(empty, QStringLiteral("Macro. 001"), 1));
        QVERIFY(empty.waitForFinished(10000));
        // Exit 1 together with "nothing recorded" marks the empty result as a failure, while the
        // macro's lines stay those of the first recording.
        QCOMPARE(empty.exitCode(), 1);
        QVERIFY(empty.readAllStandardError().contains("nothing recorded"));
        QCOMPARE(lines(QStringLiteral("Macro. 001")), before);
    }

    // The mouse plays what was recorded, not the macro it had before.
    void aMacroOnAButtonIsUploadedAgain()
    {
        // Binding first means the macro already sits on the mouse when it is recorded again.
        tool({QStringLiteral("bind"), QStringLiteral("2"), QStringLiteral("macro"), QStringLiteral("Macro. 001")});
        QProcess record;
        QVERIFY(startRecording(record, QStringLiteral("Macro. 001"), 20));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("z")}));
        QTest::qWait(300);
        record.write("\n");
        QVERIFY(record.waitForFinished(10000));
        QCOMPARE(record.exitCode(), 0);

        QFile state(m_dir->filePath(QStringLiteral("mouse.json")));
        QVERIFY(state.open(QIODevice::ReadOnly));
        // The emulator lists every report it received in the state file's "received" array, as hex
        // strings.
        const QJsonArray received = QJsonDocument::fromJson(state.readAll()).object().value(QStringLiteral("received")).toArray();
        QStringList sent;
        for (const QJsonValue &report : received)
            sent << report.toString();
        // The data report checked next must directly follow this command report in the list.
        const qsizetype command = sent.indexOf(QStringLiteral("00130180000000006b"));
        QVERIFY2(command >= 0, qPrintable(sent.join(' ')));
        // Play count 1, then Z down and up.
        QVERIFY2(sent.value(command + 1).startsWith(QLatin1String("000001011d811d")), qPrintable(sent.value(command + 1)));
    }
};

// A console application suffices, since keys are typed by xdotool, not by this process.
QTEST_GUILESS_MAIN(CliRecordTest)
#include "tst_cli_record.moc"
