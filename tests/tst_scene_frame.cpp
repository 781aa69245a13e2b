// SPDX-License-Identifier: GPL-2.0-or-later
// The scene's frame in the real view with the real bridge and the virtual
// mouse: the opening, skins, the input lock, the global settings and what
// they store, page switching, the profile menu and key events.
#include "SceneFixture.h"
#include "bridge/Languages.h"
#include "bridge/Sounds.h"
#include "storage/MacroCodec.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QtQml/qqml.h>
#include <QTemporaryDir>

namespace {

// Turns each value into text, so stored lists compare regardless of variant type: 1 and "1" both
// become "1", false becomes "false".
QStringList texts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString();
    return out;
}

// The twenty-one values reset() is expected to place between the head and the tail of the stored
// settings list.
const QVariantList resetPresets{255, 127, 0, 255, 200, 150, 255, 180, 0, 200, 200, 100,
                                200, 170, 255, 255, 180, 180, 160, 190, 160};

// Concatenates in stored order; an 8-value head, the 21 presets and a 3-value tail give a 32-entry
// list.
QVariantList settingsList(const QVariantList &head, const QVariantList &presets, const QVariantList &tail)
{
    return head + presets + tail;
}

// The path is relative, so the file lands in the current folder that folder() set; entries go
// under common/0 upward, their count under common/total.
void writeSettingsList(const QVariantList &list)
{
    QSettings apConfig(QStringLiteral("modules/setting/apConfig.bin"), QSettings::IniFormat);
    apConfig.setValue(QStringLiteral("common/total"), list.size());
    for (int i = 0; i < list.size(); ++i)
        apConfig.setValue(QStringLiteral("common/%1").arg(i), list[i]);
}

// A language file whose strings are the given prefix and their index.
void writeLanguage(const QString &code, const QString &family, const QString &prefix, bool validCheck = true)
{
    // Relative to the current folder as well. Strings 1 to 113 are the prefix plus the index, and
    // their total length feeds the check value: prefix "D" gives 9×2 + 90×3 + 14×4 = 344
    // characters.
    QDir().mkpath(QStringLiteral("modules/i18n"));
    QSettings file(QStringLiteral("modules/i18n/lang_%1.ini").arg(code), QSettings::IniFormat);
    int length = 0;
    for (int i = 1; i <= 113; ++i) {
        const QString text = prefix + QString::number(i);
        file.setValue(QStringLiteral("strings/%1").arg(i), text);
        length += int(text.size());
    }
    file.setValue(QStringLiteral("font/family"), family);
    file.setValue(QStringLiteral("font/total"), 113);
    // With validCheck false the check entry is "1" rather than the computed value, which is what
    // the failed-check test uses.
    file.setValue(QStringLiteral("font/cs"), validCheck ? Languages::checkValue(length) : QStringLiteral("1"));
}

void writeImage(const QString &path, Qt::GlobalColor colour)
{
    // Creates the parent folder first, so a picture can go into modules/img/skin1 and the like; a
    // failed save marks the calling test failed.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

} // namespace

// Whether a widget was disabled at any moment since it was watched: a lock
// may already have run out when a slow machine gets back to the test.
class DisabledWatch : public QObject {
public:
    // The watched widget must outlive the watch, whose destructor removes the filter again.
    explicit DisabledWatch(QWidget &widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~DisabledWatch() override { m_widget.removeEventFilter(this); }
    // Also true while the widget is disabled at the moment of asking, which covers a lock that
    // began before the filter was installed.
    bool seen() const { return m_seen || !m_widget.isEnabled(); }

protected:
    // Records only changes into the disabled state and returns false, so the widget still receives
    // every event.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && !m_widget.isEnabled())
            m_seen = true;
        return false;
    }

private:
    QWidget &m_widget;
    bool m_seen = false;
};

class SceneFrameTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Gives each call to folder() its own numbered subfolder of m_dir, so no test sees another
    // test's files.
    int m_folders = 0;

    // A new, empty working folder.
    QString folder()
    {
        // Making the folder current is what points the relative paths of the helpers and of the
        // tests' own QSettings into it; a test must call folder() before writing any file.
        const QString path = m_dir.filePath(QString::number(++m_folders));
        QDir().mkpath(path + QStringLiteral("/modules/setting"));
        QDir::setCurrent(path);
        return path;
    }

