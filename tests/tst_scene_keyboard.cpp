// SPDX-License-Identifier: GPL-2.0-or-later
// The window driven by the keyboard alone, what it tells assistive
// technology, and how a drag of its background reaches the window system.
#include "SceneFixture.h"
#include "app/Ui_Controler.h"

#include <QAccessible>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Settings with the animations off, so the opening ends at once.
void writeQuickSettings()
{
    const QVariantList list{1,   1,   1,   1,   0,   false, QString(), 0,   255, 127, 0,   255, 200, 150, 255, 180,
                            0,   200, 200, 100, 200, 170,   255,       255, 180, 180, 160, 190, 160, 0,   7};
    // The relative path resolves against the current folder, so openWindow must call
    // QDir::setCurrent and create modules/setting before calling this; the file is written in INI
    // format whatever its extension.
    QSettings apConfig(QStringLiteral("modules/setting/apConfig.bin"), QSettings::IniFormat);
    // The count goes under common/total and each value under its own index: the 31 entries become
    // common/0 through common/30.
    apConfig.setValue(QStringLiteral("common/total"), list.size());
    for (int i = 0; i < list.size(); ++i)
        apConfig.setValue(QStringLiteral("common/%1").arg(i), list[i]);
}

// Walks from the item itself up through its parents, so a match on the item counts too. A null
// item returns false, which lets callers pass focused() even when nothing has focus.
bool within(const QQuickItem *item, const QString &name)
{
    for (; item; item = item->parentItem())
        if (item->objectName() == name)
            return true;
    return false;
}

} // namespace

class SceneKeyboardTest : public QObject {
    Q_OBJECT

private:
    // One temporary root holds a numbered subfolder per opened window, so settings written by one
    // test never reach the next.
    QTemporaryDir m_dir;
    int m_folders = 0;
    // Owned here and reset in cleanup. The helpers below dereference it unchecked, so they may
    // only run after openWindow.
    std::unique_ptr<Scene> m_scene;

    myQQuickView &view() { return m_scene->view(); }
    QQuickItem *root() { return m_scene->root(); }
    // Null when no item has active focus; focusedName then gives an empty string.
    QQuickItem *focused() { return view().quickWindow()->activeFocusItem(); }
    QString focusedName() { return focused() ? focused()->objectName() : QString(); }
    QQuickItem *item(const QString &name) { return m_scene->find<QQuickItem>(name); }
    QVariant on(const QString &name, const QString &script) { return m_scene->on(name, script); }

