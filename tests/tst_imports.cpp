// SPDX-License-Identifier: GPL-2.0-or-later
// Imports never replace good data with bad: a chosen profile or macro file
// is read as what it claims to be first; a refusal says why and leaves the
// old file byte for byte, and a good file is still copied byte for byte.
// The window (through its dialogs) and the tool are held to the same table.
#include "FakeDialogs.h"
#include "FakeSystemPointer.h"
#include "ToolFolder.h"
#include "app/Widget.h"
#include "bridge/myQQuickView.h"
#include "emulator/VirtualDevice.h"

#include <QRandomGenerator>

namespace {

// Runs one table of bad and good files through both the window and the command-line tool. For each
// row the chosen file is placed at a fresh path and the target's bytes are recorded. The fake open
// dialog or the tool is then pointed at that path, and the test checks the single warning or
// stderr line and the target's final bytes. initTestCase must run first: it makes the temporary
// folder current, writes pD.bin, builds the window and creates the macro slot "Macro. 001" on both
// sides.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens for writing, which truncates it, and every byte is written; a
// short write counts as failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The generator is seeded with 7, so every run and both tables build the same 3000 bytes and a
// failing row repeats; bounded(256) gives 0 to 255, cast to char.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Puts the file a row describes at path: "fifo", "folder" and "missing" are
// kinds of path, anything else is the file's content.
bool place(const QString &path, const QByteArray &what)
{
    // mkfifo makes a named pipe with mode 0644; opening it for reading would wait for a writer,
    // and the rows expect the import to refuse it as not a regular file instead.
    if (what == "fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    if (what == "folder")
        return QDir().mkpath(path);
    // Nothing is created, so the chosen path does not exist; a row cannot place a real file whose
    // content is literally one of these three words.
    if (what == "missing")
        return true;
    return writeFile(path, what);
}

// A small valid profile: bad rows append a NUL or 2 MiB of padding to it, so that one defect alone
// must cause the refusal.
const QByteArray profile = "[sensor]\ndpi_J2=2, 4, 6, 8, 128, 128, 128, 128\nreportRate_J2=2\nstage_J2=2\n";
const QByteArray macro = "[config]\ndid=-1\nindex=-1\nrepeat=1\ntotal=2\n\n[macro]\n0=A    [Down]\n1=A      [Up]\n";

// Each row pairs the chosen file, or a path kind for place, with a fragment the refusal text must
// contain; "three dpi stages" gives dpi_J2 three values where the valid profile has eight.
void badProfiles()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("random bytes") << randomBytes(3000) << "binary data";
    QTest::newRow("text") << QByteArray("Shopping list\nmilk\n") << "no profile setting";
    QTest::newRow("other settings") << QByteArray("[window]\nwidth=800\n") << "no profile setting";
    QTest::newRow("three dpi stages") << QByteArray("[sensor]\ndpi_J2=2, 4, 6\n") << "dpi_J2";
    QTest::newRow("button out of range") << QByteArray("[keydefine_J2]\n3=1, 0, 999, 0\n") << "keydefine_J2/3";
    QTest::newRow("NUL in a profile") << profile + '\0' << "binary data";
    QTest::newRow("empty") << QByteArray() << "no profile setting";
    QTest::newRow("too big") << profile + QByteArray(2 * 1024 * 1024, ';') << "larger than";
    QTest::newRow("fifo") << QByteArray("fifo") << "not a regular file";
    QTest::newRow("folder") << QByteArray("folder") << "not a regular file";
    QTest::newRow("missing") << QByteArray("missing") << "No such file";
}

void badMacros()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("random bytes") << randomBytes(3000) << "binary data";
    QTest::newRow("text") << QByteArray("Dear diary,\ntoday I\n") << "no macro configuration";
    QTest::newRow("a profile") << profile << "no macro configuration";
    // total=3 but only action 0 is present, so the first absent one is index 1, the second action,
    // and the reason reads "action 2 of 3".
    QTest::newRow("lines missing") << QByteArray("[config]\ntotal=3\n[macro]\n0=A    [Down]\n") << "action 2 of 3";
    QTest::newRow("too many lines") << QByteArray("[config]\ntotal=20000\n") << "more than 10000";
    QTest::newRow("NUL in a macro") << macro + '\0' << "binary data";
    QTest::newRow("empty") << QByteArray() << "no macro configuration";
    QTest::newRow("fifo") << QByteArray("fifo") << "not a regular file";
    QTest::newRow("folder") << QByteArray("folder") << "not a regular file";
}

