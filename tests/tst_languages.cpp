// SPDX-License-Identifier: GPL-2.0-or-later
#include "bridge/Languages.h"
#include "bridge/Translations.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <sys/stat.h>

namespace {

// Tests Languages and Translations against small fixture folders and against the shipped language
// files. Each fixture case writes its files into a fresh numbered folder, then calls the listing,
// the string readers or the locale mappers and compares the results. DebugCapture collects the
// debug lines that reading product layout strings prints for each legend it cannot find, so cases
// can count them. The shippedFiles, localeChoice and messages cases read the real i18n resource
// folder, so edits to a shipped file are checked here.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // qFatal aborts the whole run, so no case goes on against a missing fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write fixture");
}

// Debug messages written while an instance lives.
class DebugCapture {
public:
    // Saves the previous handler and clears the shared list, so each capture starts empty; s_lines
    // is static, so two captures alive at once would share one list.
    DebugCapture()
        : m_previous(qInstallMessageHandler(collect))
    {
        s_lines.clear();
    }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    // Static because qInstallMessageHandler takes a plain function; only debug messages are kept,
    // and every other type is dropped, not passed on to the previous handler, while a capture
    // lives.
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtDebugMsg)
            s_lines.append(message);
    }
    inline static QStringList s_lines;
    QtMessageHandler m_previous;
};

// The exact line, trailing space included, that getProductLayoutStrings prints for legend n when
// it is absent.
QString failLine(int n)
{
    return QStringLiteral("Product Layout String Fail:%1 ").arg(n);
}

