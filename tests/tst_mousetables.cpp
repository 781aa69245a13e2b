// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse's tables and conversions (device/MouseTables), as the pages and
// the command-line tool use them.
#include "device/MouseTables.h"

#include <QHash>
#include <QTest>

using namespace MouseTables;

// Checks the mouse table functions in both directions: DPI values against per-sensor-type bytes,
// polling rates against menu choices, lighting steps against an effect's two option bytes, and
// four-byte button codes against the menu fields they show. Most tests encode a value and then
// decode it back, so a table edited on only one side fails. Each data-driven slot pairs a *_data
// table with a test that fetches its columns by name. The ints and code helpers build the
// QVariantList and Code values the functions take and return.
class MouseTablesTest : public QObject {
    Q_OBJECT

private:
    // Packs plain ints into a QVariantList, the form toList returns, so expected values compare
    // directly against function results.
    static QVariantList ints(std::initializer_list<int> values)
    {
        QVariantList out;
        for (int v : values)
            out << v;
        return out;
    }
    // Builds a Code from four byte values through codeFromList, the same path a stored list takes.
    static Code code(std::initializer_list<int> values) { return codeFromList(ints(values)); }

private slots:
    // The same byte stands for different DPI on different sensor types: here type 0 with 2500
    // gives 0x45, while byteToDpi(2, 0x45) is 1250 in offStagesAndUnknownValues.
    void dpiBytes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("byte");
        QTest::newRow("type 0 2500") << 0 << 2500 << 0x45;
        QTest::newRow("type 0 250") << 0 << 250 << 0x01;
        QTest::newRow("type 1 7000") << 1 << 7000 << 0x4e;
        QTest::newRow("type 2 1500") << 2 << 1500 << 0x46;
        QTest::newRow("type 2 2750") << 2 << 2750 << 0x4b;
        QTest::newRow("type 3 200") << 3 << 200 << 0x01;
        QTest::newRow("type 3 6000") << 3 << 6000 << 0x5d;
        QTest::newRow("type 3 10000") << 3 << 10000 << 0x71;
    }

    // Both directions are checked on every row, so each listed pair must be an exact table entry
    // and not just the nearest one.
    void dpiBytes()
    {
        QFETCH(int, type);
        QFETCH(int, dpi);
        QFETCH(int, byte);
        QCOMPARE(int(dpiToByte(type, dpi)), byte);
        QCOMPARE(byteToDpi(type, byte), dpi);
    }

    // The lists hold 13, 12, 11 and 17 entries for types 0 to 3. Index 0 is 0 in every list and is
    // left out of the round trip; how 0 encodes is checked in offStagesAndUnknownValues.
    void everyOfferedValueRoundTrips()
    {
        for (int type = 0; type < 4; ++type) {
            const std::vector<int> choices = dpiChoices(type);
            QCOMPARE(int(choices.size()), QList<int>({13, 12, 11, 17}).at(type));
            QCOMPARE(choices.front(), 0);
            for (std::size_t i = 1; i < choices.size(); ++i)
                QCOMPARE(byteToDpi(type, dpiToByte(type, choices[i])), choices[i]);
        }
    }

    // An unknown type (5, 7), or a DPI the type does not offer (2750 on type 0), encodes as 0x80
    // and decodes as 0 rather than as a nearby value. Type 4 offers no choices at all.
    void offStagesAndUnknownValues()
    {
        QCOMPARE(byteToDpi(2, 0x45), 1250);
        QCOMPARE(byteToDpi(0, 0x85), 0);
        QCOMPARE(byteToDpi(7, 0x05), 0);
        QCOMPARE(int(dpiToByte(0, 0)), 0x80);
        QCOMPARE(int(dpiToByte(0, 2750)), 0x80);
        QCOMPARE(int(dpiToByte(5, 500)), 0x80);
        QVERIFY(dpiChoices(4).empty());
        // The list always has eight stages, and stages set to 0 encode as 0x80.
        QCOMPARE(toList(stagesToBytes(0, {500, 1000, 1500, 2000, 0, 0, 0, 0})), ints({2, 4, 6, 8, 0x80, 0x80, 0x80, 0x80}));
        // Three bytes still give eight stages; 0x85 and the padded tail read as 0.
        QCOMPARE(toList(bytesToStages(0, {2, 4, 0x85})), ints({500, 1000, 0, 0, 0, 0, 0, 0}));
    }

    // Rates are the single bits 1, 2, 4 and 8, and they map to choices 3 down to 0. A rate of 0
    // falls to choice 3, and the stray bits 0x30 fall to choice 0.
    void pollingRate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("choice");
        QTest::newRow("0") << 0 << 3;
        QTest::newRow("1000 Hz") << 1 << 3;
        QTest::newRow("500 Hz") << 2 << 2;
        QTest::newRow("250 Hz") << 4 << 1;
        QTest::newRow("125 Hz") << 8 << 0;
        QTest::newRow("stray bits") << 0x30 << 0;
    }

    void pollingRate()
    {
        QFETCH(int, rate);
        QFETCH(int, choice);
        QCOMPARE(pollingChoiceFromRate(rate), choice);
        // Only the single-bit rates round-trip; 0 and 0x30 have no rate of their own to come back
        // to.
        if (rate && rate <= 8)
            QCOMPARE(int(rateFromPollingChoice(choice)), rate);
    }

    // Which option byte an effect sends differs: static sends only brightness, breathing and neon
    // only speed, and gliding and finger moving neither. Steps are scaled per effect, e.g. speed
    // step 0 gives 10 for breathing, 20 for vertical flipping and 15 for yo-yo. Brightness steps
    // 1, 2, 4 and 7 give 45, 80, 150 and 255.
    void lightingSteps_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("brightnessStep");
        QTest::addColumn<int>("speedStep");
        QTest::addColumn<QVariantList>("sent");
        QTest::newRow("static") << 1 << 7 << 4 << ints({1, 255, 0});
        QTest::newRow("twinkling dim") << 2 << 1 << 4 << ints({2, 45, 0});
        QTest::newRow("breathing slow") << 3 << 7 << 0 << ints({3, 0, 10});
        QTest::newRow("neon fast") << 4 << 3 << 7 << ints({4, 0, 1});
        QTest::newRow("wave") << 5 << 7 << 4 << ints({5, 255, 5});
        QTest::newRow("gliding") << 6 << 7 << 7 << ints({6, 0, 0});
        QTest::newRow("finger moving") << 7 << 0 << 3 << ints({7, 0, 0});
        QTest::newRow("vertical flipping") << 8 << 2 << 0 << ints({8, 80, 20});
        QTest::newRow("yo-yo slow") << 9 << 7 << 0 << ints({9, 255, 15});
        QTest::newRow("yo-yo fast") << 9 << 7 << 7 << ints({9, 255, 5});
        QTest::newRow("spotlight") << 10 << 4 << 5 << ints({10, 150, 23});
    }

    // Reads the sent bytes back. Effect numbers start at 1 while the menu index starts at 0, and a
    // zero option byte is not compared because the effect sent nothing there.
    void lightingSteps()
    {
        QFETCH(int, effect);
        QFETCH(int, brightnessStep);
        QFETCH(int, speedStep);
        QFETCH(QVariantList, sent);
        QCOMPARE(toList(lightingToDevice(true, effect, brightnessStep, speedStep)), sent);
        const Lighting shown = lightingFromDevice(sent.at(0).toInt(), sent.at(1).toInt(), sent.at(2).toInt());
        QCOMPARE(shown.effectIndex, effect - 1);
        if (sent.at(1).toInt())
            QCOMPARE(shown.brightness, brightnessStep);
        if (sent.at(2).toInt())
            QCOMPARE(shown.speed, speedStep);
    }

    // Each case decodes to power, brightness step and speed step. Effect 0 means off. Option
    // values that fall between steps or outside the range, such as brightness 10 or speed 40, read
    // as step 0.
    void lightingReadBack()
    {
        const auto shown = [](int effect, int o1, int o2) {
            const Lighting v = lightingFromDevice(effect, o1, o2);
            return QList<int>{v.power, v.brightness, v.speed};
        };
        QCOMPARE(shown(0, 0, 0), QList<int>({0, 0, 0}));
        QCOMPARE(shown(9, 255, 15), QList<int>({1, 7, 0}));
        QCOMPARE(shown(9, 0, 5), QList<int>({1, 0, 7}));
        QCOMPARE(shown(1, 10, 0), QList<int>({1, 0, 0}));
        QCOMPARE(shown(3, 0, 40), QList<int>({1, 0, 0}));  // out of range clamps
        // With power off, the effect and both steps are dropped and all three bytes are 0.
        QCOMPARE(toList(lightingToDevice(false, 5, 7, 4)), ints({0, 0, 0}));
    }

    // Byte 0 selects the kind of code and the other three are read by kind. The actions are 0 key,
    // 1 mouse, 2 media, 3 combo, 4 macro, 5 fire, 6 LED and -1 unrecognised. A key code with a
    // nonzero fourth byte counts as a combo, and modifier bits map to menu positions (0x01 is 1,
    // 0x40 is 7). Mouse and scroll codes ignore stray bytes; an LED code with a stray byte is
    // unrecognised.
    void codesToMenus_data()
    {
        QTest::addColumn<QVariantList>("code");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("single key") << ints({0, 0, 0x04, 0}) << 0 << "key" << 4;
        QTest::newRow("combo") << ints({0, 0x01, 0x06, 0}) << 3 << "modifier" << 1;
        QTest::newRow("combo right alt") << ints({0, 0x40, 0x06, 0}) << 3 << "modifier" << 7;
        QTest::newRow("combo without modifier") << ints({0, 0, 0x04, 0x05}) << 3 << "modifier" << 0;
        QTest::newRow("mouse b5") << ints({1, 0, 0xf4, 0}) << 1 << "mouse" << 4;
        QTest::newRow("scroll down") << ints({4, 0, 2, 0}) << 1 << "mouse" << 8;
        QTest::newRow("scroll up, stray bytes") << ints({4, 6, 1, 9}) << 1 << "mouse" << 7;
        QTest::newRow("mouse right, stray bytes") << ints({1, 2, 0xf1, 5}) << 1 << "mouse" << 1;
        QTest::newRow("wheel unknown") << ints({4, 0, 3, 0}) << -1 << "action" << -1;
        QTest::newRow("dpi switch") << ints({7, 0, 3, 0}) << 1 << "mouse" << 6;
        QTest::newRow("triple click") << ints({0x0a, 0xf0, 0x21, 3}) << 1 << "mouse" << 5;
        QTest::newRow("media mute") << ints({3, 0, 0xe2, 0}) << 2 << "media" << 4;
        QTest::newRow("media favourites") << ints({3, 0, 0x2a, 2}) << 2 << "media" << 17;
        QTest::newRow("media unknown") << ints({3, 0, 0x99, 0}) << 2 << "media" << -1;
        QTest::newRow("fire interval 0") << ints({0x0a, 0xf1, 0, 5}) << 5 << "speed" << 7;
        QTest::newRow("fire keyboard") << ints({0x0a, 0x04, 45, 9}) << 5 << "mouseSource" << -1;
        QTest::newRow("fire slowest") << ints({0x0a, 0xf0, 255, 9}) << 5 << "speed" << 0;
        QTest::newRow("macro slot") << ints({9, 2, 5, 0}) << 4 << "slot" << 4;
        QTest::newRow("led") << ints({0x0b, 0, 0, 0}) << 6 << "action" << 6;
        QTest::newRow("entry 8 reset") << ints({5, 0, 3, 0}) << -1 << "action" << -1;
        QTest::newRow("led with bytes") << ints({0x0b, 1, 0, 0}) << -1 << "action" << -1;
    }

    // The hash lets each row name, by a string, the Shown member it checks, since a data column
    // cannot name a struct field.
    void codesToMenus()
    {
        QFETCH(QVariantList, code);
        QFETCH(int, action);
        QFETCH(QString, field);
        QFETCH(int, value);
        const Shown shown = menusForCode(codeFromList(code));
        const QHash<QString, int> fields = {
            {QStringLiteral("action"), shown.action}, {QStringLiteral("key"), shown.key},
            {QStringLiteral("modifier"), shown.modifier}, {QStringLiteral("mouse"), shown.mouse},
            {QStringLiteral("media"), shown.media}, {QStringLiteral("speed"), shown.speed},
            {QStringLiteral("mouseSource"), shown.mouseSource}, {QStringLiteral("slot"), shown.slot},
        };
        QCOMPARE(int(shown.action), action);
        // A misspelt field name fails here with that name, instead of silently comparing against
        // the hash's default 0.
        QVERIFY2(fields.contains(field), qPrintable(field));
        QCOMPARE(fields.value(field), value);
    }

    // Builds codes from menu choices. Modifier position n sets bit n-1, so 8 gives 0x80. A macro
    // slot is stored plus one (slot 11 becomes 12), and macroSlotOf rejects a slot byte of 13 or a
    // nonzero last byte. fireCode puts its last argument in both trailing bytes.
    void menusToCodes()
    {
        QCOMPARE(toList(keyCode(0x04)), ints({0, 0, 4, 0}));
        QCOMPARE(toList(comboCode(0, 4, 5)), ints({0, 0, 4, 5}));
        QCOMPARE(toList(comboCode(8, 4, 0)), ints({0, 0x80, 4, 0}));
        QCOMPARE(toList(mediaCode(17)), ints({3, 0, 0x2a, 2}));
        QCOMPARE(toList(fireCode(0xf0, 7, 10)), ints({0x0a, 0xf0, 10, 10}));
        QCOMPARE(toList(fireCode(0x04, 0, 255)), ints({0x0a, 0x04, 255, 255}));
        QCOMPARE(toList(macroCode(1, 11)), ints({9, 1, 12, 0}));
        QCOMPARE(toList(ledCode()), ints({0x0b, 0, 0, 0}));
        QCOMPARE(macroSlotOf(macroCode(0, 11)), 11);
        QCOMPARE(macroSlotOf(code({9, 0, 13, 0})), -1);
        QCOMPARE(macroSlotOf(code({9, 0, 3, 1})), -1);
        QCOMPARE(macroSlotOf(keyCode(0x09)), -1);
    }

    // Sixteen codes of four bytes flatten, in order, to 64 values. Code 11 starts at 11 × 4 = 44
    // and holds slot byte 12.
    void flatteningCodes()
    {
        std::vector<Code> codes;
        for (int i = 0; i < 16; ++i)
            codes.push_back(code({9, 0, i + 1, 0}));
        const QVariantList matrix = toList(flattenCodes(codes));
        QCOMPARE(matrix.size(), 64);
        QCOMPARE(matrix.mid(44, 4), ints({9, 0, 12, 0}));
    }

    // Entry 15 belongs to button 9 and entry 7 to none (0), and a rate in hertz that is not
    // offered gives -1. Effect 0 has no table entry, so effect() returns nullptr for it, while
    // effectNumber("off") still gives 0.
    void buttonsAndRates()
    {
        QCOMPARE(buttonOfEntry(15), 9);
        QCOMPARE(buttonOfEntry(7), 0);
        QCOMPARE(pollingChoiceFromHertz(500), 2);
        QCOMPARE(pollingChoiceFromHertz(300), -1);
        QCOMPARE(effectNumber(QStringLiteral("yo-yo")), 9);
        QCOMPARE(effectNumber(QStringLiteral("off")), 0);
        QVERIFY(effect(0) == nullptr);
        QCOMPARE(QLatin1String(effect(10)->word), QLatin1String("spotlight"));
    }
};

// Runs with a QCoreApplication, since none of these functions needs a GUI.
QTEST_GUILESS_MAIN(MouseTablesTest)
#include "tst_mousetables.moc"