private slots:
    // The scene names keys and mouse buttons as the macro files do, and
    // names nothing else.
    void keyNamesAreTheMacroFilesNames()
    {
        Scene scene(folder());
        // In the context of the macro page's file, which imports the scene's types.
        QObject *field = scene.find("keyField");
        // Evaluated in the QML context of the macro page's key field, so MouseTables resolves as
        // it does there.
        const auto name = [&](const QString &call) { return scene.eval(qmlContext(field), field, call).toString(); };
        const QHash<QString, uchar> &files = MacroCodec::macroKeyCodes();
        // The macro files know 132 names; each must come back from the scene under the same code.
        QCOMPARE(files.size(), 132);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            // Codes from 0xF0 up are mouse buttons, lower ones keyboard keys.
            const char *call = it.value() >= 0xF0 ? "MouseTables.mouseButtonName(%1)" : "MouseTables.keyName(%1)";
            QCOMPARE(name(QString::fromLatin1(call).arg(it.value())), it.key());
        }
        // Codes outside the table must yield an empty string from both functions, so their
        // concatenation is empty.
        for (int usage : {0, 0x02, 0xE8, 0xF5, 0x100})
            QCOMPARE(name(QStringLiteral("MouseTables.keyName(%1) + MouseTables.mouseButtonName(%1)").arg(usage)),
                     QString());
        NO_SCRIPT_ERRORS(scene);
    }

    void emptySettingsListKeepsTheDefaults()
    {
        Scene scene(folder());
        // Audio is switched off before initUI, so finding it still off afterwards shows that no
        // sound setter ran.
        scene.window->view().sounds().setEnableAudio(false);
        scene.onRoot(QStringLiteral("initUI()"));

        QQuickItem *root = scene.root();
        QCOMPARE(root->property("globalSetting_size").toInt(), 11);
        QCOMPARE(root->property("globalSetting_color").value<QColor>(), QColor(QStringLiteral("#FF00FFFF")));
        QCOMPARE(root->property("animation_speed").toInt(), 800);
        QCOMPARE(root->property("skin_No").toInt(), 1);
        QCOMPARE(root->property("globalSetting_fontFamily").toString(), QStringLiteral("Arial"));
        QCOMPARE(root->property("isCustomBackground").toBool(), false);
        const QStringList strings = root->property("globalSetting_stringList").toStringList();
        // The built-in list is used whole; indexes 86, 100 and 113 are sampled.
        QCOMPARE(strings.size(), Languages::builtInStrings().size());
        QCOMPARE(strings.at(86), QStringLiteral("SENSOR"));
        QCOMPARE(strings.at(100), QStringLiteral("POLLING RATE"));
        QCOMPARE(strings.at(113), QStringLiteral("ALL SAVE"));
        // No setter ran: the sound stays as it was and nothing was stored.
        QVERIFY(!scene.window->view().sounds().isAudioEnabled());
        QVERIFY(!QFile::exists(QStringLiteral("modules/setting/apConfig.bin")));
        QVERIFY(scene.dialogs.asked.isEmpty());
        NO_SCRIPT_ERRORS(scene);
    }

    void resetStoresTheResetList()
    {
        Scene scene(folder());
        scene.onRoot(QStringLiteral("initUI()"));
        scene.on("pageGlobalsetting", QStringLiteral("reset()"));

        // No language file: no language to store.
        const QVariantList expected = settingsList({1, 1, 1, 0, -1, false, QString(), 0}, resetPresets, {0, 7, QString()});
        // Compared as text because the stored list comes back as variants whose types need not
        // match the literals.
        QCOMPARE(texts(scene.window->view().loadApConfig()), texts(expected));
        QQuickItem *root = scene.root();
        QCOMPARE(root->property("globalSetting_color").value<QColor>(), QColor(255, 127, 0));
        QCOMPARE(root->property("skin_No").toInt(), 1);
        QCOMPARE(root->property("animation_speed").toInt(), 800);
        QVERIFY(!scene.window->view().sounds().isAudioEnabled());
        NO_SCRIPT_ERRORS(scene);
    }

    // Every control changes the scene at once; APPLY stores them all, closes
    // the panel, and the next start shows the same.
    void applyStoresTheControlsAndTheNextStartShowsThem()
    {
        const QString path = folder();
        // Two language files and a picture, so the language list has two entries and the picture
        // can be chosen as background.
        writeLanguage(QStringLiteral("031000"), QStringLiteral("Arial"), QStringLiteral("E"));
        writeLanguage(QStringLiteral("042000"), QStringLiteral("DejaVu Sans"), QStringLiteral("D"));
        writeImage(path + QStringLiteral("/picture.png"), Qt::red);
        const QString picture = QStringLiteral("file:") + path + QStringLiteral("/picture.png");
        {
            Scene scene(path);
            scene.onRoot(QStringLiteral("initUI()"));
            // Button 0 of the upper menu opens the global settings panel.
            scene.on("menuUp", QStringLiteral("btnClicked(0)"));
            QVERIFY(scene.root()->property("isGlobalSettingSelect").toBool());

            scene.on("skinList", QStringLiteral("choose(1)"));
            scene.on("soundList", QStringLiteral("choose(1)"));
            scene.on("animationList", QStringLiteral("choose(1)"));
            scene.on("languageList", QStringLiteral("choose(1)"));
            // Each control is driven once; the checks below show the scene changed at once while
            // nothing was stored.
            scene.on("sizeLarger", QStringLiteral("clicked(index)"));
            scene.dialogs.openAnswer = path + QStringLiteral("/picture.png");
            scene.on("backgroundBox", QStringLiteral("clicked(true)"));
            scene.on("pageGlobalsetting", QStringLiteral("presetIndex = 3"));
            scene.on("pageGlobalsetting", QStringLiteral("editPreset(10, 20, 30)"));
            scene.on("brightnessSlider", QStringLiteral("release(0)"));

            QQuickItem *root = scene.root();
            QCOMPARE(root->property("skin_No").toInt(), 2);
            QVERIFY(!scene.window->view().sounds().isAudioEnabled());
            QCOMPARE(root->property("animation_speed").toInt(), 10);
            QCOMPARE(root->property("globalSetting_size").toInt(), 12);
            QCOMPARE(root->property("globalSetting_fontFamily").toString(), QStringLiteral("DejaVu Sans"));
            QCOMPARE(root->property("globalSetting_stringList").toStringList().at(86), QStringLiteral("D86"));
            QCOMPARE(root->property("sourceCustomBackground").toString(), picture);
            QCOMPARE(root->property("globalSetting_color").value<QColor>(), QColor(10, 20, 30, 45));
            QVERIFY(!QFile::exists(QStringLiteral("modules/setting/apConfig.bin")));

            scene.on("pageGlobalsetting", QStringLiteral("apply()"));
            // presetIndex 3 edits entries 3×3 = 9 to 11 of the presets, and only those differ from
            // the reset values.
            QVariantList presets = resetPresets;
            presets[9] = 10;
            presets[10] = 20;
            presets[11] = 30;
            const QVariantList expected = settingsList({1, 2, 1, 1, 1, true, picture, 1}, presets, {3, 0, "042000"});
            QCOMPARE(texts(scene.window->view().loadApConfig()), texts(expected));
            QVERIFY(!scene.root()->property("isGlobalSettingSelect").toBool());
            NO_SCRIPT_ERRORS(scene);
        }
        Scene scene(path);
        // Audio is switched on before initUI; finding it off afterwards shows the stored sound
        // choice was applied on start.
        scene.window->view().sounds().setEnableAudio(true);
        scene.onRoot(QStringLiteral("initUI()"));
        QQuickItem *root = scene.root();
        QCOMPARE(root->property("skin_No").toInt(), 2);
        QVERIFY(!scene.window->view().sounds().isAudioEnabled());
        QCOMPARE(root->property("animation_speed").toInt(), 10);
        QCOMPARE(root->property("globalSetting_size").toInt(), 12);
        QCOMPARE(root->property("globalSetting_stringList").toStringList().at(113), QStringLiteral("D113"));
        QCOMPARE(root->property("isCustomBackground").toBool(), true);
        QCOMPARE(root->property("globalSetting_color").value<QColor>(), QColor(10, 20, 30, 45));
        // The language list is back at position 1, the one chosen before the restart.
        QCOMPARE(scene.on("languageList", QStringLiteral("getCurIndex()")).toInt(), 1);
        NO_SCRIPT_ERRORS(scene);
    }

    void aLanguageFileThatFailsItsCheckKeepsTheBuiltInTexts()
    {
        // folder() also makes the new folder current, which is why the scene is given
        // QDir::currentPath().
        folder();
        writeLanguage(QStringLiteral("042000"), QStringLiteral("DejaVu Sans"), QStringLiteral("D"), false);
        // A stored list with no language code at its end.
        writeSettingsList(settingsList({1, 1, 0, 0, 0, false, QString(), 0}, resetPresets, {0, 7}));
        Scene scene(QDir::currentPath());
        scene.onRoot(QStringLiteral("initUI()"));
        const QStringList strings = scene.root()->property("globalSetting_stringList").toStringList();
        // The file is refused whole: list size, texts and font all stay built-in.
        QCOMPARE(strings.size(), Languages::builtInStrings().size());
        QCOMPARE(strings.at(86), QStringLiteral("SENSOR"));
        QCOMPARE(scene.root()->property("globalSetting_fontFamily").toString(), QStringLiteral("Arial"));
        QVERIFY(scene.window->view().sounds().isAudioEnabled());
        NO_SCRIPT_ERRORS(scene);
    }

    // The stored code wins over the stored position; a list from before the
    // code counts positions in the three languages that shipped then; with
    // no usable choice the locale decides.
    void storedLanguage_data()
    {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QString>("chosen");
        const QVariantList head {1, 1, 1, 0};
        const QVariantList middle {false, QString(), 0};
        // Builds an old-style list with the language position as its fifth entry and no code; rows
        // that store a code append it as the last entry.
        const auto list = [&](int index) { return head + QVariantList {index} + middle + resetPresets + QVariantList {0, 7}; };
        QTest::newRow("code over position") << list(0) + QVariantList {"042082"} << "042082";
        QTest::newRow("old list, GERMAN was third") << list(2) << "042082";
        QTest::newRow("old list, ENGLISH was second") << list(1) << "031000";
        // Position 7 lies beyond the three old languages, so the locale decides, as it does for an
        // empty or unknown code or no list at all.
        QTest::newRow("old list, position beyond") << list(7) << "037000";
        QTest::newRow("empty code") << list(1) + QVariantList {QString()} << "037000";
        QTest::newRow("code no longer shipped") << list(1) + QVariantList {"059000"} << "037000";
        QTest::newRow("nothing stored") << QVariantList() << "037000";
    }

    void storedLanguage()
    {
        QFETCH(QVariantList, stored);
        QFETCH(QString, chosen);
        folder();
        // Four language files whose strings start with their own code, so string 1 shows which
        // file was loaded.
        for (const char *code : {"025044", "031000", "037000", "042082"})
            writeLanguage(QString::fromLatin1(code), QStringLiteral("Arial"), QString::fromLatin1(code) + u'-');
        if (!stored.isEmpty())
            writeSettingsList(stored);
        // Set before the scene starts and reset to C right after initUI, so the locale cannot leak
        // into later rows or tests.
        QLocale::setDefault(QLocale(QStringLiteral("fr_CA")));
        Scene scene(QDir::currentPath());
        scene.onRoot(QStringLiteral("initUI()"));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(scene.on("pageGlobalsetting", QStringLiteral("languageCodes[languageIndex]")).toString(), chosen);
        // String 1 of the chosen file is its code followed by "-1".
        QCOMPARE(scene.root()->property("globalSetting_stringList").toStringList().at(1), chosen + QStringLiteral("-1"));
        NO_SCRIPT_ERRORS(scene);
    }

    void resetChoosesTheLocalesLanguage()
    {
        folder();
        for (const char *code : {"025044", "031000", "037000", "042082"})
            writeLanguage(QString::fromLatin1(code), QStringLiteral("Arial"), QString::fromLatin1(code) + u'-');
        // Stored choice: position 0 with code 025044, which initUI picks up.
        writeSettingsList(settingsList({1, 1, 1, 0, 0, false, QString(), 0}, resetPresets, {0, 7, "025044"}));
        Scene scene(QDir::currentPath());
        scene.onRoot(QStringLiteral("initUI()"));
        QCOMPARE(scene.on("pageGlobalsetting", QStringLiteral("languageIndex")).toInt(), 0);

        // Under an Austrian German locale reset() chooses position 3 and stores code 042082, whose
        // string 1 the scene then shows.
        QLocale::setDefault(QLocale(QStringLiteral("de_AT")));
        scene.on("pageGlobalsetting", QStringLiteral("reset()"));
        QLocale::setDefault(QLocale::c());
        const QVariantList expected = settingsList({1, 1, 1, 0, 3, false, QString(), 0}, resetPresets, {0, 7, "042082"});
        QCOMPARE(texts(scene.window->view().loadApConfig()), texts(expected));
        QCOMPARE(scene.root()->property("globalSetting_stringList").toStringList().at(1), QStringLiteral("042082-1"));
        NO_SCRIPT_ERRORS(scene);
    }

    void customBackgroundFollowsTheFileChoice()
    {
        const QString path = folder();
        writeImage(path + QStringLiteral("/mine.png"), Qt::blue);
        Scene scene(path);
        scene.onRoot(QStringLiteral("initUI()"));

        // An empty answer from the file dialog leaves the box unticked and no custom background.
        scene.dialogs.openAnswer.clear();
        scene.on("backgroundBox", QStringLiteral("clicked(true)"));
        QCOMPARE(scene.root()->property("isCustomBackground").toBool(), false);
        QCOMPARE(scene.on("backgroundBox", QStringLiteral("isSelect")).toBool(), false);

        scene.dialogs.openAnswer = path + QStringLiteral("/mine.png");
        // A real file: the box turns on and the source becomes a file: URL of the picture.
        scene.on("backgroundBox", QStringLiteral("clicked(true)"));
        QCOMPARE(scene.root()->property("isCustomBackground").toBool(), true);
        QCOMPARE(scene.root()->property("sourceCustomBackground").toString(),
                 QStringLiteral("file:") + path + QStringLiteral("/mine.png"));
        QTRY_COMPARE(scene.find("backgroundImage")->property("status").toInt(), 1);  // Image.Ready

        // Unticking clears the source without asking again; only the two ticks opened a dialog.
        scene.on("backgroundBox", QStringLiteral("clicked(false)"));
        QCOMPARE(scene.root()->property("isCustomBackground").toBool(), false);
        QCOMPARE(scene.root()->property("sourceCustomBackground").toString(), QString());
        QCOMPARE(scene.dialogs.asked.size(), 2);
        NO_SCRIPT_ERRORS(scene);
    }

    // With animations off the opening still runs through to the end, and
    // the skin's images load from the working folder.
    void openingEndsWithEverythingInPlace()
    {
        const QString path = folder();
        writeSettingsList(settingsList({1, 1, 1, 1, 0, false, QString(), 0}, resetPresets, {0, 7}));
        // Relative paths: both skin backgrounds go into the current folder's modules/img, where
        // the scene looks for them.
        writeImage(QStringLiteral("modules/img/skin1/background.png"), Qt::darkCyan);
        writeImage(QStringLiteral("modules/img/skin2/background.png"), Qt::darkRed);
        Scene scene(path);
        QQuickItem *root = scene.root();
        // The root stays hidden until startUI runs the opening.
        QVERIFY(!root->isVisible());
        scene.window->show();
        scene.window->startUI();
        QTRY_VERIFY(root->isVisible());
        QCOMPARE(root->property("animation_speed").toInt(), 10);

        // Each part is checked at its end position: the profile menu at 1000 - 104 - 8 = 888, the
        // logo at y 4 and fully opaque, the lower menu at y 540.
        QTRY_COMPARE(scene.find("menuProf")->property("x").toInt(), 1000 - 104 - 8);
        QCOMPARE(scene.find("logo")->property("y").toInt(), 4);
        QCOMPARE(scene.find("logo")->property("opacity").toDouble(), 1.0);
        QCOMPARE(scene.find("environment")->property("opacity").toDouble(), 1.0);
        QCOMPARE(scene.find("menuUp")->property("y").toInt(), 0);
        QCOMPARE(scene.find("menuDown")->property("y").toInt(), 540);
        QCOMPARE(scene.find("menuFunc")->property("x").toInt(), 8);
        QCOMPARE(scene.find("menuFunc")->property("curIndex").toInt(), -1);
        QCOMPARE(scene.find("menuProf")->property("curIndex").toInt(), 0);

        QObject *background = scene.find("backgroundImage");
        QTRY_COMPARE(background->property("status").toInt(), 1);  // Image.Ready
        scene.on("skinList", QStringLiteral("choose(1)"));
        // Choosing skin entry 1 switches the source to skin2's picture, relative to the working
        // folder.
        QCOMPARE(background->property("source").toUrl(), QUrl(QStringLiteral("file:modules/img/skin2/background.png")));
        QTRY_COMPARE(background->property("status").toInt(), 1);

        // Dragging the background moves the window by the pointer's offset.
        const QPoint start = scene.window->pos();
        // Press at (500, 300), release at (530, 290): the window must move by (30, -10).
        QTest::mousePress(&scene.window->view(), Qt::LeftButton, {}, QPoint(500, 300));
        QTest::mouseMove(&scene.window->view(), QPoint(530, 290));
        QTest::mouseRelease(&scene.window->view(), Qt::LeftButton, {}, QPoint(530, 290));
        QCOMPARE(scene.window->pos(), start + QPoint(30, -10));

        // Button 1 of the upper menu hides the window.
        scene.on("menuUp", QStringLiteral("btnClicked(1)"));
        QTRY_VERIFY(!scene.window->isVisible());
        NO_SCRIPT_ERRORS(scene);
    }

    void inputLockTakesAndReleasesInput()
    {
        Scene scene(folder());
        // Made visible directly, without initUI, which the lock does not need.
        scene.root()->setVisible(true);
        QObject *busy = scene.find("busyIndicator");
        // A 300 ms lock disables the view and shows the busy text.
        scene.onRoot(QStringLiteral("setProtectUI(300)"));
        QVERIFY(!scene.window->view().isEnabled());
        QVERIFY(busy->property("visible").toBool());
        QCOMPARE(busy->property("text").toString(), QStringLiteral("LOADING ......"));

        // A second lock while the first runs keeps input locked for its own time.
        scene.onRoot(QStringLiteral("setProtectUI(600)"));
        QVERIFY(!scene.window->view().isEnabled());
        QVERIFY(busy->property("visible").toBool());
        // The timer now runs with the second call's 600 ms.
        QCOMPARE(scene.find("tmrProtectUI")->property("interval").toInt(), 600);

        // QTRY polls up to its default five seconds, well past the 600 ms lock.
        QTRY_VERIFY(scene.window->view().isEnabled());
        QVERIFY(!busy->property("visible").toBool());
        NO_SCRIPT_ERRORS(scene);
    }

    // ALL RESET and ALL SAVE lock input for their time and reach the pages.
    void allResetAndAllSaveReachThePages()
    {
        Scene scene(folder());
        scene.onRoot(QStringLiteral("initUI()"));
        QObject *timer = scene.find("tmrProtectUI");
        QObject *polling = scene.find("pollingGroup");
        // Polling choice 0 first, so that ALL RESET's move to choice 2 is visible.
        scene.eval(polling, QStringLiteral("choose(0)"));

        // Watching starts before the click, so a lock that has ended by the time the test checks
        // still counts.
        DisabledWatch reset(scene.window->view());
        scene.on("btnAllReset", QStringLiteral("clicked()"));
        // ALL RESET locks for 800 ms, ALL SAVE below for 2000 ms.
        QCOMPARE(timer->property("interval").toInt(), 800);
        QVERIFY(reset.seen());
        QCOMPARE(scene.eval(polling, QStringLiteral("getCurIndex()")).toInt(), 2);
        QTRY_VERIFY(scene.window->view().isEnabled());
        QVERIFY(scene.waitIdle());

        // Clearing the recorded pointer calls leaves only the ones ALL SAVE makes, expected in
        // this order.
        scene.pointer.calls.clear();
        DisabledWatch save(scene.window->view());
        scene.on("btnAllSave", QStringLiteral("clicked()"));
        QCOMPARE(timer->property("interval").toInt(), 2000);
        QVERIFY(save.seen());
        QCOMPARE(scene.pointer.calls, (QStringList{"speed 10", "lines 3", "double-click 550"}));
        NO_SCRIPT_ERRORS(scene);
    }

    void pagesSlideInAndOut()
    {
        Scene scene(folder());
        scene.onRoot(QStringLiteral("initUI()"));
        QObject *frame = scene.find("mainJ2");
        QObject *area = scene.find("pageArea");
        QObject *menu = scene.find("menuFunc");

        // Selecting page 3 shows it at once and slides the page area to contentX 0.
        scene.eval(menu, QStringLiteral("select(3)"));
        QCOMPARE(frame->property("shownPage").toInt(), 3);
        QTRY_COMPARE(area->property("contentX").toDouble(), 0.0);

        // Selecting the open page again deselects the menu and, after the slide, leaves no page
        // shown (-1).
        scene.eval(menu, QStringLiteral("select(3)"));
        QCOMPARE(menu->property("curIndex").toInt(), -1);
        QTRY_COMPARE(frame->property("shownPage").toInt(), -1);

        // A request during a slide finishes that slide and takes the new page.
        scene.eval(menu, QStringLiteral("select(0)"));
        // Page 2 is asked for while page 0 is still sliding in; requestedPage holds it until that
        // slide ends.
        scene.eval(menu, QStringLiteral("select(2)"));
        QCOMPARE(frame->property("requestedPage").toInt(), 2);
        QTRY_COMPARE(frame->property("shownPage").toInt(), 2);
        QTRY_COMPARE(area->property("contentX").toDouble(), 0.0);

        QObject *profiles = scene.find("menuProf");
        // Page 1 disables the profile menu; closing it again enables it.
        scene.eval(menu, QStringLiteral("select(1)"));
        QVERIFY(!profiles->property("enabled").toBool());
        scene.eval(menu, QStringLiteral("select(1)"));
        QVERIFY(profiles->property("enabled").toBool());

        // The open settings panel disables and dims to 0.2 everything but the upper menu; the
        // panel sits at contentX 0 when open and 340 when closed.
        scene.on("menuUp", QStringLiteral("btnClicked(0)"));
        for (const char *name : {"menuFunc", "menuProf", "pageArea", "menuDown"}) {
            QVERIFY2(!scene.find(name)->property("enabled").toBool(), name);
            QCOMPARE(scene.find(name)->property("opacity").toDouble(), 0.2);
        }
        QVERIFY(scene.find("menuUp")->property("enabled").toBool());
        QTRY_COMPARE(scene.find("globalSettingPanel")->property("contentX").toDouble(), 0.0);
        scene.on("menuUp", QStringLiteral("btnClicked(0)"));
        QVERIFY(scene.find("menuFunc")->property("enabled").toBool());
        QTRY_COMPARE(scene.find("globalSettingPanel")->property("contentX").toDouble(), 340.0);
        NO_SCRIPT_ERRORS(scene);
    }

    void profileMenuSwitchesLoadsSavesAndResets()
    {
        const QString path = folder();
        {
            // Scoped so both QSettings write their files before the scene reads them; the default
            // profile and the importable file differ in report rate.
            QSettings defaults(QStringLiteral("modules/setting/pD.bin"), QSettings::IniFormat);
            defaults.setValue(QStringLiteral("sensor/reportRate_J2"), 2);
            QSettings imported(QStringLiteral("imported.pf"), QSettings::IniFormat);
            imported.setValue(QStringLiteral("sensor/reportRate_J2"), 4);
        }
        Scene scene(path);
        ProfileStore &store = scene.window->view().profiles();
        // Profile 1 gets its own values, synced to disk before initUI.
        store.profile(1).setValue(QStringLiteral("sensor/reportRate_J2"), 8);
        store.profile(1).setValue(QStringLiteral("sensor/dpi_J2"), QVariantList{4, 8, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80});
        store.profile(1).sync();
        scene.onRoot(QStringLiteral("initUI()"));
        QObject *menu = scene.find("menuProf");
        QObject *polling = scene.find("pollingGroup");
        QObject *stages = scene.find("dpiGroup");

        scene.eval(menu, QStringLiteral("select(1)"));
        QCOMPARE(scene.window->view().currentProfile(), 1);
        QCOMPARE(scene.eval(polling, QStringLiteral("getCurIndex()")).toInt(), 0);
        QCOMPARE(ints(scene.eval(stages, QStringLiteral("values"))), (QList<int>{1000, 2000, 0, 0, 0, 0, 0, 0}));

        // Loading a profile that is not current changes nothing on screen.
        scene.dialogs.openAnswer = path + QStringLiteral("/imported.pf");
        // Profile 5 is not current: importing into it changes the stored profile but not the shown
        // polling choice.
        scene.eval(menu, QStringLiteral("openMenu(5, 40, 200)"));
        QVERIFY(menu->property("isMenuOpen").toBool());
        scene.eval(menu, QStringLiteral("menuAction(0)"));
        QVERIFY(!menu->property("isMenuOpen").toBool());
        QCOMPARE(store.profile(5).value(QStringLiteral("sensor/reportRate_J2")).toInt(), 4);
        QCOMPARE(scene.eval(polling, QStringLiteral("getCurIndex()")).toInt(), 0);

        // Action 0 on the current profile imports the same file and updates the page at once.
        scene.eval(menu, QStringLiteral("openMenu(1, 40, 200)"));
        scene.eval(menu, QStringLiteral("menuAction(0)"));
        QCOMPARE(scene.eval(polling, QStringLiteral("getCurIndex()")).toInt(), 1);

        scene.eval(menu, QStringLiteral("openMenu(1, 40, 200)"));
        // Action 2 changes the shown choice again while profile 1 stays current.
        scene.eval(menu, QStringLiteral("menuAction(2)"));
        QCOMPARE(scene.eval(polling, QStringLiteral("getCurIndex()")).toInt(), 2);
        QCOMPARE(scene.window->view().currentProfile(), 1);

        scene.dialogs.saveAnswer = path + QStringLiteral("/exported.pf");
        // Action 1 on profile 3 exports to the save dialog's answer.
        scene.eval(menu, QStringLiteral("openMenu(3, 40, 200)"));
        scene.eval(menu, QStringLiteral("menuAction(1)"));
        QVERIFY(QFile::exists(scene.dialogs.saveAnswer));

        const int asked = scene.dialogs.asked.size();
        // Action 3 only closes the menu; the dialog count stays as it was.
        scene.eval(menu, QStringLiteral("openMenu(1, 40, 200)"));
        scene.eval(menu, QStringLiteral("menuAction(3)"));
        QVERIFY(!menu->property("isMenuOpen").toBool());
        QCOMPARE(scene.dialogs.asked.size(), asked);

        scene.eval(menu, QStringLiteral("select(0)"));
        QCOMPARE(scene.window->view().currentProfile(), 0);
        NO_SCRIPT_ERRORS(scene);
    }

    void keyEventsReachTheFrameAndItsPages()
    {
        Scene scene(folder());
        QObject *frame = scene.find("mainJ2");
        // Spies on the macro page's keyboard signal to see which events are passed on.
        QSignalSpy keys(scene.find("pageMacro"), SIGNAL(msg_KB(bool,int)));
        QVERIFY(keys.isValid());
        scene.onRoot(QStringLiteral("detectKeyboard(true, 4)"));
        scene.onRoot(QStringLiteral("detectKeyboard(false, 5)"));
        // Two keyboard calls give two signals and the mouse call adds none; neither the release of
        // 5 nor the mouse press changes lastPressKeyCode, so it stays 4.
        scene.onRoot(QStringLiteral("detectMouse(true, 1, 10, 20)"));
        QCOMPARE(frame->property("lastPressKeyCode").toInt(), 4);
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys.at(1), (QVariantList{false, 5}));
        NO_SCRIPT_ERRORS(scene);
    }
};

QTEST_MAIN(SceneFrameTest)
#include "tst_scene_frame.moc"
