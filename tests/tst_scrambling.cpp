// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/Scrambling.h"

#include <QRandomGenerator>
#include <QTest>

using Scrambling::uchar;

// Checks the scrambling routines: a round trip restores the input, a zero block gives a fixed
// result, and the checksum of seven bytes is known.
class ScramblingTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsReportId()
    {
        // A fixed seed makes a failing round repeat with the same inputs.
        QRandomGenerator random(2177);
        for (int round = 0; round < 2000; ++round) {
            Scrambling::Context context{};
            // Only the code bytes of the context are filled; all other context bytes stay zero.
            for (int i = 0; i < Scrambling::codeLength; ++i)
                context[Scrambling::codeFirst + i] = uchar(random.bounded(256));
            std::array<uchar, 9> report{};
            for (uchar &b : report)
                b = uchar(random.bounded(256));
            const auto original = report;

            // Scrambling starts at byte 1, so the report id in byte 0 must come through unchanged.
            Scrambling::scramble(&report[1], context.data());
            QCOMPARE(report[0], original[0]);
            Scrambling::descramble(&report[1], context.data());
            QVERIFY(report == original);
        }
    }

    void zeroBlockWithZeroCodeGivesMask()
    {
        const Scrambling::Context zero{};
        uchar block[8] = {};
        Scrambling::scramble(block, zero.data());
        // "TaVmpLiq" with the halves of each byte exchanged.
        const uchar expected[8] = {0x45, 0x16, 0x65, 0xD6, 0x07, 0xC4, 0x96, 0x17};
        QCOMPARE(QByteArray(reinterpret_cast<char *>(block), 8),
                 QByteArray(reinterpret_cast<const char *>(expected), 8));
    }

    // Seven report bytes in, one checksum byte out.
    void checksum_data()
    {
        QTest::addColumn<QByteArray>("seven");
        QTest::addColumn<int>("expected");
        QTest::newRow("key matrix") << QByteArray::fromHex("0d000008000000") << 0xEA;
        QTest::newRow("keyboard mode") << QByteArray::fromHex("09010000000000") << 0xF5;
        QTest::newRow("report rate") << QByteArray::fromHex("01010000000000") << 0xFD;
        QTest::newRow("set colour") << QByteArray::fromHex("140003ff001000") << 0xD9;
    }

    void checksum()
    {
        QFETCH(QByteArray, seven);
        QFETCH(int, expected);
        QCOMPARE(int(Scrambling::checksum(reinterpret_cast<const uchar *>(seven.constData()))), expected);
    }
};

QTEST_GUILESS_MAIN(ScramblingTest)
#include "tst_scrambling.moc"
