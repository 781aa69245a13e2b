// SPDX-License-Identifier: GPL-2.0-or-later
// Several of our processes on one folder, and processes killed mid-write:
// new files claim distinct names, a read-modify-write of a profile is not
// mixed with a replacement of it, whatever a killed process leaves behind
// never blocks and is cleared, and every file stays an old or a new
// complete version.
#include "ToolFolder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QRandomGenerator>
#include <QSet>

#include <csignal>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A profile unlike the shipped default in every part the commands below touch.
const QByteArray otherProfile = "[keydefine_J2]\n0=1, 0, 240, 0\n1=1, 0, 241, 0\n3=1, 0, 5, 0\n5=1, 0, 6, 0\n"
                                "\n[sensor]\nreportRate_J2=8\nstage_J2=5\n";
const QByteArray macroA = "[config]\ndid=-1\nindex=-1\nrepeat=1\ntotal=2\n\n[macro]\n0=A    [Down]\n1=A      [Up]\n";
const QByteArray macroB = "[config]\ndid=-1\nindex=-1\nrepeat=3\ntotal=2\n\n[macro]\n0=\\x25ba    [Down]\n1=\\x25ba      [Up]\n";

// A process id that no longer runs.
qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"));
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

bool leaveLock(const QString &path, qint64 pid)
{
    return writeFile(path, QByteArray::number(pid) + "\nvelka-r24-cli\n" + QSysInfo::machineHostName().toUtf8() + '\n');
}

bool leaveOld(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("partial") == 7 && file.flush()
        && file.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime);
}

} // namespace

class FileRacesTest : public QObject {
    Q_OBJECT

private slots:
    void concurrentCreatorsGetDistinctNames_data()
    {
        QTest::addColumn<int>("creators");
        QTest::newRow("2") << 2;
        QTest::newRow("8") << 8;
        QTest::newRow("16") << 16;
    }