    // Through the window system, as a key typed by the user arrives.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the window handle rather than to an item, so the key passes through the window's
        // own focus handling.
        QTest::keyClick(m_scene->window->windowHandle(), key, modifiers);
    }

    // Checks only after each press, so an item that already has focus is found only after a full
    // round of the chain. Returns false once limit presses have passed without reaching it.
    bool tabTo(const QString &name, int limit = 60)
    {
        for (int i = 0; i < limit; ++i) {
            key(Qt::Key_Tab);
            if (focusedName() == name)
                return true;
        }
        return false;
    }

    bool waitIdle() { return m_scene->waitIdle(); }
    // Polls until the view is enabled again, giving up after 5000 ms.
    bool waitUnlocked() { return QTest::qWaitFor([this] { return view().isEnabled(); }, 5000); }

    // An opened window on a new working folder, active, keys going to the scene.
    void openWindow()
    {
        // Incremented before use, so the first window opens in folder "1", the second in "2", and
        // so on.
        const QString path = m_dir.filePath(QString::number(++m_folders));
        QDir().mkpath(path + QStringLiteral("/modules/setting"));
        QDir::setCurrent(path);
        writeQuickSettings();
        m_scene = std::make_unique<Scene>(path);
        m_scene->window->show();
        // startUI runs only after show(), and the exposure and activation waits come after both.
        m_scene->window->startUI();
        QVERIFY(QTest::qWaitForWindowExposed(m_scene->window.get()));
        m_scene->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_scene->window.get()));
        // Waits until menuProf has settled at x = 1000 - 104 - 8 = 888, which the test treats as
        // the end of the opening.
        QTRY_COMPARE(item(QStringLiteral("menuProf"))->x(), 1000.0 - 104 - 8);
        QVERIFY(waitUnlocked());
        QVERIFY(view().hasFocus());
        // Dropping earlier records means later checks see only the reports caused by the test's
        // own keys.
        m_scene->device.clearRecords();
    }

    // Tab to the function menu, then the arrows and Enter open the page.
    void openPage(int index)
    {
        // A single Tab from the freshly opened window must land inside menuFunc.
        key(Qt::Key_Tab);
        QVERIFY(within(focused(), QStringLiteral("menuFunc")));
        for (int i = 0; i < index; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        // The index check assumes the menu starts at entry 0, so index Down presses select entry
        // index.
        QCOMPARE(item(QStringLiteral("menuFunc"))->property("curIndex").toInt(), index);
        // Waits for the page area to scroll back to its start, which marks the page as shown.
        QTRY_COMPARE(item(QStringLiteral("pageArea"))->property("contentX").toDouble(), 0.0);
    }

private slots:
    // As when a screen reader listens: items build their interfaces then.
    void initTestCase() { QAccessible::setActive(true); }
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        // The errors are copied before the scene is destroyed. Resetting first means the scene is
        // torn down even when QVERIFY2 fails and returns.
        const QStringList errors = m_scene ? m_scene->errors : QStringList();
        m_scene.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    void pollingRateChangedAndAppliedByKeys()
    {
        openWindow();
        openPage(3);
        QVERIFY(tabTo(QStringLiteral("pollingGroup")));
        const int before = on(QStringLiteral("pollingGroup"), QStringLiteral("curIndex")).toInt();
        // Index 3 is the last of the four rates, so only there does the test step Left. For
        // example, before = 1 steps Right to chosen = 2.
        const bool down = before == 3;
        key(down ? Qt::Key_Left : Qt::Key_Right);
        const int chosen = before + (down ? -1 : 1);
        QCOMPARE(on(QStringLiteral("pollingGroup"), QStringLiteral("curIndex")).toInt(), chosen);

        QVERIFY(tabTo(QStringLiteral("btnSensorApply")));
        key(Qt::Key_Space);
        QVERIFY(waitIdle());
        // Indexed by curIndex: entries 0 to 3 map to 8, 4, 2 and 1, so chosen = 2 expects the byte
        // 2.
        const QList<int> rates{8, 4, 2, 1};
        const QList<QByteArray> reports = m_scene->device.commandReports();
        QVERIFY(!reports.isEmpty());
        // Bytes 1 and 2 of the first command report must be 0x01 followed by the chosen rate, e.g.
        // 01 02 for index 2.
        QCOMPARE(reports.first().mid(1, 2), QByteArray(1, char(0x01)) + char(rates[chosen]));
    }

    void keyAssignedToKey4AndAppliedByKeys()
    {
        openWindow();
        openPage(0);
        QVERIFY(tabTo(QStringLiteral("_menu_matrix")));
        key(Qt::Key_Up);
        key(Qt::Key_Down);
        // The test expects Up followed by Down to leave matrix entry 3 selected.
        QCOMPARE(on(QStringLiteral("_menu_matrix"), QStringLiteral("curIndex")).toInt(), 3);

        key(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("_menu1"));
        key(Qt::Key_Return);
        QVERIFY(on(QStringLiteral("_menu1"), QStringLiteral("isOpen")).toBool());
        // With the list open, Home picks its first entry and Return closes it on that choice.
        key(Qt::Key_Home);
        key(Qt::Key_Return);
        QVERIFY(!on(QStringLiteral("_menu1"), QStringLiteral("isOpen")).toBool());
        QCOMPARE(on(QStringLiteral("_menu1"), QStringLiteral("curIndex")).toInt(), 0);

        key(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("keyInput"));
        key(Qt::Key_Return);
        QVERIFY(on(QStringLiteral("keyInput"), QStringLiteral("isArmed")).toBool());
        key(Qt::Key_B);
        QVERIFY(!on(QStringLiteral("keyInput"), QStringLiteral("isArmed")).toBool());
        // B is stored as 0x05, its value in the USB HID keyboard usage table, where A is 0x04.
        QCOMPARE(on(QStringLiteral("keyInput"), QStringLiteral("tmpKeycodeUSB")).toInt(), 0x05);

        QVERIFY(tabTo(QStringLiteral("btnKeyApply")));
        key(Qt::Key_Return);
        QVERIFY(waitIdle());
        const int entry = on(QStringLiteral("pageKeydefine"), QStringLiteral("selectedEntry")).toInt();
        // The block holds 4 bytes per entry, so entry 3 is checked at bytes 12 to 15 against 00 00
        // 05 00.
        QCOMPARE(m_scene->device.block(0x12, 1).mid(4 * entry, 4), QByteArray::fromHex("00000500"));
    }

    // Escape and Tab leave an armed field without catching a key; the
    // field's key stays what it was.
    void armedKeyFieldLetsEscapeAndTabGo_data()
    {
        QTest::addColumn<int>("leavingKey");
        QTest::addColumn<bool>("focusStays");
        // Escape should leave focus on the field, while Tab should move it on.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << false;
    }

    void armedKeyFieldLetsEscapeAndTabGo()
    {
        QFETCH(int, leavingKey);
        QFETCH(bool, focusStays);
        openWindow();
        openPage(1);
        QVERIFY(tabTo(QStringLiteral("keyField")));
        // Space arms the field, and C is then caught as 0x06.
        key(Qt::Key_Space);
        QVERIFY(on(QStringLiteral("keyField"), QStringLiteral("isArmed")).toBool());
        key(Qt::Key_C);
        QCOMPARE(on(QStringLiteral("keyField"), QStringLiteral("tmpKeycodeUSB")).toInt(), 0x06);

        // Arming the field again clears the pending code to 0 while it waits for a key.
        key(Qt::Key_Space);
        QCOMPARE(on(QStringLiteral("keyField"), QStringLiteral("tmpKeycodeUSB")).toInt(), 0);
        key(Qt::Key(leavingKey));
        QVERIFY(!on(QStringLiteral("keyField"), QStringLiteral("isArmed")).toBool());
        // Leaving without a key restores the code caught before, 0x06, rather than the cleared 0.
        QCOMPARE(on(QStringLiteral("keyField"), QStringLiteral("tmpKeycodeUSB")).toInt(), 0x06);
        QCOMPARE(focusedName() == QStringLiteral("keyField"), focusStays);
        // Unarmed, a letter is not taken.
        if (focusStays) {
            key(Qt::Key_D);
            QCOMPARE(on(QStringLiteral("keyField"), QStringLiteral("tmpKeycodeUSB")).toInt(), 0x06);
        }
    }

    void settingsPanelOpensClosesAndHoldsTheFocus()
    {
        openWindow();
        QVERIFY(tabTo(QStringLiteral("btnGlobalSetting")));
        key(Qt::Key_Return);
        QVERIFY(root()->property("isGlobalSettingSelect").toBool());
        // Opening the panel moves focus straight to its first list.
        QCOMPARE(focusedName(), QStringLiteral("skinList"));

        // Tab and Shift+Tab go round the panel and never leave it.
        for (int i = 0; i < 20; ++i) {
            key(Qt::Key_Tab);
            QVERIFY2(within(focused(), QStringLiteral("pageGlobalsetting")), qPrintable(focusedName()));
        }
        for (int i = 0; i < 20; ++i) {
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(within(focused(), QStringLiteral("pageGlobalsetting")), qPrintable(focusedName()));
        }

        // An open list takes the first Escape and holds Tab.
        QVERIFY(tabTo(QStringLiteral("soundList")));
        // Down opens the list, and while it is open Tab must not move focus away from it.
        key(Qt::Key_Down);
        QVERIFY(on(QStringLiteral("soundList"), QStringLiteral("isOpen")).toBool());
        key(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("soundList"));
        key(Qt::Key_Escape);
        QVERIFY(!on(QStringLiteral("soundList"), QStringLiteral("isOpen")).toBool());
        QVERIFY(root()->property("isGlobalSettingSelect").toBool());

        // With the list closed, the second Escape closes the panel and focus returns to the button
        // that opened it.
        key(Qt::Key_Escape);
        QVERIFY(!root()->property("isGlobalSettingSelect").toBool());
        QCOMPARE(focusedName(), QStringLiteral("btnGlobalSetting"));

        // With nothing open Escape changes nothing.
        key(Qt::Key_Escape);
        QVERIFY(!root()->property("isGlobalSettingSelect").toBool());
        QCOMPARE(focusedName(), QStringLiteral("btnGlobalSetting"));
    }

    void contextMenuFromTheKeyboard_data()
    {
        QTest::addColumn<int>("menuKey");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void contextMenuFromTheKeyboard()
    {
        QFETCH(int, menuKey);
        QFETCH(int, modifiers);
        openWindow();
        // At most ten Tabs are allowed to reach the profile menu.
        for (int i = 0; i < 10 && !within(focused(), QStringLiteral("menuProf")); ++i)
            key(Qt::Key_Tab);
        QVERIFY(within(focused(), QStringLiteral("menuProf")));
        // Two Downs move focus from the first profile tab to the third without switching to it,
        // which is why the menu is for profile 2 while curIndex stays 0.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QQuickItem *tab = focused();
        key(Qt::Key(menuKey), Qt::KeyboardModifiers(modifiers));
        QObject *menuProf = item(QStringLiteral("menuProf"));
        QVERIFY(menuProf->property("isMenuOpen").toBool());
        QCOMPARE(menuProf->property("menuProfile").toInt(), 2);
        QCOMPARE(focusedName(), QStringLiteral("profileContextMenu"));
        key(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("profileContextMenu"));
        key(Qt::Key_Escape);
        QVERIFY(!menuProf->property("isMenuOpen").toBool());
        // Escape must hand focus back to the same tab that opened the menu.
        QCOMPARE(focused(), tab);
        QCOMPARE(menuProf->property("curIndex").toInt(), 0);

        // Enter on a profile switches to it.
        key(Qt::Key_Return);
        // Only Return switches the profile, taking curIndex from 0 to 2.
        QCOMPARE(menuProf->property("curIndex").toInt(), 2);
    }

    // A macro made, given its menu and left with Escape, all by keys.
    void macroMenuFromTheKeyboard()
    {
        openWindow();
        // Counted after opening, so any dialogs asked during start-up are excluded; the final
        // check shows the menu and Escape asked none.
        const qsizetype dialogsBefore = m_scene->dialogs.asked.size();
        openPage(1);
        QVERIFY(tabTo(QStringLiteral("btnMacroAdd")));
        key(Qt::Key_Return);
        QCOMPARE(on(QStringLiteral("pageMacro"), QStringLiteral("selectedMacro")).toInt(), 0);

        QVERIFY(tabTo(QStringLiteral("macroList")));
        key(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(on(QStringLiteral("pageMacro"), QStringLiteral("isMenuOpen")).toBool());
        QCOMPARE(focusedName(), QStringLiteral("macroContextMenu"));
        key(Qt::Key_Down);
        // One Down gives highlight 1, so the menu opens with its first entry highlighted.
        QCOMPARE(on(QStringLiteral("macroContextMenu"), QStringLiteral("highlightIndex")).toInt(), 1);
        key(Qt::Key_Escape);
        QVERIFY(!on(QStringLiteral("pageMacro"), QStringLiteral("isMenuOpen")).toBool());
        QCOMPARE(focusedName(), QStringLiteral("macroList"));
        QCOMPARE(m_scene->dialogs.asked.size(), dialogsBefore);
    }

    // Tab goes through the window in reading order and comes round again.
    void tabOrderFollowsTheReadingOrder()
    {
        openWindow();
        openPage(2);
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        // Listed in the expected reading order. A part's position in this list is the number
        // recorded for each stop.
        const QStringList parts{QStringLiteral("menuFunc"), QStringLiteral("menuProf"), QStringLiteral("pageColor"),
                                QStringLiteral("menuDown"), QStringLiteral("menuUp")};
        // Focus must start inside menuFunc, the first part; a start anywhere else would make the
        // wrap-round break the sorted check.
        QQuickItem *start = focused();
        QList<int> visited;
        for (int i = 0; i < 100; ++i) {
            const auto part = std::find_if(parts.cbegin(), parts.cend(),
                                           [this](const QString &name) { return within(focused(), name); });
            QVERIFY2(part != parts.cend(), qPrintable(focusedName()));
            visited << int(part - parts.cbegin());
            key(Qt::Key_Tab);
            // Stops as soon as focus comes back to where it began. If it never does, the loop ends
            // after 100 presses and the comparison after it fails.
            if (focused() == start)
                break;
        }
        QCOMPARE(focused(), start);
        // A sorted list means each part is entered once and in order; the set size then shows that
        // none was skipped.
        QVERIFY(std::is_sorted(visited.cbegin(), visited.cend()));
        QCOMPARE(QSet<int>(visited.cbegin(), visited.cend()).size(), parts.size());
    }

    // Every item that Tab reaches, on every page and in the settings panel,
    // is in the accessibility tree with a role and a name; so is every
    // interactive entry of the tree itself.
    void everyInteractiveItemHasRoleAndName()
    {
        openWindow();
        QAccessibleInterface *top = QAccessible::queryAccessibleInterface(&view());
        QVERIFY(top);
        const QSet<QAccessible::Role> interactive{QAccessible::Button, QAccessible::CheckBox, QAccessible::RadioButton,
                                                  QAccessible::ComboBox, QAccessible::Slider, QAccessible::SpinBox,
                                                  QAccessible::PageTab, QAccessible::List, QAccessible::ListItem,
                                                  QAccessible::MenuItem, QAccessible::ColorChooser,
                                                  QAccessible::Grouping, QAccessible::PopupMenu};
        // Page -1 is the window as opened, 0 to 3 are the function pages chosen through menuFunc,
        // and 4 is the settings panel, which is shown by setting the root property directly.
        for (int page = -1; page < 5; ++page) {
            if (page == 4)
                root()->setProperty("isGlobalSettingSelect", true);
            else if (page >= 0)
                on(QStringLiteral("menuFunc"), QStringLiteral("select(%1)").arg(page));
            // Gives the scene time to settle after the page change before the tree is walked.
            QTest::qWait(50);

            QSet<QObject *> named;
            // Depth-first walk with a stack. Children are queued before the node itself is
            // checked, so even a failing node's subtree has been gathered.
            QList<QAccessibleInterface *> pending{top};
            while (!pending.isEmpty()) {
                QAccessibleInterface *node = pending.takeLast();
                for (int i = 0; i < node->childCount(); ++i)
                    if (QAccessibleInterface *child = node->child(i))
                        pending << child;
                // Trimmed, so a name made only of spaces counts as missing.
                const bool hasName = !node->text(QAccessible::Name).trimmed().isEmpty();
                if (interactive.contains(node->role()))
                    QVERIFY2(hasName, qPrintable(QStringLiteral("unnamed %1 %2").arg(node->role()).arg(
                                          node->object() ? node->object()->objectName() : QString())));
                // Collects the objects that carry both a name and a role, for the focus-chain
                // check below.
                if (hasName && node->role() != QAccessible::NoRole)
                    named << node->object();
            }

            // Follows the focus chain from the root until it comes back to the first item, ends at
            // null, or reaches 300 steps. Hidden and disabled stops are skipped.
            QQuickItem *first = root()->nextItemInFocusChain();
            QVERIFY(first);
            QQuickItem *stop = first;
            int count = 0;
            do {
                if (stop->isVisible() && stop->isEnabled()) {
                    // A number field's text input speaks through its field.
                    QQuickItem *speaker = named.contains(stop) ? stop : stop->parentItem();
                    QStringList path;
                    for (QQuickItem *up = stop; up; up = up->parentItem())
                        path << (up->objectName().isEmpty() ? up->metaObject()->className() : up->objectName());
                    QVERIFY2(named.contains(speaker),
                             qPrintable(QStringLiteral("page %1: unnamed %2").arg(page).arg(path.join(" < "))));
                }
                stop = stop->nextItemInFocusChain();
            } while (stop && stop != first && ++count < 300);
        }
    }

    void sliderAndCheckStatesReachAssistiveTechnology()
    {
        openWindow();
        on(QStringLiteral("menuFunc"), QStringLiteral("select(3)"));
        on(QStringLiteral("cursorSlider"), QStringLiteral("setCurIndex(7)"));
        QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(item(QStringLiteral("cursorSlider")));
        QVERIFY(slider && slider->valueInterface());
        // The slider's current value must follow setCurIndex(7), and its maximum must read as 10.
        QCOMPARE(slider->valueInterface()->currentValue().toInt(), 7);
        QCOMPARE(slider->valueInterface()->maximumValue().toInt(), 10);
        QVERIFY(!slider->text(QAccessible::Name).isEmpty());

        on(QStringLiteral("menuFunc"), QStringLiteral("select(2)"));
        QAccessibleInterface *power = QAccessible::queryAccessibleInterface(item(QStringLiteral("_LedPowerOn_CHK")));
        QVERIFY(power);
        const bool checked = on(QStringLiteral("_LedPowerOn_CHK"), QStringLiteral("isSelect")).toBool();
        // The checked state is a bitfield, so it is turned into a bool before being compared with
        // the item's own property.
        QCOMPARE(bool(power->state().checked), checked);
        on(QStringLiteral("_LedPowerOn_CHK"), QStringLiteral("toggle()"));
        QCOMPARE(bool(power->state().checked), !checked);
    }

    // The window system moves the window when it can; otherwise the scene
    // follows the pointer itself.
    void dragUsesTheWindowSystemWhereItCan_data()
    {
        QTest::addColumn<bool>("systemMoves");
        QTest::newRow("system move offered") << true;
        QTest::newRow("system move refused") << false;
    }

    void dragUsesTheWindowSystemWhereItCan()
    {
        QFETCH(bool, systemMoves);
        openWindow();
        QList<QWindow *> asked;
        // Replaces the system move with a stub that records each window it is asked about and
        // answers systemMoves. The list is captured by reference and lives for the whole test.
        m_scene->window->controller().setSystemMove([&asked, systemMoves](QWindow *window) {
            asked << window;
            return systemMoves;
        });
        const QPoint start = m_scene->window->pos();
        // Pressing at (500, 300) and moving to (530, 290) gives an offset of (30, -10).
        QTest::mousePress(&view(), Qt::LeftButton, {}, QPoint(500, 300));
        QTest::mouseMove(&view(), QPoint(530, 290));
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, QPoint(530, 290));
        // The system move must be asked exactly once, and only for this window's handle.
        QCOMPARE(asked, QList<QWindow *>{m_scene->window->windowHandle()});
        // The stub never moves anything, so an accepted move leaves pos unchanged. A refused one
        // makes the scene move the window by (30, -10) itself.
        QCOMPARE(m_scene->window->pos(), systemMoves ? start : start + QPoint(30, -10));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SceneKeyboardTest)
#include "tst_scene_keyboard.moc"
