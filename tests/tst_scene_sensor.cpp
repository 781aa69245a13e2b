// SPDX-License-Identifier: GPL-2.0-or-later
// The sensor page in the running scene against the virtual mouse: the DPI
// tables, what a DPI choice sends, what apply and reset send, and what the
// page shows for what the profile holds.
#include "DeviceFixture.h"
#include "SceneFixture.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>

namespace {

// The function options of a mouse with the given sensor type.
QByteArray functionOptions(int sensorType) { return bytes({sensorType, 0x01, 0, 0, 0, 0}); }

const QList<int> resetColours{255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255,
                              255, 255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0};

} // namespace

// Every test runs against one shared scene, so profile values and widget state left by one test
// function carry into the next, and Qt Test runs these slots in the order they are declared. Each
// test drives the page's own QML functions through eval(). It then checks three things: the
// reports recorded by the virtual device, the profile QSettings, and the calls made on the pointer
// fixture.
class SceneSensorTest : public QObject {
    Q_OBJECT

private:
    // Holds the files of the run. initTestCase makes it the current directory and gives its path
    // to the scene.
    QTemporaryDir m_dir;
    std::unique_ptr<Scene> m_scene;
    // Set once in initTestCase to the object named pageSensor; page() evaluates every script in
    // its context.
    QObject *m_page = nullptr;

    QObject *find(const char *name) const { return m_scene->find(name); }

    // In the scope object's own context, so that the ids of its file are in
    // reach as well.
    QVariant eval(QObject *scope, const QString &script) { return m_scene->eval(qmlContext(scope), scope, script); }

    QVariant page(const QString &script) { return eval(m_page, script); }
    QVariant on(const char *name, const QString &script) { return eval(find(name), script); }

    // In these tests every read or clear of the device records comes after this wait.
    bool waitIdle() { return m_scene->waitIdle(); }

    QSettings &profile() { return m_scene->profile(); }

    // Takes byte 1 of each recorded command report, in the order sent; for an apply this comes out
    // as {0x01, 0x0B}.
    QList<int> commandCodes() const
    {
        QList<int> codes;
        for (const QByteArray &report : m_scene->device.commandReports())
            codes << uchar(report.at(1));
        return codes;
    }

    // The page learns the sensor type from the device value at 0x03, 0 (the first function-option
    // byte). It only picks the value up through initUI(), so the type is read back to prove the
    // page took it.
    void useSensorType(int sensorType)
    {
        m_scene->device.setValues(0x03, 0, functionOptions(sensorType));
        page(QStringLiteral("initUI()"));
        QCOMPARE(page(QStringLiteral("sensorType")).toInt(), sensorType);
    }

    void clearRecords()
    {
        // Waiting first keeps reports caused by the setup steps out of the records that the action
        // under test is judged by.
        QVERIFY(waitIdle());
        m_scene->device.clearRecords();
        // Pointer calls are cleared together with the device records, so both start empty for the
        // action under test.
        m_scene->pointer.calls.clear();
    }

private slots:
    // Unlike the quiet-scene test, the window is neither shown nor started here. The page is
    // reached by object name only, and the slider test forces its own visibility where that
    // matters.
    void initTestCase()
    {
        // The temporary directory becomes current before the scene is built, so anything the
        // program resolves against the working directory lands inside it.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_scene = std::make_unique<Scene>(m_dir.path());
        m_page = find("pageSensor");
        QVERIFY(m_page);
    }

    // Runs after each test function. Any script error fails that test, and the device goes back to
    // sensor type 0; the page sees this only on its next initUI().
    void cleanup()
    {
        NO_SCRIPT_ERRORS(*m_scene);
        m_scene->device.setValues(0x03, 0, functionOptions(0));
    }

