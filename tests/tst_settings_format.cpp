// SPDX-License-Identifier: GPL-2.0-or-later
// The escaped settings format of the macro files, the .mc exports and the
// application settings: escapes where a codec-less writer escaped, and
// otherwise the very bytes QSettings::IniFormat writes.
#include "storage/MacroLibrary.h"
#include "storage/ProfileStore.h"
#include "storage/SafeFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal only to
// an empty expectation.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper only, so a failed write is recorded as a failure
// but the calling test keeps running.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Both markers are ten characters wide, so a macro line is its key text followed by a fixed-width
// marker.
const QString down = QStringLiteral("    [Down]");
const QString up = QStringLiteral("      [Up]");

} // namespace

class SettingsFormatTest : public QObject {
    Q_OBJECT

private slots:
    // Every row holds only ASCII text, and for such values the escaped format must produce byte
    // for byte what QSettings::IniFormat writes.
    void asciiIsWrittenAsBefore_data()
    {
        QTest::addColumn<QVariantMap>("values");
        // A macro file as the library keeps it: config counters, including an unsigned value, and
        // numbered lines of key text plus a marker or a delay.
        QTest::newRow("macro") << QVariantMap{{"config/index", -1}, {"config/total", 2}, {"config/repeat", 1},
                                              {"config/did", 1u}, {"macro/0", "A" + down}, {"macro/1", "A" + up},
                                              {"macro/10", "20   [Delay]"}};
        // The URL value holds a space, a comma, a semicolon and an equals sign, all of which the
        // INI writer treats specially.
        QTest::newRow("application settings")
            << QVariantMap{{"common/total", 3}, {"common/0", "1"}, {"common/1", "true"},
                           {"common/2", "file:/home/u/a b, c;d=e.png"}, {"cli/currentProfile", 4},
                           {"common/sCode1", "528417"}};
        // Lists of one, several and no items, a leading space or @, quotes and a backslash,
        // control characters, a byte array, a double, a bool, a key with no group, a group named
        // general, spaces in keys and a nested key.
        QTest::newRow("lists and odd texts")
            << QVariantMap{{"g/list", QVariantList{1, 2, 3}}, {"g/one", QVariantList{5}},
                           {"g/strings", QStringList{"a", " b", "c,d"}}, {"g/empty", QStringList{}},
                           {"g/single", QStringList{"x"}}, {"g/at", "@home"}, {"g/quote", "say \"hi\"\\"},
                           {"g/control", QString("tab\there\nline\x01" "f")}, {"g/bytes", QByteArray("ab\x7f")},
                           {"g/double", 0.1}, {"g/bool", false}, {"top", "level"}, {"general/x", 1},
                           {"a b/c d", "spaces"}, {"g/deep/key", 7}};
    }

