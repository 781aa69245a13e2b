// SPDX-License-Identifier: GPL-2.0-or-later
#include "bridge/GSettingsPointer.h"

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QTest>

#include <memory>

namespace {

constexpr char mouseSchema[] = "org.gnome.desktop.peripherals.mouse";

// Deleter that lets unique_ptr drop the GSettings reference with g_object_unref.
struct ObjectUnref {
    void operator()(GSettings *settings) const { g_object_unref(settings); }
};
using SettingsPtr = std::unique_ptr<GSettings, ObjectUnref>;

// Looks the schema up in the default source and its parents (recursive TRUE). Only the null test
// of the result matters, so the reference is dropped at once. A missing default source counts as
// not installed.
bool schemaInstalled(const char *id)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema = source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
    if (schema)
        g_settings_schema_unref(schema);
    return schema;
}

// g_settings_get_string returns a newly allocated string, so it is copied into the QByteArray and
// then freed.
QByteArray stringValue(GSettings *settings, const char *key)
{
    gchar *value = g_settings_get_string(settings, key);
    const QByteArray result(value);
    g_free(value);
    return result;
}

} // namespace

// Runs against GIO's in-memory settings backend and the installed desktop
// schemas; the expected values are read back through a GSettings object of
// the test's own.
class TestGSettingsPointer : public QObject {
    Q_OBJECT

private:
    // The test's own GSettings on the mouse schema. It shares the in-memory backend with
    // GSettingsPointer, so it reads back what the class under test wrote.
    SettingsPtr m_mouse;

private slots:
    void initTestCase()
    {
        // Before GIO picks a backend: never touch the real desktop settings,
        // even when the program is started by hand.
        qputenv("GSETTINGS_BACKEND", "memory");
        // Checked first because g_settings_new aborts the process on a schema that is not
        // installed; a failed QVERIFY2 returns before that call.
        QVERIFY2(schemaInstalled(mouseSchema), "gsettings-desktop-schemas is not installed");
        m_mouse.reset(g_settings_new(mouseSchema));
    }

    // Known values before every row, so a rejected call can be seen to leave them unchanged: 0.25,
    // 400 and "default".
    void init()
    {
        g_settings_set_double(m_mouse.get(), "speed", 0.25);
        g_settings_set_int(m_mouse.get(), "double-click", 400);
        g_settings_set_string(m_mouse.get(), "accel-profile", "default");
    }

    // Speeds 1 to 20 map linearly onto -1 to 1 in steps of 2/19. For example, 10 gives -1 + 9 ×
    // 2/19 = -1 + 18/19, about -0.053. Values outside 1 to 20 are refused and leave the 0.25
    // written by init.
    void pointerSpeed_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("stored");