    // Each row pairs a DPI value with its byte for one sensor type. A row named doubled is the
    // lowest value of its type whose byte has 0x40 set; the higher rows of that type keep 0x40
    // set, for example 4000 and 0x48 on type 0.
    void dpiTablesBothWays_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("byte");
        QTest::newRow("type 0, 250") << 0 << 250 << 0x01;
        QTest::newRow("type 0, 1500") << 0 << 1500 << 0x06;
        QTest::newRow("type 0, 2500 doubled") << 0 << 2500 << 0x45;
        QTest::newRow("type 0, 4000") << 0 << 4000 << 0x48;
        QTest::newRow("type 1, 2500") << 1 << 2500 << 0x0a;
        QTest::newRow("type 1, 4000 doubled") << 1 << 4000 << 0x48;
        QTest::newRow("type 1, 7000") << 1 << 7000 << 0x4e;
        QTest::newRow("type 2, 1250") << 2 << 1250 << 0x0a;
        QTest::newRow("type 2, 1500 doubled") << 2 << 1500 << 0x46;
        QTest::newRow("type 2, 2750") << 2 << 2750 << 0x4b;
        QTest::newRow("type 3, 200") << 3 << 200 << 0x01;
        QTest::newRow("type 3, 5000") << 3 << 5000 << 0x31;
        QTest::newRow("type 3, 6000 doubled") << 3 << 6000 << 0x5d;
        QTest::newRow("type 3, 10000") << 3 << 10000 << 0x71;
    }

    // Checks both directions, so each row holds as an exact round trip through dpiToByte and
    // byteToDpi.
    void dpiTablesBothWays()
    {
        QFETCH(int, sensorType);
        QFETCH(int, dpi);
        QFETCH(int, byte);
        QObject *tables = find("sensorTables");
        QCOMPARE(eval(tables, QStringLiteral("dpiToByte(%1, %2)").arg(sensorType).arg(dpi)).toInt(), byte);
        QCOMPARE(eval(tables, QStringLiteral("byteToDpi(%1, %2)").arg(sensorType).arg(byte)).toInt(), dpi);
    }

    // The same byte decodes differently per sensor type: 0x45 reads 2500, 1250 or 1200 on types 0,
    // 2 and 3. A byte with 0x80 set (0xC6, 0x80), or any byte on an unknown type, reads 0.
    void bytesDecodePerSensorType_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("dpi");
        QTest::newRow("0x45 on type 0") << 0 << 0x45 << 2500;
        QTest::newRow("0x45 on type 2") << 2 << 0x45 << 1250;
        QTest::newRow("0x45 on type 3") << 3 << 0x45 << 1200;
        QTest::newRow("bit 7 is off") << 0 << 0xC6 << 0;
        QTest::newRow("0x80 on type 3") << 3 << 0x80 << 0;
        QTest::newRow("unknown type") << 4 << 0x04 << 0;
    }

    void bytesDecodePerSensorType()
    {
        QFETCH(int, sensorType);
        QFETCH(int, byte);
        QFETCH(int, dpi);
        QObject *tables = find("sensorTables");
        QCOMPARE(eval(tables, QStringLiteral("byteToDpi(%1, %2)").arg(sensorType).arg(byte)).toInt(), dpi);
    }

    // Every offered choice survives the trip to a byte and back, anything
    // not offered becomes an off stage, and each menu has its count.
    void choicesAreTheTablesRows()
    {
        QObject *tables = find("sensorTables");
        // Menu sizes for types 0 to 3, each counting the leading 0 entry, so type 0 offers twelve
        // DPI values; the choice grid shows the same 13 for type 0.
        const QList<int> counts{13, 12, 11, 17};
        for (int type = 0; type < 4; ++type) {
            const QList<int> choices = ints(eval(tables, QStringLiteral("choices(%1)").arg(type)));
            QCOMPARE(choices.size(), counts[type]);
            QCOMPARE(choices.first(), 0);
            for (int dpi : choices.mid(1)) {
                const int byte = eval(tables, QStringLiteral("dpiToByte(%1, %2)").arg(type).arg(dpi)).toInt();
                QVERIFY2(byte != 0x80, qPrintable(QStringLiteral("type %1, %2 DPI").arg(type).arg(dpi)));
                QCOMPARE(eval(tables, QStringLiteral("byteToDpi(%1, %2)").arg(type).arg(byte)).toInt(), dpi);
            }
        }
        // An unknown type has no menu, and dpiToByte returns 0x80 for a zero DPI, for a value its
        // type does not offer (10000 on type 0) and for an unknown type.
        QCOMPARE(ints(eval(tables, QStringLiteral("choices(4)"))), QList<int>{});
        QCOMPARE(eval(tables, QStringLiteral("dpiToByte(0, 0)")).toInt(), 0x80);
        QCOMPARE(eval(tables, QStringLiteral("dpiToByte(0, 10000)")).toInt(), 0x80);
        QCOMPARE(eval(tables, QStringLiteral("dpiToByte(5, 1000)")).toInt(), 0x80);
    }

    // Maps the stored rate byte to a polling menu index (0 to 3 for 125 to 1000 Hz). Both 0 and 1
    // give 1000 Hz. 0x0C has the 4 and 8 bits set and yields index 1, so the lowest set bit
    // decides. 0x10 lies above 8 and falls to index 0.
    void pollingChoiceFromTheRateByte_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("choice");
        QTest::newRow("0 is 1000 Hz") << 0 << 3;
        QTest::newRow("1 is 1000 Hz") << 1 << 3;
        QTest::newRow("2 is 500 Hz") << 2 << 2;
        QTest::newRow("4 is 250 Hz") << 4 << 1;
        QTest::newRow("8 is 125 Hz") << 8 << 0;
        QTest::newRow("lowest bit counts") << 0x0C << 1;
        QTest::newRow("above 8 clips") << 0x10 << 0;
    }

    void pollingChoiceFromTheRateByte()
    {
        QFETCH(int, rate);
        QFETCH(int, choice);
        // The rate comes from the profile, not from the device, and initUI() reads it afresh.
        profile().setValue(QStringLiteral("sensor/reportRate_J2"), rate);
        page(QStringLiteral("initUI()"));
        QCOMPARE(on("pollingGroup", QStringLiteral("getCurIndex()")).toInt(), choice);
    }

    // Stage 2 holds 250 before the choice. Picking 1500 on type 0 turns its byte from 0x01 into
    // 0x06, the unused stages become 0x80, and all eight bytes go out together.
    void choosingADpiSendsAllEightStages()
    {
        useSensorType(0);
        // Any report this setup causes is cleared by clearRecords() below, so only the choice
        // itself is judged.
        on("dpiGroup", QStringLiteral("setValues([500, 1000, 250, 2000, 0, 0, 0, 0])"));
        clearRecords();
        QObject *group = find("dpiGroup");

        eval(group, QStringLiteral("toggleMenu(2)"));
        QVERIFY(find("choiceGrid")->property("isOpen").toBool());
        QCOMPARE(ints(eval(find("choiceGrid"), QStringLiteral("choices"))).size(), 13);
        eval(find("choiceGrid"), QStringLiteral("choiceClicked(1500)"));
        // Picking a value closes the grid, and the group then returns -1 as its open menu.
        QCOMPARE(eval(group, QStringLiteral("menuIndex")).toInt(), -1);
        QVERIFY(!find("choiceGrid")->property("isOpen").toBool());

        QVERIFY(waitIdle());
        // One command report with code 0x11, the same code block(0x11) reads in the reset test.
        QCOMPARE(m_scene->device.commandReports(), QList<QByteArray>{hex("0011080800000000de")});
        // The data report is a 0 byte, the eight stage bytes and 24 zero bytes of padding.
        QCOMPARE(m_scene->device.dataReports(), QList<QByteArray>{hex("00" "0204060880808080") + QByteArray(24, 0)});
        QCOMPARE(ints(profile().value(QStringLiteral("sensor/dpi_J2"))),
                 (QList<int>{0x02, 0x04, 0x06, 0x08, 0x80, 0x80, 0x80, 0x80}));
    }

    // toggleMenu on another stage moves the open grid to that stage (menuIndex becomes 6). Only a
    // second toggle on the stage already open closes it.
    void aSecondClickOnTheMarkClosesTheGrid()
    {
        QObject *group = find("dpiGroup");
        eval(group, QStringLiteral("toggleMenu(4)"));
        QVERIFY(find("choiceGrid")->property("isOpen").toBool());
        eval(group, QStringLiteral("toggleMenu(6)"));
        QCOMPARE(eval(group, QStringLiteral("menuIndex")).toInt(), 6);
        QVERIFY(find("choiceGrid")->property("isOpen").toBool());
        eval(group, QStringLiteral("toggleMenu(6)"));
        QVERIFY(!find("choiceGrid")->property("isOpen").toBool());
    }

    // Each of 0x80, 0x81, 0xC4 and 0xFF has 0x80 set, so all eight stages show 0 and a cross. The
    // stored stage 3 selects index 2 (the profile stage is one above the index), and choose(5) on
    // an off stage leaves index 2 in place.
    void offStagesShowACrossAndCannotBeChosen()
    {
        profile().setValue(QStringLiteral("sensor/dpi_J2"), QVariantList{0x80, 0x81, 0xC4, 0xFF, 0x80, 0x80, 0x80, 0x80});
        profile().setValue(QStringLiteral("sensor/stage_J2"), 3);
        page(QStringLiteral("initUI()"));
        QCOMPARE(ints(on("dpiGroup", QStringLiteral("values"))), QList<int>(8, 0));
        QCOMPARE(on("dpiGroup", QStringLiteral("valueText(0)")).toString(), QStringLiteral("×"));
        on("dpiGroup", QStringLiteral("choose(5)"));
        QCOMPARE(on("dpiGroup", QStringLiteral("getCurIndex()")).toInt(), 2);
    }

    // Stage 9 lies beyond the eight stages and lands on index 7, while stage 0 gives index 0. On
    // type 2 both 0x45 and 0x0a read 1250; switching to type 0 re-reads the same bytes as 2500.
    void initUIShowsTheProfilesStagesForTheSensorType()
    {
        profile().setValue(QStringLiteral("sensor/dpi_J2"), QVariantList{0x45, 0x0a, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80});
        profile().setValue(QStringLiteral("sensor/stage_J2"), 9);
        useSensorType(2);
        QCOMPARE(ints(on("dpiGroup", QStringLiteral("values"))), (QList<int>{1250, 1250, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(on("dpiGroup", QStringLiteral("getCurIndex()")).toInt(), 7);
        useSensorType(0);
        QCOMPARE(ints(on("dpiGroup", QStringLiteral("values"))), (QList<int>{2500, 2500, 0, 0, 0, 0, 0, 0}));
        profile().setValue(QStringLiteral("sensor/stage_J2"), 0);
        page(QStringLiteral("initUI()"));
        QCOMPARE(on("dpiGroup", QStringLiteral("getCurIndex()")).toInt(), 0);
    }

    // A stored list of three values is not a full colour answer, so the 24 nines set beforehand
    // stay. A 24-entry list (0, 10, ..., 230) is shown as stored, and stage 4 moves the colour
    // selector to index 3.
    void onlyAFullColourAnswerIsShown()
    {
        profile().setValue(QStringLiteral("color_J2/type1"), QVariantList{1, 2, 3});
        on("indicatorColors", QStringLiteral("setColors(%1)").arg(QStringLiteral("[9,9,9, 9,9,9, 9,9,9, 9,9,9, 9,9,9, 9,9,9, 9,9,9, 9,9,9]")));
        page(QStringLiteral("initUI()"));
        QCOMPARE(ints(on("indicatorColors", QStringLiteral("getColors()"))), QList<int>(24, 9));

        QVariantList colours;
        for (int i = 0; i < 24; ++i)
            colours << i * 10;
        profile().setValue(QStringLiteral("color_J2/type1"), colours);
        profile().setValue(QStringLiteral("sensor/stage_J2"), 4);
        page(QStringLiteral("initUI()"));
        QCOMPARE(ints(on("indicatorColors", QStringLiteral("getColors()"))), ints(colours));
        QCOMPARE(on("indicatorColors", QStringLiteral("getCurIndex()")).toInt(), 3);
    }

    // The colour selector follows the chosen stage; a changed colour goes
    // out at once with all eight, an unchanged one does not.
    void indicatorColoursGoOutWhenTheyChange()
    {
        // Four on stages with off stages after them, so choose(3) below picks a live stage.
        profile().setValue(QStringLiteral("sensor/dpi_J2"), QVariantList{2, 4, 6, 8, 0x80, 0x80, 0x80, 0x80});
        page(QStringLiteral("initUI()"));
        // The same 24 values as resetColours.
        on("indicatorColors", QStringLiteral("setColors(%1)").arg(QStringLiteral("[255,0,0, 0,0,255, 0,255,0, 255,0,255, 255,255,0, 0,255,255, 255,255,255, 0,0,0]")));
        clearRecords();
        on("dpiGroup", QStringLiteral("choose(3)"));
        QCOMPARE(on("indicatorColors", QStringLiteral("getCurIndex()")).toInt(), 3);

        // Stage 3's colour is already 255, 0, 255 (entries 9 to 11), so setting it again sends
        // nothing.
        on("indicatorColors", QStringLiteral("setCurrentColor(255, 0, 255)"));
        QVERIFY(waitIdle());
        QVERIFY(m_scene->device.commandReports().isEmpty());

        // Channel 1 of stage 3 is entry 3 × 3 + 1 = 10. Changing it sends all 24 values in one
        // 0x10 report and stores them in the profile.
        on("indicatorColors", QStringLiteral("setChannel(1, 128)"));
        QVERIFY(waitIdle());
        QCOMPARE(commandCodes(), QList<int>{0x10});
        QList<int> expected = resetColours;
        expected[10] = 128;
        QCOMPARE(m_scene->device.block(0x10, 1), bytes(expected));
        QCOMPARE(ints(profile().value(QStringLiteral("color_J2/type1"))), expected);
    }

    // Apply sends the rate (0x01) before the stage (0x0B), and the DPI table is not sent again.
    // Polling choice 0 sends rate byte 8, and stage index 1 goes out and is stored as 2. The
    // pointer gets speed, wheel lines and double-click in that order, while the profile keeps
    // cursor index 3 rather than speed 6.
    void applySendsRateThenPointerThenStage()
    {
        page(QStringLiteral("initUI()"));
        on("pollingGroup", QStringLiteral("choose(0)"));
        on("cursorSlider", QStringLiteral("setCurIndex(3)"));
        on("scrollSlider", QStringLiteral("setCurIndex(7)"));
        on("doubleClickSlider", QStringLiteral("setCurIndex(10)"));
        on("dpiGroup", QStringLiteral("setValues([500, 1000, 1500, 2000, 0, 0, 0, 0])"));
        on("dpiGroup", QStringLiteral("choose(1)"));
        clearRecords();

        page(QStringLiteral("pageApply()"));
        QVERIFY(waitIdle());
        QCOMPARE(commandCodes(), (QList<int>{0x01, 0x0B}));
        QCOMPARE(m_scene->device.commandReports().at(0).at(2), char(8));
        QCOMPARE(m_scene->device.commandReports().at(1).at(2), char(2));
        QCOMPARE(m_scene->pointer.calls, (QStringList{"speed 6", "lines 8", "double-click 200"}));
        QCOMPARE(profile().value(QStringLiteral("sensor/reportRate_J2")).toInt(), 8);
        QCOMPARE(profile().value(QStringLiteral("sensor/stage_J2")).toInt(), 2);
        QCOMPARE(profile().value(QStringLiteral("sensor/cursorSpeed_J2")).toInt(), 3);
    }

    // One row per pointer setting, with the object name of the slider that shows it.
    void settingsTheDesktopLacksAreShownUnavailable_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("slider");
        QTest::newRow("pointer speed") << int(SystemPointer::Setting::PointerSpeed) << "cursorSlider";
        QTest::newRow("wheel lines") << int(SystemPointer::Setting::WheelLines) << "scrollSlider";
        QTest::newRow("double-click") << int(SystemPointer::Setting::DoubleClick) << "doubleClickSlider";
    }

    // A slider for a setting the desktop lacks cannot be moved, says why,
    // and reset leaves its stored step alone; the others work as before.
    void settingsTheDesktopLacksAreShownUnavailable()
    {
        QFETCH(int, setting);
        QFETCH(QString, slider);
        const QByteArray name = slider.toLatin1();
        const QByteArray note = name + "Note";
        // The page as shown after the opening.
        for (QQuickItem *item = qobject_cast<QQuickItem *>(m_page); item; item = item->parentItem())
            item->setVisible(true);
        m_scene->pointer.unsupported = {SystemPointer::Setting(setting)};
        page(QStringLiteral("initUI()"));
        QCOMPARE(find(name)->property("enabled").toBool(), false);
        QVERIFY(find(note)->property("visible").toBool());
        QVERIFY(!find(note)->property("text").toString().isEmpty());
        const int stored = on(name, QStringLiteral("getCurIndex()")).toInt();
        // Picks a step that differs from the stored one (8 when it is already 9) so that a change
        // would show. Whatever the disabled slider ends up showing is taken as the value reset
        // must leave alone.
        on(name, QStringLiteral("setCurIndex(%1)").arg(stored == 9 ? 8 : 9));
        const int shown = on(name, QStringLiteral("getCurIndex()")).toInt();
        page(QStringLiteral("pageReset()"));
        QCOMPARE(on(name, QStringLiteral("getCurIndex()")).toInt(), shown);
        // Only the slider of the lacking setting is affected; the other two stay enabled with
        // their notes hidden.
        for (const char *other : {"cursorSlider", "scrollSlider", "doubleClickSlider"}) {
            if (QByteArray(other) != name) {
                QVERIFY2(find(other)->property("enabled").toBool(), other);
                QVERIFY2(!find(QByteArray(other) + "Note")->property("visible").toBool(), other);
            }
        }

        // A desktop that refuses a change it claims to take: the slider turns
        // unavailable after the apply that failed.
        m_scene->pointer.unsupported.clear();
        // With nothing marked unsupported, initUI() enables the slider again before the refusal is
        // tried.
        page(QStringLiteral("initUI()"));
        QVERIFY(find(name)->property("enabled").toBool());
        m_scene->pointer.refuse = true;
        page(QStringLiteral("pageApply()"));
        QVERIFY(waitIdle());
        // The refusal is lifted before the check, so the next apply meets a desktop that accepts
        // the change.
        m_scene->pointer.refuse = false;
        QCOMPARE(find(name)->property("enabled").toBool(), false);
        // and back once the desktop takes it again.
        page(QStringLiteral("pageApply()"));
        QVERIFY(waitIdle());
        QVERIFY(find(name)->property("enabled").toBool());
    }

    // The reverse of reading the rate byte: 1000 Hz goes out as 1, not 0.
    void applyRateForEachPollingChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("rate");
        QTest::newRow("125 Hz") << 0 << 8;
        QTest::newRow("250 Hz") << 1 << 4;
        QTest::newRow("500 Hz") << 2 << 2;
        QTest::newRow("1000 Hz") << 3 << 1;
    }

    void applyRateForEachPollingChoice()
    {
        QFETCH(int, choice);
        QFETCH(int, rate);
        // No initUI() here, so the stages and sliders left by earlier tests stay as they were;
        // only the rate byte is checked.
        on("pollingGroup", QStringLiteral("choose(%1)").arg(choice));
        clearRecords();
        page(QStringLiteral("pageApply()"));
        QVERIFY(waitIdle());
        // Bytes 1 and 2 of the first command report: the rate code 0x01 and the rate byte.
        QCOMPARE(m_scene->device.commandReports().first().mid(1, 2), bytes({0x01, rate}));
    }

    // The DPI bytes and stage index that reset gives each sensor type. An unknown type gets eight
    // off stages and stage 0.
    void resetRestoresTheSensorsDefaults_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QList<int>>("dpiBytes");
        QTest::addColumn<int>("stage");
        QTest::newRow("type 0") << 0 << QList<int>{0x02, 0x04, 0x06, 0x08, 0x80, 0x80, 0x80, 0x80} << 1;
        QTest::newRow("type 1") << 1 << QList<int>{0x04, 0x0a, 0x0e, 0x4e, 0x80, 0x80, 0x80, 0x80} << 0;
        QTest::newRow("type 2") << 2 << QList<int>{0x04, 0x08, 0x46, 0x4a, 0x80, 0x80, 0x80, 0x80} << 1;
        QTest::newRow("type 3") << 3 << QList<int>{0x09, 0x13, 0x27, 0x67, 0x80, 0x80, 0x80, 0x80} << 0;
        QTest::newRow("unknown type") << 9 << QList<int>(8, 0x80) << 0;
    }

    // Reset sends the DPI stages and colours at once; the rate, the
    // sliders and the stage wait for the next apply.
    void resetRestoresTheSensorsDefaults()
    {
        QFETCH(int, sensorType);
        QFETCH(QList<int>, dpiBytes);
        QFETCH(int, stage);
        useSensorType(sensorType);
        // Polling, cursor and colours are moved away from their defaults so that the reset shows
        // up in each of them.
        on("pollingGroup", QStringLiteral("choose(0)"));
        on("cursorSlider", QStringLiteral("setCurIndex(9)"));
        on("indicatorColors", QStringLiteral("setColors(%1)").arg(QStringLiteral("[1,1,1, 1,1,1, 1,1,1, 1,1,1, 1,1,1, 1,1,1, 1,1,1, 1,1,1]")));
        clearRecords();

        page(QStringLiteral("pageReset()"));
        QVERIFY(waitIdle());
        // Only the DPI table and then the colours go out, and nothing reaches the pointer. The
        // widgets return to their defaults: polling 2, cursor 5, scroll 2, double-click 5.
        QCOMPARE(commandCodes(), (QList<int>{0x11, 0x10}));
        QCOMPARE(m_scene->device.block(0x11), bytes(dpiBytes));
        QCOMPARE(m_scene->device.block(0x10, 1), bytes(resetColours));
        QVERIFY(m_scene->pointer.calls.isEmpty());
        QCOMPARE(on("pollingGroup", QStringLiteral("getCurIndex()")).toInt(), 2);
        QCOMPARE(on("cursorSlider", QStringLiteral("getCurIndex()")).toInt(), 5);
        QCOMPARE(on("scrollSlider", QStringLiteral("getCurIndex()")).toInt(), 2);
        QCOMPARE(on("doubleClickSlider", QStringLiteral("getCurIndex()")).toInt(), 5);
        QCOMPARE(on("dpiGroup", QStringLiteral("getCurIndex()")).toInt(), stage);
        QCOMPARE(on("indicatorColors", QStringLiteral("getCurIndex()")).toInt(), stage);
    }

    void slidersReadTheReleasePoint_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("step");
        // 250 pixels wide: the eleven steps split 249 pixels evenly.
        QTest::newRow("left end") << "cursorSlider" << 0.0 << 0;
        // The rows fit segments 249 / 11 ≈ 22.6 pixels wide. 22 lies in the first segment and 23
        // in the second, and 124.5 is about 5.5 segments, giving step 5. 249 would be step 11 and
        // stays at 10, as does anything beyond the bar; anything before the bar stays at 0.
        QTest::newRow("first segment") << "cursorSlider" << 22.0 << 0;
        QTest::newRow("second segment") << "cursorSlider" << 23.0 << 1;
        QTest::newRow("middle") << "cursorSlider" << 124.5 << 5;
        QTest::newRow("right end") << "cursorSlider" << 249.0 << 10;
        QTest::newRow("beyond the bar") << "cursorSlider" << 400.0 << 10;
        QTest::newRow("before the bar") << "cursorSlider" << -30.0 << 0;
    }

    void slidersReadTheReleasePoint()
    {
        QFETCH(QString, slider);
        QFETCH(double, x);
        QFETCH(int, step);
        QObject *item = find(slider.toLatin1());
        // The rows assume a 250-pixel bar, so the width is checked before any release point is
        // trusted.
        QCOMPARE(eval(item, QStringLiteral("width")).toInt(), 250);
        eval(item, QStringLiteral("release(%1)").arg(x));
        QCOMPARE(eval(item, QStringLiteral("getCurIndex()")).toInt(), step);
    }

    // Drops the scene while the test object and its temporary directory still exist.
    void cleanupTestCase() { m_scene.reset(); }
};

QTEST_MAIN(SceneSensorTest)
#include "tst_scene_sensor.moc"
