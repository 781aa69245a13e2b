// SPDX-License-Identifier: GPL-2.0-or-later
// A save that fails is reported, never passed off as success: the tool ends
// with exit 1 naming the file and the reason, and nothing is half-changed.
// And the virtual mouse's state file is only ever a file that holds it.
#include "ToolFolder.h"

#include <QDirIterator>
#include <QMap>

namespace {

// Runs the command-line tool in a temporary ToolFolder and checks two things. First, with one
// folder or file made read-only, each saving command must end with exit 1 and a single error line
// naming the file, and a snapshot of the settings, macro and export folders must be the same after
// the command as before. Second, with --emulate pointed at anything other than a genuine state
// file or a path that does not exist yet, the tool must exit 2 with one line naming the path and
// leave both files as they were.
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

// Maps each file at the top level of each folder, hidden ones included, to its bytes, so a
// before/after comparison catches changed, new and removed files alike.
QMap<QString, QByteArray> snapshot(const QStringList &folders)
{
    QMap<QString, QByteArray> files;
    for (const QString &folder : folders)
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden); it.hasNext();) {
            const QString path = it.next();
            files.insert(path, readAll(path));
        }
    return files;
}

// Folders keep their execute bits so they can still be entered and listed; only write permission
// is taken away.
bool makeReadOnly(const QString &path)
{
    return QFile::setPermissions(path, QFileInfo(path).isDir() ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                                               : QFile::ReadOwner | QFile::ReadOther);
}

// A two-step macro file, used as the source for the import rows.
const QByteArray macro = "[config]\ndid=-1\nindex=-1\nrepeat=1\ntotal=2\n\n[macro]\n0=A    [Down]\n1=A      [Up]\n";

} // namespace

class SaveFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void readOnlyFilesFailTheCommand_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("readOnly");  // relative to the tool's folder
        QTest::addColumn<QString>("named");     // in the error
        const QStringList set{"set", "rate", "500"}, bind{"bind", "4", "key", "B"}, switchTo{"profile", "switch", "2"};
        // "@" stands for the tool's folder and is replaced in the test.
        const QStringList import{"macro", "import", "Macro. 001", "@/b.mc"}, exportTo{"macro", "export", "Macro. 001", "@/out/a.mc"};
        QTest::newRow("set, folder") << set << "modules/setting" << "p1.bin";
        QTest::newRow("set, profile") << set << "modules/setting/p1.bin" << "p1.bin";
        QTest::newRow("bind, folder") << bind << "modules/setting" << "p1.bin";
        QTest::newRow("bind, profile") << bind << "modules/setting/p1.bin" << "p1.bin";
        // A failed switch names the setting folder itself, not a single file.
        QTest::newRow("profile switch, folder") << switchTo << "modules/setting" << "modules/setting/";
        QTest::newRow("profile switch, profile") << switchTo << "modules/setting/p2.bin" << "p2.bin";
        QTest::newRow("macro import, folder") << import << "modules/macro" << "Macro. 001.bin";
        QTest::newRow("macro import, macro") << import << "modules/macro/Macro. 001.bin" << "Macro. 001.bin";
        QTest::newRow("macro export, folder") << exportTo << "out" << "a.mc";
        QTest::newRow("macro export, file") << exportTo << "out/a.mc" << "a.mc";
    }

    void readOnlyFilesFailTheCommand()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, readOnly);
        QFETCH(QString, named);
        ToolFolder tool;
        QVERIFY(tool.ok);
        QCOMPARE(tool.run({"macro", "new"}).exitCode, 0);
        QVERIFY(QDir().mkpath(tool.path("out")));
        QVERIFY(writeFile(tool.path("out/a.mc"), "an older export\n"));
        QVERIFY(writeFile(tool.path("b.mc"), macro));
        // tool.path("x") ends in "/x", and dropping those two characters leaves the folder path,
        // so "@/b.mc" becomes the b.mc written above.
        for (QString &argument : command)
            argument.replace(QLatin1Char('@'), tool.path(QStringLiteral("x")).chopped(2));
        QVERIFY(tool.handToNobody());
        // Made read-only after all setup and just before the snapshot, so only the command under
        // test runs into it.
        QVERIFY(makeReadOnly(tool.path(readOnly)));
        const QStringList watched{tool.settings, tool.macros, tool.path("out")};
        const QMap<QString, QByteArray> before = snapshot(watched);

        const ToolFolder::Run result = tool.run(command, true);
        QVERIFY2(result.exitCode == 1, qPrintable(QStringLiteral("%1 %2").arg(result.exitCode).arg(result.err)));
        // Exactly one line of error, not a stack of messages.
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        // The wording differs with the call that failed, so any of three phrases is accepted;
        // "ermission" matches either letter case of the first letter.
        QVERIFY2(result.err.contains(named)
                     && (result.err.contains(QLatin1String("read-only")) || result.err.contains(QLatin1String("not writable"))
                         || result.err.contains(QLatin1String("ermission"))),
                 qPrintable(result.err));
        const QMap<QString, QByteArray> after = snapshot(watched);
        if (readOnly.endsWith(QLatin1String("p2.bin")))
            // Switching is made (the current profile is the tool's own
            // setting); the profile that could not be saved is unchanged.
            QCOMPARE(after.value(tool.path(readOnly)), before.value(tool.path(readOnly)));
        else
            QCOMPARE(after, before);
    }

    // Every kind except a genuine state file or a missing path is refused with exit 2.
    void stateFileIsOnlyEverTheMouseState_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("text file") << "text" << 2;
        QTest::newRow("link to a state file") << "link" << 2;
        QTest::newRow("fifo") << "fifo" << 2;
        QTest::newRow("folder") << "folder" << 2;
        QTest::newRow("device") << "device" << 2;
        QTest::newRow("state file") << "state" << 0;
        QTest::newRow("not there yet") << "missing" << 0;
    }

    void stateFileIsOnlyEverTheMouseState()
    {
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        ToolFolder tool;
        QVERIFY(tool.ok);
        const QString state = tool.path("state.json"), path = tool.path("chosen");
        // This first run creates state.json as a genuine state file, for the later rows to copy or
        // link to.
        QCOMPARE(tool.run({QStringLiteral("--emulate=") + state, "set", "rate", "500"}).exitCode, 0);
        const QByteArray text = "my notes, not a mouse\n";
        if (kind == QLatin1String("text"))
            QVERIFY(writeFile(path, text));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(state, path));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        else if (kind == QLatin1String("state"))
            QVERIFY(QFile::copy(state, path));
        const QByteArray stateBefore = readAll(state);

        const ToolFolder::Run result = tool.run({QStringLiteral("--emulate=") + path, "set", "rate", "1000"});
        QVERIFY2(result.exitCode == exitCode, qPrintable(result.err));
        // A refusal leaves the original state file, the text file and any link exactly as they
        // were; a link must not be replaced by a regular file.
        if (exitCode == 2) {
            QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
            QVERIFY2(result.err.contains(path), qPrintable(result.err));
            QCOMPARE(readAll(state), stateBefore);
            if (kind == QLatin1String("text"))
                QCOMPARE(readAll(path), text);
            QCOMPARE(QFileInfo(path).isSymLink(), kind == QLatin1String("link") || kind == QLatin1String("device"));
        } else {
            // An accepted path ends up holding the state, recognised by its "values" key.
            QVERIFY(readAll(path).contains("\"values\""));
        }
    }
};

QTEST_GUILESS_MAIN(SaveFailuresTest)
#include "tst_save_failures.moc"