// A layout group with every legend present except those in `missing`.
QByteArray layoutGroup(const QMap<int, QByteArray> &legends, const QList<int> &missing = {})
{
    // The group's size=12 becomes entry 0 of the read list; each index from 0 to legendCount - 1
    // gets its value from legends or "K", and an index in missing gets no key at all.
    QByteArray group = "[J1_133A2B7]\nsize=12\n";
    for (int n = 0; n < Languages::legendCount; ++n) {
        if (!missing.contains(n))
            group += QByteArray::number(n) + '=' + legends.value(n, "K") + '\n';
    }
    return group;
}

} // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_folders = 0;

    // Each case gets its own folder: the INI reader caches files by path.
    QString newFolder()
    {
        // m_folders++ names folders 0, 1, 2 in order of use.
        const QString path = m_dir.filePath(QString::number(m_folders++));
        if (!QDir().mkpath(path))
            qFatal("cannot create fixture folder");
        return path;
    }

    // Writes under the file name Languages itself gives for code, so the fixture lands where the
    // reader looks; most cases read the default 031000.
    QString folderWith(const QByteArray &content, const QString &code = QStringLiteral("031000"))
    {
        const QString folder = newFolder();
        writeFile(Languages(folder).filePath(code), content);
        return folder;
    }

    // QFINDTESTDATA resolves the path from the test's source or build location, so the shipped
    // files are read in place.
    static QString shippedFolder()
    {
        return QFINDTESTDATA("../resources/modules/i18n");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    // Only regular files named lowercase lang_, six digits and .ini are listed. Keys are display
    // names built from the code: the first three digits give the language and the last three the
    // country, and a number without a name is shown by its digits, so 031250 lists as "ENGLISH
    // (COUNTRY 250)" and 215000 as "LANGUAGE 215".
    void listing()
    {
        const QString folder = newFolder();
        for (const char *name : {"lang_031000.ini", "lang_025208.ini", "lang_025044.ini", "lang_042082.ini",
                                 "lang_096178.ini", "lang_059000.ini", "lang_215000.ini", "lang_031250.ini",
                                 // Not language files: no six-digit code, wrong case, other names.
                                 "lang_31000.ini", "lang_abcdef.ini", "lang_0310000.ini", "LANG_037074.INI",
                                 "lang_037074.ini.bak", "readme.txt"})
            writeFile(QDir(folder).filePath(QString::fromLatin1(name)), "[font]\n");
        // A folder with a valid file name must still be left out.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("lang_058106.ini")));

        const QVariantMap expected {
            {QStringLiteral("ENGLISH"), QStringLiteral("031000")},
            {QStringLiteral("CHINESE (Trad)"), QStringLiteral("025208")},
            {QStringLiteral("CHINESE (Simp)"), QStringLiteral("025044")},
            {QStringLiteral("GERMAN (GERMANY)"), QStringLiteral("042082")},
            {QStringLiteral("RUSSIAN (RUSSIAN FEDERATION)"), QStringLiteral("096178")},
            {QStringLiteral("JAPANESE"), QStringLiteral("059000")},
            {QStringLiteral("LANGUAGE 215"), QStringLiteral("215000")},
            {QStringLiteral("ENGLISH (COUNTRY 250)"), QStringLiteral("031250")},
        };
        QCOMPARE(Languages(folder).chkLanguages(), expected);
        // A folder that does not exist lists as an empty map, not an error.
        QCOMPARE(Languages(m_dir.filePath(QStringLiteral("no-such-folder"))).chkLanguages(), QVariantMap());
    }

    void checkValue_data()
    {
        // Each expected string is checkValue's fixed output for that total; the last row pins the
        // arithmetic to wrap at 32 bits from qint32's maximum.
        QTest::addColumn<qint32>("totalLength");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << 0 << QStringLiteral("7418700");
        QTest::newRow("OK") << 2 << QStringLiteral("761891400");
        QTest::newRow("113") << 113 << QStringLiteral("187442301");
        QTest::newRow("1000") << 1000 << QStringLiteral("5016311214");
        QTest::newRow("wraps at 32 bits") << std::numeric_limits<qint32>::max() << QStringLiteral("7318618665");
    }

    void checkValue()
    {
        QFETCH(qint32, totalLength);
        QFETCH(QString, expected);
        QCOMPARE(Languages::checkValue(totalLength), expected);
    }

    void globalStrings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        // Builds a [font] group holding family, total and the stored check cs, then an empty
        // [strings] header; the read list is the family followed by strings 1 to total.
        const auto font = [](const QByteArray &total, const QByteArray &cs, const QByteArray &family = "Arial") {
            return "[font]\nfamily=" + family + "\ntotal=" + total + "\ncs=" + cs + "\n[strings]\n";
        };
        const QStringList none;
        // cs is checkValue of the strings' summed length: "OK" has length 2, and checkValue(2) is
        // 761891400, the value stored here.
        QTest::newRow("one string") << font("1", "761891400") + "1=OK\n" << QStringList {"Arial", "OK"};
        QTest::newRow("no strings") << font("0", "7418700") << QStringList {"Arial"};
        // The check follows characters, not bytes: the two strings hold 7 characters in 13 UTF-8
        // bytes.
        QTest::newRow("characters, not bytes")
            << font("2", "811942340", "Noto Sans CJK SC") + "1=\xe4\xb8\xad\xe6\x96\x87\n2=Gr\xc3\xbc\xc3\x9f" "e\n"
            << QStringList {"Noto Sans CJK SC", QStringLiteral(u"中文"), QStringLiteral(u"Grüße")};
        // The quotes are not counted: the cs for the unquoted "OK" is accepted, and the quotes are
        // gone from the result.
        QTest::newRow("quoted value") << font("1", "761891400") + "1=\"OK\"\n" << QStringList {"Arial", "OK"};
        // One string edited without updating cs empties the whole result, not just that string.
        QTest::newRow("tampered string") << font("1", "761891400") + "1=OK!\n" << none;
        QTest::newRow("no check value") << QByteArray("[font]\nfamily=Arial\ntotal=1\n[strings]\n1=OK\n") << none;
        QTest::newRow("empty file") << QByteArray() << none;
        QTest::newRow("binary") << QByteArray("\x00\xff[\x01=\xfe\n\x00;\x80", 10) << none;
        // A total above maxStrings is refused even though cs, checkValue(0) from the "nothing"
        // row, would match strings that are all absent.
        QTest::newRow("total of two billion") << font("2000000000", "7418700") << none;
        QTest::newRow("total above the bound") << font(QByteArray::number(Languages::maxStrings + 1), "7418700")
                                               << none;
        // At exactly maxStrings the file is accepted: every absent string comes back empty, so the
        // length is 0 and checkValue(0) gives the stored 7418700.
        QTest::newRow("total at the bound") << font(QByteArray::number(Languages::maxStrings), "7418700")
                                            << QStringList {"Arial"} + QStringList(Languages::maxStrings, QString());
    }

    void globalStrings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QCOMPARE(Languages(folderWith(content)).getGlobalStrings(QStringLiteral("031000")), expected);
    }

    void unusableFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("over the size bound") << "huge";
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("link to a device") << "device";
        QTest::newRow("folder") << "folder";
    }

    // None of these may hang or be read whole; each counts as a file that
    // fails its check and has no legends.
    void unusableFiles()
    {
        QFETCH(QString, kind);
        const QString folder = newFolder();
        const Languages languages(folder);
        const QString path = languages.filePath(QStringLiteral("031000"));
        if (kind == QLatin1String("huge")) {
            // A valid file, made too big by a long comment.
            QByteArray content = "[font]\nfamily=Arial\ntotal=0\ncs=7418700\n;";
            // The padding makes the file exactly maxFileBytes + 1 bytes: the prefix's size plus
            // maxFileBytes minus that size plus 1.
            content += QByteArray(int(Languages::maxFileBytes) - content.size() + 1, 'x');
            writeFile(path, content);
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // A link to /dev/zero, which never ends if read to its end.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(folder).mkdir(QFileInfo(path).fileName()));
        }

        // Every kind reads as no strings at all, not even the font family.
        QCOMPARE(languages.getGlobalStrings(QStringLiteral("031000")), QStringList());
        // Made after getGlobalStrings, so only the layout reader's lines are counted: one fail
        // line per legend, the last for index legendCount - 1, while the list keeps its full 1 +
        // legendCount length.
        const DebugCapture capture;
        const QStringList legends = languages.getProductLayoutStrings(QStringLiteral("031000"));
        QCOMPARE(legends, QStringList(1 + Languages::legendCount, QString()));
        QCOMPARE(capture.lines().size(), Languages::legendCount);
        QCOMPARE(capture.lines().last(), failLine(Languages::legendCount - 1));
    }

    void codeOtherThanSixDigits_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("code");
        QTest::newRow("five digits") << "lang_03100.ini" << "03100";
        QTest::newRow("letters") << "lang_abcdef.ini" << "abcdef";
        QTest::newRow("path") << "lang_../031.ini" << "../031";
    }

    // A code names a file in the language folder and nothing else.
    void codeOtherThanSixDigits()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, code);
        const QString folder = newFolder();
        const QString path = QDir(folder).filePath(fileName);
        // The "path" row's file sits in a subfolder literally named lang_.., so it exists where
        // the code ../031 would point if placed between lang_ and .ini; the empty results show
        // such a code is refused instead.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // The file is otherwise valid, with cs for zero strings and every legend, so an empty
        // result comes from the code alone.
        writeFile(path, "[font]\nfamily=Arial\ntotal=0\ncs=7418700\n" + layoutGroup({}));
        const Languages languages(folder);
        QCOMPARE(languages.getGlobalStrings(code), QStringList());
        // The capture only keeps the fail lines out of the output; they are not checked here.
        const DebugCapture capture;
        QCOMPARE(languages.getProductLayoutStrings(code), QStringList(1 + Languages::legendCount, QString()));
    }

    void legendMarkers_data()
    {
        QTest::addColumn<QByteArray>("legend");
        QTest::addColumn<QString>("expected");
        // Scanning left to right, "##1" becomes a comma and "##2" a semicolon, and the first "##"
        // followed by anything else stops all replacing: "##1##9##2" gives ",##9##2", and "###1"
        // stays whole because its first "##" is followed by "#".
        QTest::newRow("comma and semicolon") << QByteArray("A##1B##2C") << "A,B;C";
        QTest::newRow("other digit") << QByteArray("X##9Y") << "X##9Y";
        QTest::newRow("stops at the first other marker") << QByteArray("##1##9##2") << ",##9##2";
        QTest::newRow("marker at the end") << QByteArray("AB##") << "AB##";
        QTest::newRow("three hashes") << QByteArray("###1") << "###1";
        QTest::newRow("markers only") << QByteArray("##1##2") << ",;";
    }

    void legendMarkers()
    {
        QFETCH(QByteArray, legend);
        QFETCH(QString, expected);
        const Languages languages(folderWith(layoutGroup({{7, legend}})));
        const DebugCapture capture;
        const QStringList legends = languages.getProductLayoutStrings(QStringLiteral("031000"));
        // Entry 0 is the group's size and legend n sits at 1 + n; legend 6 beside it must stay
        // "K", and with every legend present nothing is logged.
        QCOMPARE(legends.size(), 1 + Languages::legendCount);
        QCOMPARE(legends.at(0), QStringLiteral("12"));
        QCOMPARE(legends.at(1 + 7), expected);
        QCOMPARE(legends.at(1 + 6), QStringLiteral("K"));
        QCOMPARE(capture.lines(), QStringList());
    }

    // Absent legends 0, 5 and 125 read as empty strings at their own indexes, later legends do not
    // shift, and one fail line is logged for each, in index order.
    void missingLegendsKeepTheirPlace()
    {
        const Languages languages(folderWith(layoutGroup({}, {0, 5, 125})));
        const DebugCapture capture;
        const QStringList legends = languages.getProductLayoutStrings(QStringLiteral("031000"));
        QCOMPARE(legends.size(), 1 + Languages::legendCount);
        QCOMPARE(legends.at(1), QString());
        QCOMPARE(legends.at(1 + 5), QString());
        QCOMPARE(legends.at(1 + 125), QString());
        QCOMPARE(legends.at(1 + 4), QStringLiteral("K"));
        QCOMPARE(capture.lines(), (QStringList {failLine(0), failLine(5), failLine(125)}));
    }

    void shippedFiles_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("displayName");
        // Entries that are rightly the same word as in English.
        QTest::addColumn<QStringList>("sameAsEnglish");
        // "ms" may equal the English text in every language.
        const QStringList common {QStringLiteral("ms")};
        int rows = 0;
        const auto row = [&](const char *code, const char *name, QStringList same) {
            QTest::newRow(name) << QString::fromLatin1(code) << QString::fromLatin1(name) << same + common;
            ++rows;
        };
        row("031000", "ENGLISH", {});
        row("042082", "GERMAN (GERMANY)", {"NEON", "TEXT", "NORMAL", "RESET", "SENSOR", "ROTATION"});
        row("037000", "FRENCH", {"OPTIONS", "DIRECTION", "ROTATION", "MACRO", "ACTION", "YO-YO"});
        row("111000", "SPANISH", {"COLOR", "NORMAL", "MACRO", "SENSOR", "CONTROL LED", "NO"});
        row("058000", "ITALIAN", {"NEON", "MACRO", "MOUSE", "STOP", "WEB STOP", "NO", "YO-YO"});
        row("091030", "PORTUGUESE (BRAZIL)", {"NEON", "NORMAL", "MACRO", "MOUSE", "SENSOR", "E-MAIL"});
        row("096000", "RUSSIAN", {});
        row("090000", "POLISH", {"NEON", "KOLOR", "MAKRO", "STOP", "SENSOR"});
        row("059000", "JAPANESE", {});
        row("066000", "KOREAN", {});
        row("025044", "CHINESE (Simp)", {});
        row("025208", "CHINESE (Trad)", {});
        // A file without a row here would go untested.
        QCOMPARE(Languages(shippedFolder()).chkLanguages().size(), rows);
    }

    // For each shipped file: its listed name maps to its code, its stored check matches the
    // computed one, it has as many strings as the built-in English list, and no string is empty or
    // left in English unless allowed.
    void shippedFiles()
    {
        QFETCH(QString, code);
        QFETCH(QString, displayName);
        QFETCH(QStringList, sameAsEnglish);
        const Languages languages(shippedFolder());
        QCOMPARE(languages.chkLanguages().value(displayName).toString(), code);
        const Languages::GeneralStrings file = Languages::readGeneralStrings(languages.filePath(code));
        // readGeneralStrings returns the stored and computed checks separately, so a mismatch
        // shows both values rather than only an empty list.
        QCOMPARE(file.storedCheck, file.expectedCheck);
        const QStringList strings = languages.getGlobalStrings(code);
        const QStringList &english = Languages::builtInStrings();
        QCOMPARE(strings.size(), english.size());
        QVERIFY2(!strings.at(0).trimmed().isEmpty(), "no font family");
        for (qsizetype i = 1; i < strings.size(); ++i) {
            const QString &text = strings.at(i);
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QStringLiteral("string %1 is empty").arg(i)));
            if (code != QLatin1String("031000") && text == english.at(i))
                QVERIFY2(sameAsEnglish.contains(text),
                         qPrintable(QStringLiteral("string %1 is still English: %2").arg(i).arg(text)));
            // Placeholders and file patterns survive translation.
            for (const QString &hole : {QStringLiteral("%1"), QStringLiteral("%2")})
                QCOMPARE(text.count(hole), english.at(i).count(hole));
            // Everything from the English "(*." to its end must close the translation unchanged.
            const qsizetype pattern = english.at(i).indexOf(QStringLiteral("(*."));
            if (pattern >= 0)
                QVERIFY2(text.endsWith(english.at(i).mid(pattern)), qPrintable(text));
        }
        // The English file must equal the built-in strings exactly, past the font family at index
        // 0.
        if (code == QLatin1String("031000"))
            QCOMPARE(strings.mid(1), english.mid(1));
    }

    void codeForLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::newRow("language and country") << "fr_FR" << "037074";
        QTest::newRow("Brazil") << "pt_BR" << "091030";
        QTest::newRow("Taiwan") << "zh_TW" << "025208";
        QTest::newRow("China") << "zh_CN" << "025044";
        // Qt 6 renamed these; the codes keep Qt 4's numbers.
        QTest::newRow("Korea") << "ko_KR" << "066114";
        QTest::newRow("Russia") << "ru_RU" << "096178";
        QTest::newRow("Czechia") << "cs_CZ" << "028057";
        QTest::newRow("Norway") << "nb_NO" << "085161";
        QTest::newRow("Vietnam") << "vi_VN" << "132232";
        // The C locale has no number, so its code is empty and no reverse lookup is tried.
        QTest::newRow("unnumbered language") << "C" << "";
    }

    void codeForLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QCOMPARE(Languages::codeForLocale(QLocale(locale)), code);
        // The mapping must run both ways: the code turns back into the same locale name.
        if (!code.isEmpty())
            QCOMPARE(Languages::localeForCode(code).name(), locale);
    }

    // The choice falls back from the exact code to a file for the same language in any country,
    // then to English: de_AT takes 042082, fr_CA and fr_FR take the language-only 037000, pt_PT
    // takes the Brazilian file, and Chinese follows the script, so zh_SG gets simplified and zh_HK
    // traditional.
    void localeChoice_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("language and country") << "de_DE" << "042082";
        QTest::newRow("other country, same language") << "de_AT" << "042082";
        QTest::newRow("file for the language alone") << "fr_CA" << "037000";
        QTest::newRow("fr_FR") << "fr_FR" << "037000";
        QTest::newRow("Portugal takes Brazil's") << "pt_PT" << "091030";
        QTest::newRow("Brazil") << "pt_BR" << "091030";
        QTest::newRow("Simplified Chinese") << "zh_CN" << "025044";
        QTest::newRow("Singapore writes simplified") << "zh_SG" << "025044";
        QTest::newRow("Taiwan") << "zh_TW" << "025208";
        QTest::newRow("Hong Kong writes traditional") << "zh_HK" << "025208";
        QTest::newRow("Mexico") << "es_MX" << "111000";
        QTest::newRow("Italy") << "it_IT" << "058000";
        QTest::newRow("Russia") << "ru_RU" << "096000";
        QTest::newRow("Poland") << "pl_PL" << "090000";
        QTest::newRow("Japan") << "ja_JP" << "059000";
        QTest::newRow("Korea") << "ko_KR" << "066000";
        QTest::newRow("United States") << "en_US" << "031000";
        QTest::newRow("language not shipped") << "sw_KE" << "031000";
        QTest::newRow("C locale") << "C" << "031000";
    }

    void localeChoice()
    {
        QFETCH(QString, locale);
        QFETCH(QString, chosen);
        QStringList codes;
        // The choice is made among the codes the shipped folder lists.
        for (const QVariant &code : Languages(shippedFolder()).chkLanguages())
            codes << code.toString();
        QCOMPARE(Languages::chooseForLocale(QLocale(locale), codes), chosen);
    }

    // The program's messages arrive in English and are shown through the
    // language file: file names stay, reasons and paragraphs are translated.
    void messages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("shown");
        QTest::newRow("title") << "042082" << "Load Macro" << "Makro laden";
        QTest::newRow("file name in a hole")
            << "042082" << "permission denied on /dev/hidraw3: install the udev rule, see README"
            << "Zugriff auf /dev/hidraw3 verweigert: udev-Regel installieren, siehe README";
        QTest::newRow("warning box with its informative line")
            << "042082" << "Can not detect VELKA R24 !\n\npermission denied on /dev/hidraw0: install the udev rule, see README"
            << "VELKA R24 nicht erkannt!\n\nZugriff auf /dev/hidraw0 verweigert: udev-Regel installieren, siehe README";
        QTest::newRow("reason in a hole")
            << "042082" << "cannot read /home/o/P01.pf: is larger than 1048576 bytes"
            << "/home/o/P01.pf kann nicht gelesen werden: größer als 1048576 Byte";
        QTest::newRow("file name with a colon")
            << "037000" << "cannot write /tmp/a: b/M.mc: the folder is read-only"
            << "impossible d'écrire /tmp/a: b/M.mc : le dossier est en lecture seule";
        QTest::newRow("nested holes")
            << "059000" << "/x/m.mc is not a macro file: it holds more than 4096 actions"
            << "/x/m.mc はマクロファイルではありません: 4096 個を超えるアクションが含まれています";
        QTest::newRow("two holes moved apart")
            << "025044" << "/x/m.mc is not a macro file: action 3 of 7 is missing"
            << "/x/m.mc 不是宏文件：缺少第 3 个动作（共 7 个）";
        QTest::newRow("macro slot limit")
            << "096000" << "All 12 macro slots of the mouse are in use by the ten profiles; take a macro off a button first."
            << "Все слоты макросов мыши (12) заняты десятью профилями; сначала снимите макрос с какой-либо кнопки.";
        // Text the file has no entry for comes back unchanged.
        QTest::newRow("unknown text") << "042082" << "/home/o/Macro. 001" << "/home/o/Macro. 001";
    }

    // message is a static call, so it translates with whatever use installed last; each row
    // installs its file's strings and locale first.
    void messages()
    {
        QFETCH(QString, code);
        QFETCH(QString, english);
        QFETCH(QString, shown);
        Translations translations;
        translations.use(Languages(shippedFolder()).getGlobalStrings(code), Languages::localeForCode(code));
        QCOMPARE(Translations::message(english), shown);
    }

    // Without 031000 among the codes there is nothing to fall back on: nl_NL gets an empty code,
    // while fr_BE still finds French by language.
    void localeChoiceWithoutEnglish()
    {
        const QStringList codes {QStringLiteral("042082"), QStringLiteral("037000")};
        QCOMPARE(Languages::chooseForLocale(QLocale(QStringLiteral("nl_NL")), codes), QString());
        QCOMPARE(Languages::chooseForLocale(QLocale(QStringLiteral("fr_BE")), codes), QStringLiteral("037000"));
    }
};

QTEST_GUILESS_MAIN(LanguagesTest)

#include "tst_languages.moc"
