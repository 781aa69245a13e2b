// SPDX-License-Identifier: GPL-2.0-or-later
// The macro page in the running scene: recording from the captured keys,
// editing, and what reaches the macro files.
#include "SceneFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each line of a macro file is a key name followed by one of these suffixes. For example, "A" +
// down gives "A    [Down]".
const QString down = QStringLiteral("    [Down]");
const QString up = QStringLiteral("      [Up]");
const QString delay = QStringLiteral("   [Delay]");

// A relative path, so it resolves inside each test's own temporary directory, which init makes
// current.
QString macroPath(const QString &name) { return QStringLiteral("modules/macro/") + name + QStringLiteral(".bin"); }

} // namespace

class SceneMacroTest : public QObject {
    Q_OBJECT

private:
    // Each test gets a fresh directory, so macro names and files never carry over between tests.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Scene> m_scene;

    QQuickItem *root() { return m_scene->root(); }
    QQuickItem *page() { return item("pageMacro"); }
    QQuickItem *item(const char *objectName) { return m_scene->find<QQuickItem>(QLatin1String(objectName)); }

    // QVERIFY fails here when the item has no invokable clicked.
    void click(const char *objectName) { QVERIFY(QMetaObject::invokeMethod(item(objectName), "clicked")); }

    void key(bool isDown, int usbCode) { callFunction(root(), "detectKeyboard", isDown, usbCode); }

    QStringList shownLines() { return callFunction(page(), "actionLines").toStringList(); }
    QStringList shownNames() { return page()->property("macroNames").toStringList(); }

    // A new macro from the add button, holding the given lines and selected.
    QString addMacro(const QStringList &lines = {})
    {
        click("btnMacroAdd");
        const QString name = page()->property("selectedName").toString();
        if (!lines.isEmpty()) {
            m_scene->view().saveMacroIni(name, lines);
            // Writing the file alone does not refresh the page, so the actions are read again.
            callFunction(page(), "reloadActions");
        }
        return name;
    }

    void selectMacro(const QString &name)
    {
        // The row is found by its position in the shown names, which is -1 when the name is
        // absent.
        QMetaObject::invokeMethod(item("macroList"), "listElementClicked", Q_ARG(int, int(shownNames().indexOf(name))));
    }

    // Sets the selection directly. -1 means nothing is selected, and insertions then append at the
    // end.
    void selectAction(int index) { page()->setProperty("actionIndex", index); }

    // An edit typed into the delay field and not yet taken.
    void typeDelay(const QString &text)
    {
        QQuickItem *field = item("delayField");
        for (QQuickItem *child : field->childItems()) {
            // Sets the text on the inner text input and marks the field as still editing. The
            // add-delay button must then take this uncommitted value.
            if (child->inherits("QQuickTextInput"))
                child->setProperty("text", text);
        }
        field->setProperty("editing", true);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Changes directory before the scene is built, so the scene's relative macro folder lands
        // in the new directory.
        QVERIFY(QDir::setCurrent(m_dir->path()));
        m_scene = std::make_unique<Scene>(m_dir->path());
        m_scene->window->show();
        QVERIFY(page());
        callFunction(root(), "initUI");
    }