    // Writes the same map through both formats, compares the two files and then checks that
    // reading the escaped file back yields one key per value.
    void asciiIsWrittenAsBefore()
    {
        QFETCH(QVariantMap, values);
        QTemporaryDir dir;
        const QString native = dir.filePath("native.ini"), escaped = dir.filePath("escaped.bin");
        {
            // Both objects live only inside this block, so their destructors write the files out
            // before readAll reads them.
            QSettings a(native, QSettings::IniFormat), b(escaped, SafeFiles::escapedIniFormat());
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                a.setValue(it.key(), it.value());
                b.setValue(it.key(), it.value());
            }
        }
        QCOMPARE(readAll(escaped), readAll(native));
        const QSettings back(escaped, SafeFiles::escapedIniFormat());
        QCOMPARE(back.allKeys().size(), values.size());
    }

    // A non-ASCII key text in an exported .mc file is written as a backslash-x escape of its code
    // unit in lowercase hex, and loading the macro back restores the original characters.
    void recordedArrowsExportEscaped()
    {
        QTemporaryDir dir;
        MacroLibrary library(dir.filePath("macro"));
        const QString name = library.create();
        // The test needs only the first name that create() gives in an empty folder, because the
        // export path below does not depend on it.
        QCOMPARE(name, QStringLiteral("Macro. 001"));
        const QString right = QStringLiteral("\u25BA"), upArrow = QStringLiteral("\u25B2");
        QVERIFY(library.saveLines(name, {right + down, right + up, upArrow + down, upArrow + up}));
        QVERIFY(library.exportTo(name, dir.filePath("arrows.mc")));
        // Groups and keys come out in sorted order, and total equals the four saved lines.
        QCOMPARE(readAll(dir.filePath("arrows.mc")), QByteArray("[config]\n"
                                                                "did=-1\n"
                                                                "index=-1\n"
                                                                "repeat=1\n"
                                                                "total=4\n"
                                                                "\n"
                                                                "[macro]\n"
                                                                "0=\\x25ba    [Down]\n"
                                                                "1=\\x25ba      [Up]\n"
                                                                "2=\\x25b2    [Down]\n"
                                                                "3=\\x25b2      [Up]\n"));
        QCOMPARE(library.loadLines(name), (QStringList{right + down, right + up, upArrow + down, upArrow + up}));
    }

    void escapesOnlyWhereNeeded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        // After an escape, a following character that is a hex digit is escaped too, so a reader
        // cannot take it as more digits of the escape before it, as with "a" and "1" after \x25ba
        // here.
        QTest::newRow("hex digit after an escape") << QStringLiteral("\u25BA" "a1") << QByteArray("\\x25ba\\x61\\x31");
        // A Latin-1 character gets a two-digit escape, while plain ASCII letters and the space
        // stay as they are.
        QTest::newRow("latin-1") << QStringLiteral("caf\u00e9 x") << QByteArray("caf\\xe9 x");
        QTest::newRow("delete") << QStringLiteral("a\x7f") << QByteArray("a\\x7f");
        // A character outside the basic plane is written as its two UTF-16 surrogate units, each
        // as its own escape.
        QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U0001F600") << QByteArray("\\xd83d\\xde00");
    }

    void escapesOnlyWhereNeeded()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        // The first check writes in memory through SafeFiles::escapedIni; the second reads the
        // same bytes from disk through the escaped QSettings format, so both directions must agree
        // on every row.
        QCOMPARE(SafeFiles::escapedIni({{QStringLiteral("s/k"), text}}), "[s]\nk=" + written + '\n');
        QTemporaryDir dir;
        writeFile(dir.filePath("f.bin"), "[s]\nk=" + written + '\n');
        QCOMPARE(QSettings(dir.filePath("f.bin"), SafeFiles::escapedIniFormat()).value("s/k").toString(), text);
    }

    // Files written raw by earlier versions keep reading, and are escaped
    // at their next write.
    void rawUtf8FilesStillRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("setting/apConfig.bin");
        QVERIFY(QDir().mkpath(dir.filePath("setting")));
        // The fixture stores a quoted value holding raw UTF-8 bytes with no escape.
        writeFile(path, "[common]\n0=1\n1=true\n2=\"file:/home/\xe2\x96\xba/b.png\"\ntotal=3\n");
        {
            ProfileStore store(dir.filePath("setting"));
            // Loading decodes the raw UTF-8 bytes into the arrow character.
            QCOMPARE(store.loadApConfig().value(2).toString(), QStringLiteral("file:/home/\u25BA/b.png"));
            // Saving the loaded config unchanged rewrites the file; the store sits in its own
            // scope so it is gone before the file is read.
            QVERIFY(store.saveApConfig(store.loadApConfig()));
        }
        // After the rewrite the quotes are gone and the arrow is escaped, while the other keys
        // keep their bytes.
        QCOMPARE(readAll(path), QByteArray("[common]\n0=1\n1=true\n2=file:/home/\\x25ba/b.png\ntotal=3\n"));
    }
};

// Runs without a GUI application, as only files are touched.
QTEST_GUILESS_MAIN(SettingsFormatTest)
#include "tst_settings_format.moc"