    void concurrentCreatorsGetDistinctNames()
    {
        QFETCH(int, creators);
        ToolFolder tool;
        QVERIFY(tool.ok);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < creators; ++i)
            processes.emplace_back(tool.start({"macro", "new"}));
        QSet<QString> names;
        for (auto &process : processes) {
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitCode(), 0);
            names.insert(QString::fromUtf8(process->readAllStandardOutput()).trimmed());
        }
        QCOMPARE(names.size(), creators);
        const QStringList files = QDir(tool.macros).entryList({QStringLiteral("*.bin")}, QDir::Files);
        QCOMPARE(files.size(), creators);
        for (const QString &file : files)
            QCOMPARE(readAll(tool.macros + QLatin1Char('/') + file),
                     QByteArray("[config]\ndid=-1\nindex=-1\nrepeat=1\ntotal=0\n"));
    }

    // Either order of the two is a complete result; a bind that read the
    // old profile and wrote over the imported one is not.
    void bindAndImportEndInOneOfTwoResults()
    {
        ToolFolder tool, reference;
        QVERIFY(tool.ok && reference.ok);
        const QString imported = tool.path(QStringLiteral("other.pf"));
        QVERIFY(writeFile(imported, otherProfile));
        const QStringList bind{"bind", "4", "key", "B"};
        const QStringList import{"profile", "import", "1", imported};
        QCOMPARE(reference.run(import).exitCode, 0);
        QCOMPARE(reference.run(bind).exitCode, 0);
        const QByteArray importThenBind = readAll(reference.settings + QStringLiteral("/p1.bin"));
        QVERIFY(importThenBind != otherProfile);

        for (int round = 0; round < 16; ++round) {
            // Every other pair starts with the profile missing, so both make it at once.
            QFile::remove(tool.settings + QStringLiteral("/p1.bin"));
            if (round % 4 < 2)
                QCOMPARE(tool.run({"profile", "list"}).exitCode, 0);
            std::unique_ptr<QProcess> first(tool.start(round % 2 ? bind : import));
            std::unique_ptr<QProcess> second(tool.start(round % 2 ? import : bind));
            QVERIFY(first->waitForFinished(60000) && second->waitForFinished(60000));
            QCOMPARE(first->exitCode() + second->exitCode(), 0);
            const QByteArray result = readAll(tool.settings + QStringLiteral("/p1.bin"));
            QVERIFY2(result == otherProfile || result == importThenBind, result.constData());
        }
    }

    void leftoversOfKilledProcessesNeverBlock()
    {
        ToolFolder tool;
        QVERIFY(tool.ok);
        QCOMPARE(tool.run({"macro", "new"}).exitCode, 0);
        const QString chosen = tool.path(QStringLiteral("b.mc"));
        QVERIFY(writeFile(chosen, macroB));
        const qint64 ended = endedProcessId();
        const QStringList locks = {tool.settings + "/.update.lock", tool.settings + "/p1.bin.lock",
                                   tool.settings + "/apConfig.bin.lock", tool.macros + "/.update.lock",
                                   tool.macros + "/Macro. 001.bin.lock"};
        for (const QString &lock : locks)
            QVERIFY(leaveLock(lock, ended));
        const QStringList stale = {tool.settings + "/p1.bin.Xy12Ab", tool.settings + "/.new-q1w2e3",
                                   tool.macros + "/Macro. 001.bin.9zZ9zZ"};
        for (const QString &file : stale)
            QVERIFY(leaveOld(file));
        // A temporary of a process that may still be writing stays.
        const QString fresh = tool.settings + "/p2.bin.Fresh1";
        QVERIFY(writeFile(fresh, "being written"));

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(tool.run({"set", "rate", "500"}).exitCode, 0);
        QCOMPARE(tool.run({"bind", "4", "key", "B"}).exitCode, 0);
        QCOMPARE(tool.run({"macro", "import", "Macro. 001", chosen}).exitCode, 0);
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        for (const QString &file : locks + stale)
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        QVERIFY(QFileInfo::exists(fresh));
        QCOMPARE(readAll(tool.macros + "/Macro. 001.bin"), macroB);
    }

    void emptyLocksOfKilledProcessesNeverBlock_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::newRow("just left") << 0;
        QTest::newRow("long ago") << 120;
    }

    // A process killed between making a lock file (or the guard of its
    // removal) and writing itself into it leaves the file empty.
    void emptyLocksOfKilledProcessesNeverBlock()
    {
        QFETCH(int, ageSeconds);
        ToolFolder tool;
        QVERIFY(tool.ok);
        QCOMPARE(tool.run({"macro", "new"}).exitCode, 0);
        const QString chosen = tool.path(QStringLiteral("b.mc"));
        QVERIFY(writeFile(chosen, macroB));
        // A stale lock whose removal guard is stale too, and the guard's own
        // guard left empty: the chain a kill during stale-lock removal leaves.
        const qint64 ended = endedProcessId();
        QVERIFY(leaveLock(tool.settings + "/.update.lock", ended));
        QVERIFY(leaveLock(tool.settings + "/.update.lock.rmlock", ended));
        const QStringList locks = {tool.settings + "/.update.lock.rmlock.rmlock", tool.macros + "/.update.lock",
                                   tool.macros + "/.update.lock.rmlock"};
        for (const QString &lock : locks) {
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
        }

        QElapsedTimer timer;
        timer.start();
        const ToolFolder::Run set = tool.run({"set", "rate", "500"});
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        const ToolFolder::Run import = tool.run({"macro", "import", "Macro. 001", chosen});
        QVERIFY2(import.exitCode == 0, qPrintable(import.err));
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        for (const QString &lock : locks)
            QVERIFY2(!QFileInfo::exists(lock) || QFileInfo(lock).size() > 0, qPrintable(lock));
        QCOMPARE(readAll(tool.macros + "/Macro. 001.bin"), macroB);
    }

    // Kills the tool at random points of profile and macro writes: every
    // file is afterwards one of the complete versions those writes make.
    void killedWritesLeaveCompleteFiles()
    {
        ToolFolder tool, reference;
        QVERIFY(tool.ok && reference.ok);
        const QString profileA = tool.path("a.pf"), profileB = tool.path("b.pf");
        const QString macroFileA = tool.path("a.mc"), macroFileB = tool.path("b.mc");
        QVERIFY(writeFile(profileA, otherProfile) && writeFile(macroFileA, macroA) && writeFile(macroFileB, macroB));
        QFile shipped(QStringLiteral(VELKA_SOURCE_DIR "/resources/modules/setting/pD.bin"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QVERIFY(writeFile(profileB, shipped.readAll()));

        // The complete versions of P01: either import, each followed by each rate.
        QSet<QByteArray> profiles{otherProfile, readAll(profileB)};
        for (const QString &base : {profileA, profileB})
            for (const char *rate : {"500", "1000"}) {
                QCOMPARE(reference.run({"profile", "import", "1", base}).exitCode, 0);
                QCOMPARE(reference.run({"set", "rate", rate}).exitCode, 0);
                profiles.insert(readAll(reference.settings + "/p1.bin"));
            }
        const QSet<QByteArray> macros{macroA, macroB};
        QCOMPARE(tool.run({"macro", "new"}).exitCode, 0);
        QCOMPARE(tool.run({"macro", "import", "Macro. 001", macroFileA}).exitCode, 0);
        QCOMPARE(tool.run({"profile", "import", "1", profileA}).exitCode, 0);

        const QList<QStringList> writes = {
            {"profile", "import", "1", profileA}, {"profile", "import", "1", profileB},
            {"set", "rate", "500"}, {"set", "rate", "1000"},
            {"macro", "import", "Macro. 001", macroFileA}, {"macro", "import", "Macro. 001", macroFileB}};
        QRandomGenerator generator(11);
        int killed = 0;
        for (int round = 0; round < 40; ++round) {
            std::unique_ptr<QProcess> process(tool.start(writes.at(generator.bounded(int(writes.size())))));
            QVERIFY(process->waitForStarted());
            QThread::usleep(generator.bounded(60000));
            if (process->state() == QProcess::Running) {
                ::kill(pid_t(process->processId()), SIGKILL);
                ++killed;
            }
            QVERIFY(process->waitForFinished(60000));
            QVERIFY2(profiles.contains(readAll(tool.settings + "/p1.bin")), qPrintable(QString::number(round)));
            QVERIFY2(macros.contains(readAll(tool.macros + "/Macro. 001.bin")), qPrintable(QString::number(round)));
        }
        QVERIFY(killed > 0);
        // Whatever the kills left is cleared by the next start and blocks nothing.
        const ToolFolder::Run after = tool.run({"set", "rate", "500"});
        QVERIFY2(after.exitCode == 0, qPrintable(after.err));
        const QStringList left = QDir(tool.settings).entryList(QDir::Files | QDir::Hidden)
                                 + QDir(tool.macros).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : left)
            QVERIFY2(name.endsWith(QLatin1String(".bin")) || name.contains(QLatin1String(".bin.")), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(FileRacesTest)
#include "tst_file_races.moc"