    void cleanup()
    {
        // The scene goes first, then the working directory leaves the temporary folder, so that
        // folder can be removed.
        m_scene.reset();
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

    void recordsNamedKeysUntilStop()
    {
        const QString name = addMacro({QStringLiteral("Z") + down});
        click("btnRecord");
        // Starting a recording empties the shown list and disables every library control until
        // stop.
        QVERIFY(shownLines().isEmpty());
        QVERIFY(page()->property("isRecordStart").toBool());
        for (const char *libraryControl : {"btnMacroAdd", "btnMacroDelete", "macroList", "btnRecord"})
            QVERIFY2(!item(libraryControl)->isEnabled(), libraryControl);

        key(true, 0x04);
        // A code with no key name is skipped, and so is the mouse code 0xF0 below.
        key(true, 0x31);  // no name: skipped
        key(false, 0x04);
        key(true, 0xE1);
        key(true, 0xF0);  // a mouse code is not a key
        key(false, 0xE1);
        key(true, 0x5F);
        key(false, 0x5F);
        // The file still holds its old line, because nothing is saved until stop.
        QCOMPARE(fileLines(name), QStringList{QStringLiteral("Z") + down});  // nothing saved before stop

        click("btnStop");
        // Keypad 7's name ends in a space before the suffix.
        const QStringList expected{"A" + down, "A" + up, "L Shift" + down, "L Shift" + up,
                                   "KP 7 " + down, "KP 7 " + up};
        QCOMPARE(fileLines(name), expected);
        QCOMPARE(shownLines(), expected);
        QVERIFY(item("btnMacroAdd")->isEnabled());

        // A key after stop leaves the lines as they were.
        key(true, 0x05);  // no longer recording
        QCOMPARE(shownLines(), expected);
    }

    void leavingThePageEndsTheRecording()
    {
        const QString name = addMacro();
        // Makes the root and page area visible, so the page's visibility follows the function
        // menu.
        root()->setVisible(true);  // as the opening would
        item("pageArea")->setVisible(true);
        QQuickItem *menu = item("menuFunc");
        callFunction(menu, "select", 1);
        QTRY_VERIFY(page()->isVisible());
        click("btnRecord");
        key(true, 0x04);
        // Switching to menu entry 3 hides the page. That ends the recording and saves the press
        // captured so far.
        callFunction(menu, "select", 3);
        QTRY_VERIFY(!page()->isVisible());
        QVERIFY(!page()->property("isRecordStart").toBool());
        QCOMPARE(fileLines(name), QStringList{"A" + down});
        // The release arrives after the recording ended, so it is not added.
        key(false, 0x04);
        QCOMPARE(fileLines(name), QStringList{"A" + down});
    }

    // Keys reach the scene from the whole desktop or, under Wayland, only
    // from this window; the page says which while it records.
    void anEmptyRecordingKeepsTheMacro_data()
    {
        QTest::addColumn<bool>("wholeDesktop");
        QTest::newRow("desktop-wide capture") << true;
        QTest::newRow("this window only") << false;
    }

    void anEmptyRecordingKeepsTheMacro()
    {
        QFETCH(bool, wholeDesktop);
        m_scene->view().setRecordsWholeDesktop(wholeDesktop);
        const QStringList lines{QStringLiteral("Z") + down, QStringLiteral("Z") + up};
        const QString name = addMacro(lines);
        root()->setVisible(true);
        item("pageArea")->setVisible(true);
        callFunction(item("menuFunc"), "select", 1);
        QTRY_VERIFY(page()->isVisible());

        click("btnRecord");
        // The scope notice shows only when keys come from this window alone, and it disappears at
        // stop.
        QCOMPARE(item("recordingScope")->isVisible(), !wholeDesktop);
        QVERIFY(shownLines().isEmpty());
        click("btnStop");
        QVERIFY(!item("recordingScope")->isVisible());
        // A recording with no captured keys leaves the file and the shown lines as they were.
        QCOMPARE(fileLines(name), lines);
        QCOMPARE(shownLines(), lines);
    }

    void insertsBeforeTheSelectedAction_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("selectedAfter");

        const QStringList start{"X" + down, "X" + up, "Y" + down};
        // Each row gives the selection, the tool and any typed delay. Inserting before the
        // selection moves it down by the number of lines added: a key adds two lines, so selection
        // 1 becomes 3, and a delay adds one, so 2 becomes 3. With no selection, lines go at the
        // end and the selection stays -1.
        QTest::newRow("key in the middle")
            << 1 << "key" << "" << QStringList{"X" + down, "1" + down, "1" + up, "X" + up, "Y" + down} << 3;
        QTest::newRow("key with none selected")
            << -1 << "key" << "" << (start + QStringList{"1" + down, "1" + up}) << -1;
        QTest::newRow("mouse button first")
            << 0 << "mouse" << "" << (QStringList{"MS-B5" + down, "MS-B5" + up} + start) << 2;
        // An empty delay field inserts 1000. Typed values below 10 become 10, and 99999 is clipped
        // to 65535.
        QTest::newRow("default delay") << -1 << "delay" << "" << (start + QStringList{"1000" + delay}) << -1;
        QTest::newRow("delay 3 becomes 10")
            << 2 << "delay" << "3" << QStringList{"X" + down, "X" + up, "10" + delay, "Y" + down} << 3;
        QTest::newRow("delay 0 becomes 10") << -1 << "delay" << "0" << (start + QStringList{"10" + delay}) << -1;
        QTest::newRow("delay clipped") << -1 << "delay" << "99999" << (start + QStringList{"65535" + delay}) << -1;
    }

    void insertsBeforeTheSelectedAction()
    {
        QFETCH(int, selected);
        QFETCH(QString, tool);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QFETCH(int, selectedAfter);

        const QString name = addMacro({"X" + down, "X" + up, "Y" + down});
        selectAction(selected);
        if (tool == QLatin1String("key")) {
            QQuickItem *field = item("keyField");
            field->setProperty("isArmed", true);
            key(true, 0x1E);
            // The armed field takes usage code 0x1E, which is added as key "1".
            QCOMPARE(field->property("tmpKeycodeUSB").toInt(), 0x1E);
            click("btnAddKey");
        } else if (tool == QLatin1String("mouse")) {
            // Entry 4 of the mouse button list inserts MS-B5.
            callFunction(item("mouseButtonList"), "choose", 4);
            click("btnAddMouse");
        } else {
            if (!typed.isEmpty())
                typeDelay(typed);
            click("btnAddDelay");
        }
        QCOMPARE(fileLines(name), expected);
        QCOMPARE(shownLines(), expected);
        QCOMPARE(page()->property("actionIndex").toInt(), selectedAfter);
    }

