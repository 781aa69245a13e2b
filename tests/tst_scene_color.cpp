// SPDX-License-Identifier: GPL-2.0-or-later
// The lighting page in the running scene, against the virtual mouse: what it
// shows for a stored effect, what apply and reset send, and the colour table.
#include "DeviceFixture.h"
#include "SceneFixture.h"

#include <QQmlProperty>
#include <QTemporaryDir>

namespace {

// Drives the lighting page of a running scene wired to a virtual mouse. The helpers set the page's
// controls directly (show), store an effect on the device through the view (storeEffect), press
// buttons and wait until the scene is idle. Before each test, init clears the device's records so
// that each test sees only the reports it caused. The tests cover how initUI turns stored effect
// options into slider steps, which controls are enabled for each effect and power state, what
// apply sends, and how the 24-value colour table is written whole on any change and on reset.
QVariantList numbers(const QList<int> &values)
{
    QVariantList list;
    for (int v : values)
        list << v;
    return list;
}

// Eight colours of three channels each: the table a reset writes.
const QList<int> resetColours{255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255,
                              255, 255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0};
// All distinct values, so any misplaced channel shows up.
const QList<int> someColours{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

}  // namespace

class SceneColorTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Scene> m_scene;
    QObject *m_page = nullptr;

    // Finds a control by object name under the page, and warns with the name when it is missing so
    // a renamed control is easy to spot.
    QObject *item(const char *name) const
    {
        QObject *found = m_page->findChild<QObject *>(QLatin1String(name));
        if (!found)
            qWarning() << "no item" << name;
        return found;
    }

    // A step control keeps its slider in a "slider" property, and the step is that slider's
    // curIndex.
    QObject *slider(const char *control) const { return item(control)->property("slider").value<QObject *>(); }
    bool power() const { return item("_LedPowerOn_CHK")->property("isSelect").toBool(); }
    int effectIndex() const { return item("_effect")->property("curIndex").toInt(); }
    int step(const char *control) const { return slider(control)->property("curIndex").toInt(); }

    // Sets the controls as a user would, without touching the device.
    void show(bool power, int effectIndex, int brightness, int speed)
    {
        item("_LedPowerOn_CHK")->setProperty("isSelect", power);
        callFunction(item("_effect"), "setCurIndex", effectIndex);
        callFunction(slider("brightnessControl"), "setCurIndex", brightness);
        callFunction(slider("speedControl"), "setCurIndex", speed);
    }

    // Writes the effect to the virtual mouse as if it had been stored earlier, for initUI to read.
    void storeEffect(int effect, int option1, int option2)
    {
        m_scene->view().ui_0DH_SetRGBLedEffect(effect, option1, option2);
        QVERIFY(waitIdle());
    }

    // Emits the button's clicked signal, which runs its handler as a real press does.
    void click(const char *button) { QMetaObject::invokeMethod(item(button), "clicked"); }

