// SPDX-License-Identifier: GPL-2.0-or-later
// Every file the programs read, fed what an unlucky user or an attacker can
// put in its place: each loader checks for a regular file within its bound
// before reading anything, so nothing blocks, balloons or takes long.
#include "ToolFolder.h"
#include "storage/MacroLibrary.h"
#include "storage/ProfileStore.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <sys/resource.h>

namespace {

// Far below what the unbounded readers took for the big cases (gigabytes).
constexpr long peakKiBLimit = 300 * 1024;
// Wall-clock bound in milliseconds for one loader run, for both the tool's process and the
// window's classes.
constexpr qint64 timeLimitMs = 10000;

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Writes head, then whole chunks of about 1 MiB until at least bytes have been written, so the
// file can run past bytes by up to one chunk. For example, the 11-byte "stage_J2=2\n" repeated
// 95325 times makes 1048575-byte chunks, and 200 MiB takes 201 of them.
bool writeRepeated(const QString &path, const QByteArray &head, const QByteArray &piece, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return false;
    const QByteArray chunk = piece.repeated(int(1024 * 1024 / piece.size()));
    for (qint64 written = 0; written < bytes; written += chunk.size())
        if (file.write(chunk) != chunk.size())
            return false;
    return true;
}

// ru_maxrss for children is the peak of the largest child waited for so far, in KiB on Linux.
// Because it is not reset between rows, every earlier tool run must also stay under the limit.
long childrenPeakKiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// Peak resident size of the test process over its whole life, fixture building included, in KiB.
long ownPeakKiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_fixtures;
    ToolFolder m_tool;

    QString fixture(const QString &name) const { return m_fixtures.filePath(name); }

    // Puts the hostile file of a kind at path: big ones as hard links to the
    // fixtures made once, pipes and devices as themselves or through a link.
    bool place(const QString &kind, const QString &path) const
    {
        // Removed first because mkfifo, symlink and hard link all fail on an existing path.
        QFile::remove(path);
        if (kind == QLatin1String("fifo"))
            return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
        if (kind == QLatin1String("/dev/zero"))
            return QFile::link(QStringLiteral("/dev/zero"), path);
        if (kind == QLatin1String("link to fifo"))
            return QFile::link(fixture(QStringLiteral("fifo")), path);
        // Every other kind is a hard link to the fixture of that name, which avoids copying the
        // 200 MB file for each row.
        return ::link(QFile::encodeName(fixture(kind)).constData(), QFile::encodeName(path).constData()) == 0;
    }

    void resetToolFolders() const
    {
        // Empties both tool folders, hidden and special files included, so nothing from an earlier
        // row is left.
        for (const QString &folder : {m_tool.settings, m_tool.macros})
            for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                QFile::remove(entry.filePath());
        // Restores the shipped default profile, so each row starts from the same state.
        QFile::copy(QStringLiteral(VELKA_SOURCE_DIR "/resources/modules/setting/pD.bin"), m_tool.settings + QStringLiteral("/pD.bin"));
    }