// The compare is on raw bytes, so the CRLF line ends, the unknown futureKey and the [extra] group
// must all reach the target exactly as written.
void goodProfiles()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("one setting") << QByteArray("[sensor]\nreportRate_J2=8\n");
    QTest::newRow("another installation")
        << QByteArray("[sensor]\r\nstage_J2=3\r\nfutureKey=whatever\r\n\r\n[extra]\r\nnote=kept as it is\r\n");
    QTest::newRow("keyboard profile") << QByteArray("[keydefine]\n0=1, 0, 4, 0\n[color]\nledType=1, 2, 3, 4, 5\n");
}

void goodMacros()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("plain") << macro;
    // The same line once written with an escape and once with raw UTF-8 bytes; both must be
    // accepted and stored unchanged.
    QTest::newRow("escaped arrows") << QByteArray("[config]\ntotal=1\n[macro]\n0=\\x25ba    [Down]\n");
    QTest::newRow("raw UTF-8 arrows") << QByteArray("[config]\ntotal=1\n[macro]\n0=\xe2\x96\xba    [Down]\n");
}

} // namespace

class ImportsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    VirtualDevice m_device;
    FakeDialogs m_dialogs;
    FakeSystemPointer m_pointer;
    std::unique_ptr<Widget> m_window;
    ToolFolder m_tool;
    // Counts chosen files so each row gets its own path; a pipe or folder left by an earlier row
    // could not be replaced by place.
    int m_files = 0;

    QString freshPath() { return m_dir.filePath(QStringLiteral("chosen-%1").arg(++m_files)); }
    // These paths only match the window's relative modules/ paths because initTestCase makes m_dir
    // the current folder.
    QString windowProfile() const { return m_dir.filePath(QStringLiteral("modules/setting/p1.bin")); }
    QString windowMacro() const { return m_dir.filePath(QStringLiteral("modules/macro/Macro. 001.bin")); }
    QString toolProfile() const { return m_tool.settings + QStringLiteral("/p1.bin"); }
    QString toolMacro() const { return m_tool.macros + QStringLiteral("/Macro. 001.bin"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tool.ok);
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(QDir().mkpath(QStringLiteral("modules/setting")));
        QVERIFY(writeFile(QStringLiteral("modules/setting/pD.bin"), profile));
        m_window = std::make_unique<Widget>(AppServices{m_device, m_dialogs, m_pointer});
        // The window creates the first macro slot and fills it with B actions; the tool must name
        // its own new slot the same, so both sides import into "Macro. 001".
        QCOMPARE(m_window->view().createMacroIni().toString(), QStringLiteral("Macro. 001"));
        QVERIFY(m_window->view().saveMacroIni(QStringLiteral("Macro. 001"), {"B    [Down]", "B      [Up]"}).toBool());
        QCOMPARE(m_tool.run({"macro", "new"}).out, QStringLiteral("Macro. 001\n"));
        QCOMPARE(m_tool.run({"profile", "list"}).exitCode, 0);
    }

    void windowRefusesProfile_data() { badProfiles(); }
    void windowRefusesProfile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const QString chosen = freshPath();
        QVERIFY(place(chosen, file));
        const QByteArray before = readAll(windowProfile());
        // The target must hold data first, so the final compare proves it was kept rather than
        // comparing two empty reads.
        QVERIFY(!before.isEmpty());
        m_dialogs.warnings.clear();
        m_dialogs.openAnswer = chosen;
        m_window->view().loadProfile(0);
        // Exactly one warning, in the form title|text, naming both the chosen path and the reason.
        QCOMPARE(m_dialogs.warnings.size(), 1);
        QVERIFY2(m_dialogs.warnings.first().startsWith(QStringLiteral("Load Profile|")), qPrintable(m_dialogs.warnings.first()));
        QVERIFY2(m_dialogs.warnings.first().contains(chosen) && m_dialogs.warnings.first().contains(reason),
                 qPrintable(m_dialogs.warnings.first()));
        QCOMPARE(readAll(windowProfile()), before);
    }

    void windowRefusesMacro_data() { badMacros(); }
    void windowRefusesMacro()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const QString chosen = freshPath();
        QVERIFY(place(chosen, file));
        const QByteArray before = readAll(windowMacro());
        m_dialogs.warnings.clear();
        m_dialogs.openAnswer = chosen;
        m_window->view().loadMacroIniFromFile(QStringLiteral("Macro. 001"));
        QCOMPARE(m_dialogs.warnings.size(), 1);
        QVERIFY2(m_dialogs.warnings.first().startsWith(QStringLiteral("Load Macro|")), qPrintable(m_dialogs.warnings.first()));
        // Unlike the profile warning, only the reason is required here, not the chosen path.
        QVERIFY2(m_dialogs.warnings.first().contains(reason), qPrintable(m_dialogs.warnings.first()));
        QCOMPARE(readAll(windowMacro()), before);
        // The slot must still read back the B actions from initTestCase; this relies on these rows
        // running before goodMacroCopiedByteForByte, as slots run in declaration order.
        QCOMPARE(m_window->view().loadMacroIni(QStringLiteral("Macro. 001")), (QStringList{"B    [Down]", "B      [Up]"}));
    }

    void toolRefusesProfile_data() { badProfiles(); }
    void toolRefusesProfile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const QString chosen = freshPath();
        QVERIFY(place(chosen, file));
        const QByteArray before = readAll(toolProfile());
        const ToolFolder::Run result = m_tool.run({"profile", "import", "1", chosen});
        // A refusal is exit code 1 with exactly one stderr line, holding the reason and the note
        // that P01, the slot given as "1", was left alone.
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(result.err.contains(reason) && result.err.contains(QStringLiteral("P01 is unchanged")), qPrintable(result.err));
        QCOMPARE(readAll(toolProfile()), before);
    }

    void toolRefusesMacro_data() { badMacros(); }
    void toolRefusesMacro()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const QString chosen = freshPath();
        QVERIFY(place(chosen, file));
        const QByteArray before = readAll(toolMacro());
        const ToolFolder::Run result = m_tool.run({"macro", "import", "Macro. 001", chosen});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(result.err.contains(reason), qPrintable(result.err));
        QCOMPARE(readAll(toolMacro()), before);
    }

    void goodProfileCopiedByteForByte_data() { goodProfiles(); }
    // One chosen file goes through the window and then the tool; no warning may appear and each
    // target must equal the file's bytes.
    void goodProfileCopiedByteForByte()
    {
        QFETCH(QByteArray, file);
        const QString chosen = freshPath();
        QVERIFY(writeFile(chosen, file));
        m_dialogs.warnings.clear();
        m_dialogs.openAnswer = chosen;
        m_window->view().loadProfile(0);
        QCOMPARE(m_dialogs.warnings, QStringList());
        QCOMPARE(readAll(windowProfile()), file);
        QCOMPARE(m_tool.run({"profile", "import", "1", chosen}).exitCode, 0);
        QCOMPARE(readAll(toolProfile()), file);
    }

    void goodMacroCopiedByteForByte_data() { goodMacros(); }
    void goodMacroCopiedByteForByte()
    {
        QFETCH(QByteArray, file);
        const QString chosen = freshPath();
        QVERIFY(writeFile(chosen, file));
        m_dialogs.warnings.clear();
        m_dialogs.openAnswer = chosen;
        m_window->view().loadMacroIniFromFile(QStringLiteral("Macro. 001"));
        QCOMPARE(m_dialogs.warnings, QStringList());
        QCOMPARE(readAll(windowMacro()), file);
        QCOMPARE(m_tool.run({"macro", "import", "Macro. 001", chosen}).exitCode, 0);
        QCOMPARE(readAll(toolMacro()), file);
    }

    // Destroys the window at the end of the run instead of when the test object goes away.
    void cleanupTestCase() { m_window.reset(); }
};

QTEST_MAIN(ImportsTest)
#include "tst_imports.moc"