    bool waitIdle() { return m_scene->waitIdle(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The temporary folder is both the current folder and the scene's folder for the whole
        // run.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_scene = std::make_unique<Scene>(m_dir.path());
        QVERIFY(m_scene->root());
        m_page = m_scene->root()->findChild<QObject *>(QStringLiteral("pageColor"));
        QVERIFY(m_page);
    }

    void init()
    {
        // Waits out any work left from the previous test before clearing, so its reports do not
        // leak into this one.
        QVERIFY(waitIdle());
        m_scene->device.clearRecords();
    }

    // Brightness options 45, 150 and 255 read as steps 1, 4 and 7, and 10 reads as step 0. Speed
    // is read only for effects that use it, so gliding ignores its 9. An unknown effect shows no
    // effect but still reads brightness.
    void initUIShowsTheStoredEffect_data()
    {
        QTest::addColumn<QList<int>>("stored");  // effect, option1, option2
        QTest::addColumn<bool>("power");
        QTest::addColumn<int>("effectIndex");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("speed");
        QTest::newRow("off") << QList<int>{0, 0, 0} << false << -1 << 0 << 0;
        QTest::newRow("yo-yo slowest") << QList<int>{9, 255, 15} << true << 8 << 7 << 0;
        QTest::newRow("yo-yo fastest") << QList<int>{9, 45, 5} << true << 8 << 1 << 7;
        QTest::newRow("static brightness 10") << QList<int>{1, 10, 0} << true << 0 << 0 << 0;
        QTest::newRow("breathing fastest") << QList<int>{3, 0, 1} << true << 2 << 0 << 7;
        QTest::newRow("spotlight middle") << QList<int>{10, 150, 25} << true << 9 << 4 << 4;
        QTest::newRow("gliding keeps no speed") << QList<int>{6, 0, 9} << true << 5 << 0 << 0;
        QTest::newRow("unknown effect chooses none") << QList<int>{11, 255, 3} << true << -1 << 7 << 0;
    }

    void initUIShowsTheStoredEffect()
    {
        QFETCH(QList<int>, stored);
        QFETCH(bool, power);
        show(!power, 3, 3, 3);  // no row expects these, so every value has to change
        storeEffect(stored[0], stored[1], stored[2]);
        callFunction(m_page, "initUI");
        QCOMPARE(this->power(), power);
        QTEST(effectIndex(), "effectIndex");
        QTEST(step("brightnessControl"), "brightness");
        QTEST(step("speedControl"), "speed");
    }

    // A short table of 23 values is ignored, and the colours shown before stay.
    void initUIReadsTheColourTableOnlyWhenWhole()
    {
        QObject *colours = item("colorGroup");
        m_scene->view().ui_10H_SetLED8StageColor(0, numbers(someColours));
        QVERIFY(waitIdle());
        callFunction(m_page, "initUI");
        QCOMPARE(ints(callFunction(colours, "getColors")), someColours);

        m_scene->view().ui_10H_SetLED8StageColor(0, numbers(resetColours.mid(0, 23)));
        QVERIFY(waitIdle());
        callFunction(m_page, "initUI");
        QCOMPARE(ints(callFunction(colours, "getColors")), someColours);
    }

    // Power off disables every control, the effect menu included. With no effect chosen, only the
    // menu stays enabled. Disabled controls are drawn at 0.2 opacity.
    void controlsFollowTheEffectAndThePower_data()
    {
        QTest::addColumn<bool>("power");
        QTest::addColumn<int>("effectIndex");
        QTest::addColumn<bool>("brightness");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<bool>("colours");
        QTest::newRow("static") << true << 0 << true << false << true;
        QTest::newRow("breathing") << true << 2 << false << true << true;
        QTest::newRow("gliding") << true << 5 << false << false << false;
        QTest::newRow("vertical flipping") << true << 7 << true << true << false;
        QTest::newRow("spotlight") << true << 9 << true << true << true;
        QTest::newRow("power off") << false << 9 << false << false << false;
        QTest::newRow("no effect") << true << -1 << false << false << false;
    }

    void controlsFollowTheEffectAndThePower()
    {
        QFETCH(bool, power);
        QFETCH(int, effectIndex);
        show(power, effectIndex, 7, 4);
        const auto check = [this](const char *name, bool enabled) {
            QObject *control = item(name);
            QCOMPARE(control->property("enabled").toBool(), enabled);
            QCOMPARE(control->property("opacity").toReal(), enabled ? 1.0 : 0.2);
        };
        check("_effect", power);
        QFETCH(bool, brightness);
        check("brightnessControl", brightness);
        QFETCH(bool, speed);
        check("speedControl", speed);
        QFETCH(bool, colours);
        check("colorGroup", colours);
    }

    // Choosing an effect with a slider the stored effect had no use for.
    void choosingAnEffectStartsUnusedSlidersAtTheirReset_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("brightness");  // -1: as shown before
        QTest::addColumn<int>("speed");
        QTest::addColumn<QByteArray>("applied");
        QTest::newRow("breathing to static") << QList<int>{3, 0, 1} << 0 << 7 << -1 << hex("000d01ff00000000f2");
        QTest::newRow("gliding to spotlight") << QList<int>{6, 0, 0} << 9 << 7 << 4 << QByteArray();
        QTest::newRow("static to wave keeps brightness") << QList<int>{1, 45, 0} << 4 << 1 << 4 << QByteArray();
        QTest::newRow("wave to spotlight keeps both") << QList<int>{5, 80, 12} << 9 << -1 << -1 << QByteArray();
    }