    static void kinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("harmless");  // read as the INI text it is
        // Only these first three kinds are harmless; toolLoaders_data uses the same order and
        // treats index below 3 as harmless.
        for (const char *kind : {"empty", "truncated", "binary"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << true;
        for (const char *kind : {"200 MB", "50 MB line", "300000 sections", "fifo", "/dev/zero", "link to fifo"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tool.ok);
        QFile shipped(QStringLiteral(VELKA_SOURCE_DIR "/resources/modules/setting/pD.bin"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray profile = shipped.readAll();
        QVERIFY(writeFile(fixture("empty"), {}));
        // Cut inside a list value.
        QVERIFY(writeFile(fixture("truncated"), profile.left(profile.indexOf("type1=") + 20)));
        QByteArray binary(4096, '\0');
        // Fixed seed 3, so the random bytes are the same on every run.
        QRandomGenerator generator(3);
        for (char &byte : binary)
            byte = char(generator.bounded(256));
        QVERIFY(writeFile(fixture("binary"), binary));
        QVERIFY(writeRepeated(fixture("200 MB"), "[sensor]\n", "stage_J2=2\n", 200 * 1024 * 1024));
        QVERIFY(writeRepeated(fixture("50 MB line"), "[sensor]\ndpi_J2=", "2, ", 50 * 1024 * 1024));
        QByteArray sections;
        // Each section is "[sN]\nk=1\n", which gives a file of only a few megabytes but very many
        // sections.
        for (int i = 0; i < 300000; ++i)
            sections += "[s" + QByteArray::number(i) + "]\nk=1\n";
        QVERIFY(writeFile(fixture("300000 sections"), sections));
        // The fixture fifo is the target of the "link to fifo" kind. Nothing ever writes to it, so
        // any read of it would block.
        QVERIFY(::mkfifo(QFile::encodeName(fixture("fifo")).constData(), 0644) == 0);
    }

    // The tool: every loader refuses with one line and exit 1 (2 for the
    // state file, which is an argument), within the time and memory bound.
    void toolLoaders_data()
    {
        // Seven rows per kind, nine kinds: 63 rows.
        QTest::addColumn<QString>("loader");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        const QStringList kindNames = {"empty", "truncated", "binary", "200 MB", "50 MB line", "300000 sections",
                                       "fifo", "/dev/zero", "link to fifo"};
        for (const QString &kind : kindNames) {
            const bool harmless = kindNames.indexOf(kind) < 3;
            // Files the programs keep read a harmless text as the INI it is.
            for (const char *loader : {"profile", "settings", "default profile", "macro"})
                QTest::addRow("%s: %s", loader, qPrintable(kind)) << QString::fromLatin1(loader) << kind << (harmless ? 0 : 1);
            QTest::addRow("profile import: %s", qPrintable(kind)) << "profile import" << kind << 1;
            QTest::addRow("macro import: %s", qPrintable(kind)) << "macro import" << kind << 1;
            QTest::addRow("emulator state: %s", qPrintable(kind)) << "emulator state" << kind << 2;
        }
    }

    void toolLoaders()
    {
        QFETCH(QString, loader);
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        resetToolFolders();
        QCOMPARE(m_tool.run({"macro", "new"}).exitCode, 0);
        const QString macro = m_tool.macros + QStringLiteral("/Macro. 001.bin");
        const QString chosen = m_tool.path(QStringLiteral("chosen"));
        // The default command, which loads the profile and the application settings.
        QStringList arguments{"set", "rate", "500"};
        QString path;
        if (loader == QLatin1String("profile")) {
            path = m_tool.settings + QStringLiteral("/p1.bin");
        } else if (loader == QLatin1String("settings")) {
            path = m_tool.settings + QStringLiteral("/apConfig.bin");
        } else if (loader == QLatin1String("default profile")) {
            // With p1 to p10 gone, the tool has to read pD.bin to rebuild them, so pD.bin is the
            // file under test.
            for (int i = 1; i <= 10; ++i)
                QFile::remove(m_tool.settings + QStringLiteral("/p%1.bin").arg(i));
            path = m_tool.settings + QStringLiteral("/pD.bin");
        } else if (loader == QLatin1String("macro")) {
            path = macro;
            arguments = QStringList{"macro", "show", "Macro. 001"};
        } else if (loader == QLatin1String("profile import")) {
            path = chosen;
            arguments = QStringList{"profile", "import", "1", chosen};
        } else if (loader == QLatin1String("macro import")) {
            path = chosen;
            arguments = QStringList{"macro", "import", "Macro. 001", chosen};
        } else {
            path = chosen;
            // The emulator state file is given as an option, so refusing it is an argument error
            // with exit 2.
            arguments.prepend(QStringLiteral("--emulate=") + chosen);
        }
        QVERIFY(place(kind, path));
        QElapsedTimer timer;
        timer.start();
        const ToolFolder::Run result = m_tool.run(arguments);
        QVERIFY2(timer.elapsed() < timeLimitMs, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(childrenPeakKiB() < peakKiBLimit, qPrintable(QString::number(childrenPeakKiB())));
        QVERIFY2(result.exitCode == exitCode, qPrintable(QStringLiteral("%1: %2").arg(result.exitCode).arg(result.err)));
        if (exitCode != 0) {
            QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
            // The one error line names the file by its complete base name, for example "p1" for
            // p1.bin or "Macro. 001" for "Macro. 001.bin".
            QVERIFY2(result.err.contains(QFileInfo(path).completeBaseName()), qPrintable(result.err));
        }
        // The state file is never written when it was refused.
        if (loader == QLatin1String("emulator state") && kind != QLatin1String("link to fifo"))
            QVERIFY(QFileInfo(chosen).isSymLink() || QFileInfo(chosen).size() == QFileInfo(fixture(kind)).size()
                    || kind == QLatin1String("fifo"));
    }

    // The window's loaders: the profiles and application settings as the
    // window opens them, and the macro library; a refused file reads as a
    // missing one.
    void windowLoaders_data() { kinds(); }
    void windowLoaders()
    {
        QFETCH(QString, kind);
        QFETCH(bool, harmless);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("setting")), macros = dir.filePath(QStringLiteral("macro"));
        QVERIFY(QDir().mkpath(settings) && QDir().mkpath(macros));
        // A readable default whose stage_J2 of 4 shows up when a refused profile is read as
        // missing.
        QVERIFY(writeFile(settings + QStringLiteral("/pD.bin"), "[sensor]\nstage_J2=4\n"));
        QVERIFY(place(kind, settings + QStringLiteral("/p1.bin")));
        QVERIFY(place(kind, settings + QStringLiteral("/apConfig.bin")));
        MacroLibrary library(macros);
        // create on an empty folder returns the first name, whose file is then replaced by the
        // hostile one.
        QCOMPARE(library.create(), QStringLiteral("Macro. 001"));
        QVERIFY(place(kind, macros + QStringLiteral("/Macro. 001.bin")));

        QElapsedTimer timer;
        timer.start();
        {
            ProfileStore store(settings);
            // A hostile kind makes both p1.bin and apConfig.bin refused; harmless kinds are read
            // as INI text.
            QCOMPARE(store.refusals().size(), harmless ? 0 : 2);
            if (!harmless)
                QCOMPARE(store.profile(0).value(QStringLiteral("sensor/stage_J2")).toInt(), 4);
            QVERIFY(store.loadApConfig().size() <= ProfileStore::apConfigLimit);
            // Saving must succeed over whatever the refused apConfig.bin was, fifo and links
            // included.
            QVERIFY(store.saveApConfig({1, 2}));
        }
        QVERIFY(library.loadLines(QStringLiteral("Macro. 001")).size() <= MacroLibrary::maxLines);
        // The result is not checked; the call only has to return within the time and memory
        // bounds.
        library.config(QStringLiteral("Macro. 001"));
        QVERIFY2(timer.elapsed() < timeLimitMs, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(ownPeakKiB() < peakKiBLimit, qPrintable(QString::number(ownPeakKiB())));
    }
};

QTEST_GUILESS_MAIN(HostileFilesTest)
#include "tst_hostile_files.moc"
