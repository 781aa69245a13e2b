// The mouse's tables and conversions, as the pages and the command-line tool use them.
#include <QJSEngine>
#include <QTest>

class MouseTablesTest : public QObject {
    Q_OBJECT

private:
    QJSEngine m_engine;
    QJSValue m_tables;

    QJSValue call(const QString &function, const QJSValueList &arguments)
    {
        const QJSValue result = m_tables.property(function).call(arguments);
        if (result.isError())
            qWarning() << result.toString();
        return result;
    }
    QVariantList list(const QJSValue &value) { return value.toVariant().toList(); }
    QVariantList ints(std::initializer_list<int> values)
    {
        QVariantList out;
        for (int v : values)
            out << v;
        return out;
    }

private slots:
    void initTestCase()
    {
        m_tables = m_engine.importModule(QStringLiteral(":/modules/qml/J2/MouseTables.mjs"));
        QVERIFY2(!m_tables.isError(), qPrintable(m_tables.toString()));
        QVERIFY(m_tables.property(QStringLiteral("dpiToByte")).isCallable());
    }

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

    void dpiBytes()
    {
        QFETCH(int, type);
        QFETCH(int, dpi);
        QFETCH(int, byte);
        QCOMPARE(call(QStringLiteral("dpiToByte"), {type, dpi}).toInt(), byte);
        QCOMPARE(call(QStringLiteral("byteToDpi"), {type, byte}).toInt(), dpi);
    }

    void everyOfferedValueRoundTrips()
    {
        for (int type = 0; type < 4; ++type) {
            const QVariantList choices = list(call(QStringLiteral("dpiChoices"), {type}));
            QCOMPARE(choices.size(), QList<int>({13, 12, 11, 17}).at(type));
            QCOMPARE(choices.first().toInt(), 0);
            for (const QVariant &dpi : choices.mid(1)) {
                const int byte = call(QStringLiteral("dpiToByte"), {type, dpi.toInt()}).toInt();
                QCOMPARE(call(QStringLiteral("byteToDpi"), {type, byte}).toInt(), dpi.toInt());
            }
        }
    }

    void offStagesAndUnknownValues()
    {
        QCOMPARE(call(QStringLiteral("byteToDpi"), {2, 0x45}).toInt(), 1250);
        QCOMPARE(call(QStringLiteral("byteToDpi"), {0, 0x85}).toInt(), 0);
        QCOMPARE(call(QStringLiteral("byteToDpi"), {7, 0x05}).toInt(), 0);
        QCOMPARE(call(QStringLiteral("dpiToByte"), {0, 0}).toInt(), 0x80);
        QCOMPARE(call(QStringLiteral("dpiToByte"), {0, 2750}).toInt(), 0x80);
        QCOMPARE(call(QStringLiteral("dpiToByte"), {5, 500}).toInt(), 0x80);
        QVERIFY(list(call(QStringLiteral("dpiChoices"), {4})).isEmpty());
        QCOMPARE(list(call(QStringLiteral("stagesToBytes"), {0, m_engine.toScriptValue(ints({500, 1000, 1500, 2000, 0, 0, 0, 0}))})),
                 ints({2, 4, 6, 8, 0x80, 0x80, 0x80, 0x80}));
    }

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
        QCOMPARE(call(QStringLiteral("pollingChoiceFromRate"), {rate}).toInt(), choice);
        if (rate && rate <= 8)
            QCOMPARE(call(QStringLiteral("rateFromPollingChoice"), {choice}).toInt(), rate);
    }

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

    void lightingSteps()
    {
        QFETCH(int, effect);
        QFETCH(int, brightnessStep);
        QFETCH(int, speedStep);
        QFETCH(QVariantList, sent);
        QCOMPARE(list(call(QStringLiteral("lightingToDevice"), {true, effect, brightnessStep, speedStep})), sent);
        const QJSValue shown = call(QStringLiteral("lightingFromDevice"),
                                    {sent.at(0).toInt(), sent.at(1).toInt(), sent.at(2).toInt()});
        QCOMPARE(shown.property(QStringLiteral("effectIndex")).toInt(), effect - 1);
        if (sent.at(1).toInt())
            QCOMPARE(shown.property(QStringLiteral("brightness")).toInt(), brightnessStep);
        if (sent.at(2).toInt())
            QCOMPARE(shown.property(QStringLiteral("speed")).toInt(), speedStep);
    }

    void lightingReadBack()
    {
        const auto shown = [this](int effect, int o1, int o2) {
            const QJSValue v = call(QStringLiteral("lightingFromDevice"), {effect, o1, o2});
            return QList<int>{v.property(QStringLiteral("power")).toBool(), v.property(QStringLiteral("brightness")).toInt(),
                              v.property(QStringLiteral("speed")).toInt()};
        };
        QCOMPARE(shown(0, 0, 0), QList<int>({0, 0, 0}));
        QCOMPARE(shown(9, 255, 15), QList<int>({1, 7, 0}));
        QCOMPARE(shown(9, 0, 5), QList<int>({1, 0, 7}));
        QCOMPARE(shown(1, 10, 0), QList<int>({1, 0, 0}));
        QCOMPARE(shown(3, 0, 40), QList<int>({1, 0, 0}));  // out of range clamps
        QCOMPARE(list(call(QStringLiteral("lightingToDevice"), {false, 5, 7, 4})), ints({0, 0, 0}));
    }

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

    void codesToMenus()
    {
        QFETCH(QVariantList, code);
        QFETCH(int, action);
        QFETCH(QString, field);
        QFETCH(int, value);
        const QJSValue shown = call(QStringLiteral("menusForCode"), {m_engine.toScriptValue(code)});
        QCOMPARE(shown.property(QStringLiteral("action")).toInt(), action);
        QCOMPARE(shown.property(field).toInt(), value);
    }

    void menusToCodes()
    {
        QCOMPARE(list(call(QStringLiteral("keyCode"), {0x04})), ints({0, 0, 4, 0}));
        QCOMPARE(list(call(QStringLiteral("comboCode"), {0, 4, 5})), ints({0, 0, 4, 5}));
        QCOMPARE(list(call(QStringLiteral("comboCode"), {8, 4, 0})), ints({0, 0x80, 4, 0}));
        QCOMPARE(list(call(QStringLiteral("mediaCode"), {17})), ints({3, 0, 0x2a, 2}));
        QCOMPARE(list(call(QStringLiteral("fireCode"), {0xf0, 7, 10})), ints({0x0a, 0xf0, 10, 10}));
        QCOMPARE(list(call(QStringLiteral("fireCode"), {0x04, 0, 255})), ints({0x0a, 0x04, 255, 255}));
        QCOMPARE(list(call(QStringLiteral("macroCode"), {1, 11})), ints({9, 1, 12, 0}));
        QCOMPARE(list(call(QStringLiteral("ledCode"), {})), ints({0x0b, 0, 0, 0}));
    }

    void flatteningCodes()
    {
        QVariantList codes;
        for (int i = 0; i < 16; ++i)
            codes << QVariant(ints({9, 0, i + 1, 0}));
        const QVariantList matrix = list(call(QStringLiteral("flattenCodes"), {m_engine.toScriptValue(codes)}));
        QCOMPARE(matrix.size(), 64);
        QCOMPARE(matrix.mid(44, 4), ints({9, 0, 12, 0}));
    }
};

QTEST_GUILESS_MAIN(MouseTablesTest)
#include "tst_mousetables.moc"