    void choosingAnEffectStartsUnusedSlidersAtTheirReset()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, chosen);
        QFETCH(int, brightness);
        QFETCH(int, speed);
        QFETCH(QByteArray, applied);
        storeEffect(stored[0], stored[1], stored[2]);
        callFunction(m_page, "initUI");
        const int brightnessBefore = step("brightnessControl");
        const int speedBefore = step("speedControl");
        callFunction(item("_effect"), "choose", chosen);
        QCOMPARE(effectIndex(), chosen);
        QCOMPARE(step("brightnessControl"), brightness < 0 ? brightnessBefore : brightness);
        QCOMPARE(step("speedControl"), speed < 0 ? speedBefore : speed);
        // Only the first row goes on to apply; the other rows check the steps alone.
        if (applied.isEmpty())
            return;
        m_scene->device.clearRecords();
        callFunction(m_page, "pageApply");
        QVERIFY(waitIdle());
        QCOMPARE(m_scene->device.commandReports().last().toHex(), applied.toHex());
    }

    void applySendsTheEffect_data()
    {
        QTest::addColumn<bool>("power");
        QTest::addColumn<int>("effectIndex");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QByteArray>("report");
        QTest::newRow("static") << true << 0 << 7 << 0 << hex("000d01ff00000000f2");
        QTest::newRow("breathing fastest, no brightness") << true << 2 << 3 << 7 << hex("000d030001000000ee");
        QTest::newRow("wave slowest, brightness 1") << true << 4 << 1 << 0 << hex("000d052d0a000000b6");
        QTest::newRow("gliding sends no options") << true << 5 << 7 << 4 << hex("000d060000000000ec");
        QTest::newRow("vertical flipping, brightness 0") << true << 7 << 0 << 4 << hex("000d08000e000000dc");
        QTest::newRow("yo-yo slowest") << true << 8 << 7 << 0 << hex("000d09ff0f000000db");
        QTest::newRow("spotlight fastest") << true << 9 << 4 << 7 << hex("000d0a96140000003e");
        QTest::newRow("power off") << false << 9 << 7 << 7 << hex("000d000000000000f2");
        QTest::newRow("power on, no effect") << true << -1 << 7 << 7 << hex("000d000000000000f2");
    }

    // One click sends exactly one report and sets the root's tmrProtectUI interval to 800. Power
    // off and no effect send the same report.
    void applySendsTheEffect()
    {
        QFETCH(bool, power);
        QFETCH(int, effectIndex);
        QFETCH(int, brightness);
        QFETCH(int, speed);
        show(power, effectIndex, brightness, speed);
        click("btnColorApply");
        QCOMPARE(m_scene->root()->findChild<QObject *>(QStringLiteral("tmrProtectUI"))
                     ->property("interval").toInt(), 800);
        QVERIFY(waitIdle());
        QCOMPARE(m_scene->device.commandReports().size(), 1);
        QTEST(m_scene->device.commandReports().last(), "report");
    }

    // Choosing a slot sends nothing. A channel change sends the whole table in one report; here
    // slot 2, channel 1 is index 2 × 3 + 1 = 7. Setting the same colour again adds no report.
    void colourChangesSendTheWholeTable()
    {
        QObject *colours = item("colorGroup");
        show(true, 0, 7, 0);
        callFunction(colours, "setColors", numbers(someColours));
        callFunction(colours, "setCurIndex", 2);
        QVERIFY(waitIdle());
        QVERIFY(m_scene->device.commandReports().isEmpty());  // choosing a slot only shows it

        callFunction(colours, "setChannel", 1, 200);  // the G field
        QVERIFY(waitIdle());
        QList<int> expected = someColours;
        expected[7] = 200;
        QCOMPARE(m_scene->device.commandReports(), QList<QByteArray>{hex("0010001800000000d7")});
        QCOMPARE(m_scene->device.block(0x10, 0), bytes(expected));
        QCOMPARE(ints(m_scene->view().ui_90H_GetLED8StageColor(0)), expected);

        callFunction(colours, "setCurrentColor", expected[6], 200, expected[8]);  // the same colour from the palette
        QVERIFY(waitIdle());
        QCOMPARE(m_scene->device.commandReports().size(), 1);
    }

    // A value typed into the R field but not yet committed goes out with apply, before the effect.
    // Slot 1, channel 0 is index 3.
    void aTypedValueGoesOutBeforeTheEffect()
    {
        QObject *colours = item("colorGroup");
        show(true, 0, 7, 0);
        callFunction(colours, "setColors", numbers(someColours));
        callFunction(colours, "setCurIndex", 1);
        QObject *field = nullptr;
        for (QObject *child : colours->findChildren<QObject *>())
            if (child->property("editing").isValid()) {
                field = child;  // the R field comes first
                break;
            }
        QVERIFY(field);
        QObject *input = nullptr;
        for (QObject *child : field->findChildren<QObject *>())
            if (child->inherits("QQuickTextInput")) {
                input = child;
                break;
            }
        QVERIFY(input);
        input->setProperty("text", QStringLiteral("99"));
        field->setProperty("editing", true);

        click("btnColorApply");
        QVERIFY(waitIdle());
        QList<int> expected = someColours;
        expected[3] = 99;
        QCOMPARE(m_scene->device.commandReports(),
                 QList<QByteArray>({hex("0010001800000000d7"), hex("000d01ff00000000f2")}));
        QCOMPARE(m_scene->device.block(0x10, 0), bytes(expected));
    }

    // Reset writes the colours at once, but only moves the effect controls to power on, index 4
    // and steps 7 and 4. The effect goes out on the next apply.
    void resetSendsTheColoursAndLeavesTheEffectForApply()
    {
        show(false, 0, 2, 1);
        callFunction(item("colorGroup"), "setColors", numbers(someColours));
        click("btnColorReset");
        QVERIFY(waitIdle());
        QCOMPARE(m_scene->device.commandReports(), QList<QByteArray>{hex("0010001800000000d7")});
        QCOMPARE(m_scene->device.block(0x10, 0), bytes(resetColours));
        QVERIFY(power());
        QCOMPARE(effectIndex(), 4);
        QCOMPARE(step("brightnessControl"), 7);
        QCOMPARE(step("speedControl"), 4);

        click("btnColorApply");
        QVERIFY(waitIdle());
        QCOMPARE(m_scene->device.commandReports().last(), hex("000d05ff05000000e9"));
    }

    // The bottom menu's total reset and total apply reach this page: total reset restores its
    // colours and effect controls, and total apply then stores the effect.
    void allResetAndAllSaveReachThePage()
    {
        QObject *menuDown = m_scene->root()->findChild<QObject *>(QStringLiteral("menuDown"));
        QVERIFY(menuDown);
        show(true, 9, 1, 1);
        callFunction(item("colorGroup"), "setColors", numbers(someColours));
        QMetaObject::invokeMethod(menuDown, "btnTotalResetClicked");
        QVERIFY(waitIdle());
        QCOMPARE(m_scene->device.block(0x10, 0), bytes(resetColours));
        QCOMPARE(effectIndex(), 4);

        QMetaObject::invokeMethod(menuDown, "btnTotalApplyClicked");
        QVERIFY(waitIdle());
        QCOMPARE(m_scene->device.values(0x0d), hex("05ff05000000"));
    }

    // Destroys the scene after the last test, while the application and the temporary folder still
    // exist.
    void cleanupTestCase() { m_scene.reset(); }
};

QTEST_MAIN(SceneColorTest)
#include "tst_scene_color.moc"