        QTest::newRow("slowest") << 1 << true << -1.0;
        QTest::newRow("fastest") << 20 << true << 1.0;
        QTest::newRow("middle") << 10 << true << -1.0 + 18.0 / 19.0;
        QTest::newRow("zero") << 0 << false << 0.25;
        QTest::newRow("above fastest") << 21 << false << 0.25;
        QTest::newRow("negative") << -3 << false << 0.25;
    }

    void pointerSpeed()
    {
        QFETCH(int, speed);
        QFETCH(bool, accepted);
        QFETCH(double, stored);

        GSettingsPointer pointer;
        QCOMPARE(pointer.setPointerSpeed(speed), accepted);
        // QCOMPARE on doubles is a fuzzy comparison, so the rounding of the linear mapping does
        // not matter.
        QCOMPARE(g_settings_get_double(m_mouse.get(), "speed"), stored);
    }

    // Positive times are stored unchanged; zero and negative ones are refused and the 400 from
    // init remains.
    void doubleClickTime_data()
    {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("stored");

        QTest::newRow("550") << 550 << true << 550;
        QTest::newRow("200") << 200 << true << 200;
        QTest::newRow("zero") << 0 << false << 400;
        QTest::newRow("negative") << -80 << false << 400;
    }

    void doubleClickTime()
    {
        QFETCH(int, milliseconds);
        QFETCH(bool, accepted);
        QFETCH(int, stored);

        GSettingsPointer pointer;
        QCOMPARE(pointer.setDoubleClickTime(milliseconds), accepted);
        QCOMPARE(g_settings_get_int(m_mouse.get(), "double-click"), stored);
    }

    // Acceleration 0 always stores flat. Acceleration 1 turns flat into default but keeps adaptive
    // and default as they were.
    void acceleration_data()
    {
        QTest::addColumn<QByteArray>("profileBefore");
        QTest::addColumn<int>("acceleration");
        QTest::addColumn<QByteArray>("profileAfter");

        QTest::newRow("default off") << QByteArray("default") << 0 << QByteArray("flat");
        QTest::newRow("adaptive off") << QByteArray("adaptive") << 0 << QByteArray("flat");
        QTest::newRow("flat off") << QByteArray("flat") << 0 << QByteArray("flat");
        QTest::newRow("flat on") << QByteArray("flat") << 1 << QByteArray("default");
        QTest::newRow("adaptive stays on") << QByteArray("adaptive") << 1 << QByteArray("adaptive");
        QTest::newRow("default stays on") << QByteArray("default") << 1 << QByteArray("default");
    }

    void acceleration()
    {
        QFETCH(QByteArray, profileBefore);
        QFETCH(int, acceleration);
        QFETCH(QByteArray, profileAfter);

        g_settings_set_string(m_mouse.get(), "accel-profile", profileBefore.constData());
        GSettingsPointer pointer;
        // Thresholds have no place in the desktop's settings: ignored on
        // writing, zero on reading.
        QVERIFY(pointer.setMouseParameters({6, 10, acceleration}));
        QCOMPARE(stringValue(m_mouse.get(), "accel-profile"), profileAfter);

        // Preset to 7s so that the call must overwrite every field, thresholds included.
        SystemPointer::MouseParameters parameters = {7, 7, 7};
        QVERIFY(pointer.mouseParameters(parameters));
        QCOMPARE(parameters, (SystemPointer::MouseParameters{0, 0, acceleration}));
    }

    void wheelScrollLinesHaveNoSetting()
    {
        GSettingsPointer pointer;
        // The mouse schema has no key for wheel lines, so this setting is always refused.
        QVERIFY(!pointer.setWheelScrollLines(3));
    }

    void unusableSchemaFailsEverything_data()
    {
        QTest::addColumn<QByteArray>("schemaId");

        // A schema id that is not installed at all, so GSettings must never be opened with it.
        QTest::newRow("not installed") << QByteArray("org.velka.missing");
        // Installed, but relocatable: it has no path to open it at.
        QTest::newRow("no path") << QByteArray("org.gnome.desktop.peripherals.tablet");
    }

    void unusableSchemaFailsEverything()
    {
        QFETCH(QByteArray, schemaId);

        // Every call below must fail rather than abort, and mouseParameters must leave its output
        // untouched at 7, 7, 7.
        GSettingsPointer pointer(schemaId.constData());
        QVERIFY(!pointer.setPointerSpeed(10));
        QVERIFY(!pointer.setWheelScrollLines(3));
        QVERIFY(!pointer.setDoubleClickTime(550));
        SystemPointer::MouseParameters parameters = {7, 7, 7};
        QVERIFY(!pointer.mouseParameters(parameters));
        QCOMPARE(parameters, (SystemPointer::MouseParameters{7, 7, 7}));
        QVERIFY(!pointer.setMouseParameters({0, 0, 0}));
    }

    // The touchpad schema has speed and acceleration but no double-click key.
    void missingKeyFailsOnlyItsSetting()
    {
        constexpr char touchpadSchema[] = "org.gnome.desktop.peripherals.touchpad";
        if (!schemaInstalled(touchpadSchema))
            QSKIP("no touchpad schema installed");
        // A separate GSettings object on the touchpad schema, used to read back what the pointer
        // wrote there.
        SettingsPtr touchpad(g_settings_new(touchpadSchema));

        GSettingsPointer pointer(touchpadSchema);
        // Refused only because the touchpad schema lacks the double-click key; the following
        // settings still succeed.
        QVERIFY(!pointer.setDoubleClickTime(550));
        // Speed 20 maps to 1.0, just as on the mouse schema.
        QVERIFY(pointer.setPointerSpeed(20));
        QCOMPARE(g_settings_get_double(touchpad.get(), "speed"), 1.0);
        QVERIFY(pointer.setMouseParameters({0, 0, 0}));
        QCOMPARE(stringValue(touchpad.get(), "accel-profile"), QByteArray("flat"));
    }
};

QTEST_GUILESS_MAIN(TestGSettingsPointer)
#include "tst_gsettingspointer.moc"
