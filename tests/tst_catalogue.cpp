// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/DeviceCatalogue.h"

#include <QTemporaryDir>
#include <QTest>

// Checks loadDeviceCatalogue in two ways: with no argument, where it gives the built-in catalogue,
// and with the path of an INI fixture written during the test.
class CatalogueTest : public QObject {
    Q_OBJECT

private:
    // One folder lives as long as the test object, so the fixtures of every data row stay in it
    // until the run ends.
    QTemporaryDir m_dir;
    // Numbers the fixture files cat0.ini, cat1.ini and so on, so no data row reads a file that
    // another row wrote.
    int m_files = 0;

    // Returns the new file's path; a failed open or a short write ends the whole run through
    // qFatal instead of leaving a partial fixture behind.
    QString write(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("cat%1.ini").arg(m_files++));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write fixture");
        return path;
    }

private slots:
    void builtInCatalogue()
    {
        const CatalogueFile file = loadDeviceCatalogue();
        QVERIFY(file.isEncode);
        // The built-in catalogue has exactly two entries, the keyboard first and the mouse second,
        // and the checks below rely on that order.
        QCOMPARE(file.entries.size(), 2);
        const DeviceEntry &keyboard = file.entries.at(0);
        QCOMPARE(keyboard.type, 0);
        QCOMPARE(keyboard.pid, quint16(0x8008));
        QCOMPARE(keyboard.usagePage, quint16(0xff01));
        QCOMPARE(keyboard.usage2, quint16(0x0001));
        QCOMPARE(keyboard.reportLength, 64u);
        const DeviceEntry &mouse = file.entries.at(1);
        QCOMPARE(mouse.type, 1);
        QCOMPARE(mouse.vid, quint16(0x04d9));
        QCOMPARE(mouse.pid, quint16(0xa09f));
        QCOMPARE(mouse.usagePage, quint16(0xff00));
        QCOMPARE(mouse.usage, quint16(0xff00));
        QCOMPARE(mouse.usagePage2, quint16(0xff01));
        QCOMPARE(mouse.usage2, quint16(0xff01));
        QCOMPARE(mouse.lib, QStringLiteral("unknown"));
        QCOMPARE(mouse.modelName, QStringLiteral("J2-MOUSE"));
        QCOMPARE(mouse.reportLength, 32u);
    }

    // The last three columns describe the final entry and are fetched only when entries is above
    // zero.
    void parsing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("isEncode");
        QTest::addColumn<int>("lastType");
        QTest::addColumn<int>("lastVid");
        QTest::addColumn<int>("lastReportLength");

        QTest::newRow("total 0") << QByteArray("[common]\ntotal=0\nisEncode=true\n") << 0 << true << 0 << 0 << 0;
        // Without a [common] section no entries are read, even though [0] is present.
        QTest::newRow("no common section") << QByteArray("[0]\ntype=1\n") << 0 << false << 0 << 0 << 0;
        // total sets the count even when sections are missing: the absent [2] still becomes an
        // entry, with type -1 and zero vid and reportLength.
        QTest::newRow("total beyond sections")
            << QByteArray("[common]\ntotal=3\n[0]\ntype=0\n[1]\ntype=1\n") << 3 << false << -1 << 0 << 0;
        // vid is read as hex in either case, so 04D9 gives 0x04d9, while reportLength is read as
        // decimal.
        QTest::newRow("upper-case hex") << QByteArray("[common]\ntotal=1\n[0]\nvid=04D9\nreportLength=32\n") << 1
                                        << false << -1 << 0x04d9 << 32;
        // An unparsable vid reads as 0, but the entry is kept and its type still reads 1.
        QTest::newRow("invalid hex") << QByteArray("[common]\ntotal=1\n[0]\ntype=1\nvid=xyz\n") << 1 << false << 1
                                     << 0 << 0;
        // reportLength does not accept a 0x prefix, so 0x40 gives 0 instead of 64.
        QTest::newRow("decimal report length") << QByteArray("[common]\ntotal=1\n[0]\nreportLength=0x40\n") << 1
                                               << false << -1 << 0 << 0;
        // false, 0, an empty value and FALSE all read as false, yes reads as true, and an absent
        // key also reads as false.
        QTest::newRow("isEncode false") << QByteArray("[common]\nisEncode=false\n") << 0 << false << 0 << 0 << 0;
        QTest::newRow("isEncode 0") << QByteArray("[common]\nisEncode=0\n") << 0 << false << 0 << 0 << 0;
        QTest::newRow("isEncode empty") << QByteArray("[common]\nisEncode=\n") << 0 << false << 0 << 0 << 0;
        QTest::newRow("isEncode yes") << QByteArray("[common]\nisEncode=yes\n") << 0 << true << 0 << 0 << 0;
        QTest::newRow("isEncode FALSE") << QByteArray("[common]\nisEncode=FALSE\n") << 0 << false << 0 << 0 << 0;
    }

    void parsing()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, entries);
        QFETCH(bool, isEncode);
        const CatalogueFile file = loadDeviceCatalogue(write(content));
        QCOMPARE(file.entries.size(), entries);
        QCOMPARE(file.isEncode, isEncode);
        // Guards entries.last(), which must not be called on an empty list.
        if (entries > 0) {
            QFETCH(int, lastType);
            QFETCH(int, lastVid);
            QFETCH(int, lastReportLength);
            QCOMPARE(file.entries.last().type, lastType);
            QCOMPARE(int(file.entries.last().vid), lastVid);
            QCOMPARE(int(file.entries.last().reportLength), lastReportLength);
        }
    }

    // A missing file gives an empty catalogue with isEncode false, not the built-in catalogue.
    void missingFileIsEmpty()
    {
        const CatalogueFile file = loadDeviceCatalogue(m_dir.filePath(QStringLiteral("absent.ini")));
        QVERIFY(file.entries.isEmpty());
        QVERIFY(!file.isEncode);
    }
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
