// Recording a macro from a terminal: keys typed anywhere on the desktop while
// the tool records become the macro's action lines.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class CliRecordTest : public QObject {
    Q_OBJECT

private slots:
    void recordsTypedKeys()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server: run through tests/run-with-xvfb.sh");
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("velka-r24-cli"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/velka-r24-cli"), program));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));

        QProcess create;
        create.setProcessEnvironment(environment);
        create.start(program, {QStringLiteral("macro"), QStringLiteral("new")});
        QVERIFY(create.waitForFinished(30000));
        const QString name = QString::fromUtf8(create.readAllStandardOutput()).trimmed();
        QCOMPARE(name, QStringLiteral("Macro. 001"));

        QProcess record;
        record.setProcessEnvironment(environment);
        record.start(program, {QStringLiteral("macro"), QStringLiteral("record"), name, QStringLiteral("--seconds"),
                               QStringLiteral("20")});
        QVERIFY(record.waitForStarted());
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT((said += record.readAllStandardError()).contains("Recording"), said.constData(), 10000);
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"),
                                                              QStringLiteral("40"), QStringLiteral("z"),
                                                              QStringLiteral("minus")}),
                 0);
        QTest::qWait(300);
        record.write("\n");  // Enter on the terminal stops
        QVERIFY(record.waitForFinished(10000));
        QCOMPARE(record.exitCode(), 0);
        const QByteArray summary = record.readAllStandardOutput();
        QVERIFY2(summary.contains("4 actions recorded"), summary.constData());

        QProcess show;
        show.setProcessEnvironment(environment);
        show.start(program, {QStringLiteral("macro"), QStringLiteral("show"), name});
        QVERIFY(show.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(show.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList({QStringLiteral("Z    [Down]"), QStringLiteral("Z      [Up]"),
                              QStringLiteral("- _    [Down]"), QStringLiteral("- _      [Up]")}));
    }
};

QTEST_GUILESS_MAIN(CliRecordTest)
#include "tst_cli_record.moc"
