#include "bridge/Languages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <sys/stat.h>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write fixture");
}

// Debug messages written while an instance lives.
class DebugCapture {
public:
    DebugCapture()
        : m_previous(qInstallMessageHandler(collect))
    {
        s_lines.clear();
    }
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtDebugMsg)
            s_lines.append(message);
    }
    inline static QStringList s_lines;
    QtMessageHandler m_previous;
};

QString failLine(int n)
{
    return QStringLiteral("Product Layout String Fail:%1 ").arg(n);
}

// A layout group with every legend present except those in `missing`.
QByteArray layoutGroup(const QMap<int, QByteArray> &legends, const QList<int> &missing = {})
{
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
        const QString path = m_dir.filePath(QString::number(m_folders++));
        if (!QDir().mkpath(path))
            qFatal("cannot create fixture folder");
        return path;
    }

    QString folderWith(const QByteArray &content, const QString &code = QStringLiteral("031000"))
    {
        const QString folder = newFolder();
        writeFile(Languages(folder).filePath(code), content);
        return folder;
    }

    static QString shippedFolder()
    {
        return QFINDTESTDATA("../resources/modules/i18n");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    void listing()
    {
        const QString folder = newFolder();
        for (const char *name : {"lang_031000.ini", "lang_025208.ini", "lang_025044.ini", "lang_042082.ini",
                                 "lang_096178.ini", "lang_059000.ini", "lang_215000.ini", "lang_031250.ini",
                                 // Not language files: no six-digit code, wrong case, other names.
                                 "lang_31000.ini", "lang_abcdef.ini", "lang_0310000.ini", "LANG_037074.INI",
                                 "lang_037074.ini.bak", "readme.txt"})
            writeFile(QDir(folder).filePath(QString::fromLatin1(name)), "[font]\n");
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
        QCOMPARE(Languages(m_dir.filePath(QStringLiteral("no-such-folder"))).chkLanguages(), QVariantMap());
    }

    void checkValue_data()
    {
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
        const auto font = [](const QByteArray &total, const QByteArray &cs, const QByteArray &family = "Arial") {
            return "[font]\nfamily=" + family + "\ntotal=" + total + "\ncs=" + cs + "\n[strings]\n";
        };
        const QStringList none;
        QTest::newRow("one string") << font("1", "761891400") + "1=OK\n" << QStringList {"Arial", "OK"};
        QTest::newRow("no strings") << font("0", "7418700") << QStringList {"Arial"};
        QTest::newRow("characters, not bytes")
            << font("2", "811942340", "Noto Sans CJK SC") + "1=\xe4\xb8\xad\xe6\x96\x87\n2=Gr\xc3\xbc\xc3\x9f" "e\n"
            << QStringList {"Noto Sans CJK SC", QStringLiteral(u"中文"), QStringLiteral(u"Grüße")};
        QTest::newRow("quoted value") << font("1", "761891400") + "1=\"OK\"\n" << QStringList {"Arial", "OK"};
        QTest::newRow("tampered string") << font("1", "761891400") + "1=OK!\n" << none;
        QTest::newRow("no check value") << QByteArray("[font]\nfamily=Arial\ntotal=1\n[strings]\n1=OK\n") << none;
        QTest::newRow("empty file") << QByteArray() << none;
        QTest::newRow("binary") << QByteArray("\x00\xff[\x01=\xfe\n\x00;\x80", 10) << none;
        QTest::newRow("total of two billion") << font("2000000000", "7418700") << none;
        QTest::newRow("total above the bound") << font(QByteArray::number(Languages::maxStrings + 1), "7418700")
                                               << none;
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
            content += QByteArray(int(Languages::maxFileBytes) - content.size() + 1, 'x');
            writeFile(path, content);
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(folder).mkdir(QFileInfo(path).fileName()));
        }

        QCOMPARE(languages.getGlobalStrings(QStringLiteral("031000")), QStringList());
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
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeFile(path, "[font]\nfamily=Arial\ntotal=0\ncs=7418700\n" + layoutGroup({}));
        const Languages languages(folder);
        QCOMPARE(languages.getGlobalStrings(code), QStringList());
        const DebugCapture capture;
        QCOMPARE(languages.getProductLayoutStrings(code), QStringList(1 + Languages::legendCount, QString()));
    }

    void legendMarkers_data()
    {
        QTest::addColumn<QByteArray>("legend");
        QTest::addColumn<QString>("expected");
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
        QCOMPARE(legends.size(), 1 + Languages::legendCount);
        QCOMPARE(legends.at(0), QStringLiteral("12"));
        QCOMPARE(legends.at(1 + 7), expected);
        QCOMPARE(legends.at(1 + 6), QStringLiteral("K"));
        QCOMPARE(capture.lines(), QStringList());
    }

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
        const QVariantMap shipped = Languages(shippedFolder()).chkLanguages();
        for (const char *code : {"031000", "042082", "025044"})
            QVERIFY2(shipped.values().contains(QString::fromLatin1(code)), code);
        for (auto it = shipped.cbegin(); it != shipped.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.value().toString();
    }

    void shippedFiles()
    {
        QFETCH(QString, code);
        const Languages languages(shippedFolder());
        const Languages::GeneralStrings file = Languages::readGeneralStrings(languages.filePath(code));
        QCOMPARE(file.strings.size(), 113);
        QCOMPARE(file.storedCheck, file.expectedCheck);
        const QStringList strings = languages.getGlobalStrings(code);
        QCOMPARE(strings.size(), 114);
        for (const QString &text : strings)
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QString::number(strings.indexOf(text))));
        if (code == QLatin1String("031000")) {
            QCOMPARE(strings.at(0), QStringLiteral("Arial"));
            QCOMPARE(strings.at(1), QStringLiteral("OPTIONS"));
            QCOMPARE(strings.at(59), QStringLiteral("PLAY / PAUSE"));
            QCOMPARE(strings.at(85), QStringLiteral("SAVE"));
            QCOMPARE(strings.at(113), QStringLiteral("ALL SAVE"));
        }
    }
};

QTEST_GUILESS_MAIN(LanguagesTest)

#include "tst_languages.moc"