    void clipboardKeepsCopiesAndEmptiesAfterCut()
    {
        const QString name = addMacro({"A" + down, "A" + up, "B" + down});
        selectAction(0);
        click("btnActionCopy");
        selectAction(-1);
        click("btnActionPaste");
        // A copied line stays in the scrapbook, so two pastes insert it twice.
        click("btnActionPaste");
        QCOMPARE(fileLines(name), (QStringList{"A" + down, "A" + up, "B" + down, "A" + down, "A" + down}));
        QCOMPARE(page()->property("scrapbook").toString(), "A" + down);

        selectAction(2);
        click("btnActionCut");
        QCOMPARE(fileLines(name), (QStringList{"A" + down, "A" + up, "A" + down, "A" + down}));
        // Cutting at index 2 keeps the selection at 2.
        QCOMPARE(page()->property("actionIndex").toInt(), 2);
        selectAction(0);
        click("btnActionPaste");
        // A cut line is pasted only once. The scrapbook then empties and the paste button is
        // disabled.
        QCOMPARE(fileLines(name), (QStringList{"B" + down, "A" + down, "A" + up, "A" + down, "A" + down}));
        QCOMPARE(page()->property("scrapbook").toString(), QString());
        QVERIFY(!item("btnActionPaste")->isEnabled());

        selectAction(4);
        click("btnActionDelete");
        QCOMPARE(fileLines(name), (QStringList{"B" + down, "A" + down, "A" + up, "A" + down}));
        // Deleting the last action moves the selection to the new last one, from 4 to 3.
        QCOMPARE(page()->property("actionIndex").toInt(), 3);
    }

    void deletingKeepsWhatCannotBeRemoved()
    {
        const QString removable = addMacro();
        // A folder with the file's name: listed, but not removable as a file.
        QVERIFY(QDir().mkpath(macroPath(QStringLiteral("Stuck")) + QStringLiteral("/inside")));
        callFunction(page(), "initUI");
        QCOMPARE(shownNames(), (QStringList{removable, QStringLiteral("Stuck")}));

        selectMacro(QStringLiteral("Stuck"));
        click("btnMacroDelete");
        // The failed delete keeps both the list and the selection.
        QCOMPARE(shownNames(), (QStringList{removable, QStringLiteral("Stuck")}));
        QCOMPARE(page()->property("selectedName").toString(), QStringLiteral("Stuck"));

        selectMacro(removable);
        click("btnMacroDelete");
        QCOMPARE(shownNames(), QStringList{QStringLiteral("Stuck")});
        // Deleting the selected macro leaves nothing selected and removes its file.
        QCOMPARE(page()->property("selectedMacro").toInt(), -1);
        QVERIFY(!QFile::exists(macroPath(removable)));
    }

    void failedSaveClearsTheShownList()
    {
        const QString name = addMacro({"A" + down, "A" + up});
        // Without its file, the next edit cannot be saved.
        QVERIFY(QFile::remove(macroPath(name)));
        click("btnAddDelay");
        // A failed save clears the shown actions and does not recreate the file.
        QVERIFY(shownLines().isEmpty());
        QCOMPARE(item("actionList")->property("count").toInt(), 0);
        QVERIFY(!QFile::exists(macroPath(name)));
    }

    void contextMenuExportsAndImports()
    {
        const QString source = addMacro({"A" + down, "300" + delay, "A" + up});
        const QString target = addMacro({"B" + down});
        // The menu opens beside its row, once the list has laid it out.
        QObject *rows = item("macroList")->property("lvItems").value<QObject *>();
        // The right-click handler places the menu beside a laid-out row, so the test waits until
        // row 1 exists.
        QTRY_VERIFY([rows] {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 1));
            return row != nullptr;
        }());

        m_scene->dialogs.saveAnswer = m_dir->filePath(QStringLiteral("out.mc"));
        QMetaObject::invokeMethod(item("macroList"), "listElementRightBtnClicked", Q_ARG(int, 0));
        QVERIFY(page()->property("isMenuOpen").toBool());
        // With saveAnswer set, the export writes the first macro to that path and closes the menu.
        callFunction(page(), "menuAction", 1);
        QVERIFY(!page()->property("isMenuOpen").toBool());
        QVERIFY(QFile::exists(m_scene->dialogs.saveAnswer));

        m_scene->dialogs.openAnswer = m_scene->dialogs.saveAnswer;
        QMetaObject::invokeMethod(item("macroList"), "listElementRightBtnClicked", Q_ARG(int, 1));
        // The import reads the exported file into the second macro, which stays selected and now
        // shows the first macro's lines.
        callFunction(page(), "menuAction", 0);
        QCOMPARE(page()->property("selectedName").toString(), target);
        QCOMPARE(shownLines(), fileLines(source));

        const int asked = m_scene->dialogs.asked.size();
        QMetaObject::invokeMethod(item("macroList"), "listElementRightBtnClicked", Q_ARG(int, 1));
        callFunction(page(), "menuAction", 2);
        // Action 2 opens no further dialog, and the menu closes.
        QCOMPARE(m_scene->dialogs.asked.size(), asked);
        QVERIFY(!page()->property("isMenuOpen").toBool());
    }
};

QTEST_MAIN(SceneMacroTest)
#include "tst_scene_macro.moc"
