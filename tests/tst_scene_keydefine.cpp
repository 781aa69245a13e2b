// SPDX-License-Identifier: GPL-2.0-or-later
// The button page driven through its controls, with the real bridge and the
// virtual mouse: what reaches the key matrix, the macro slots and the macro
// library files.
#include "DeviceFixture.h"
#include "SceneFixture.h"

#include <QTemporaryDir>

#include <utility>

namespace {

using Code = QList<int>;

// Sixteen four-value codes, one per key-matrix entry. init stores them before every test, and each
// test copies them and changes single entries, so the bytes it expects from applied() are this
// list with only those edits.
const QList<Code> resetCodes = {
    {0x01, 0, 0xf0, 0}, {0x01, 0, 0xf1, 0}, {0x01, 0, 0xf2, 0}, {0x01, 0, 0xf4, 0},
    {0x01, 0, 0xf3, 0}, {0x07, 0, 3, 0},    {0x0b, 0, 0, 0},    {0x07, 0, 3, 0},
    {0x05, 0, 3, 0},    {0x03, 0, 0x8a, 1}, {0x03, 0, 0x23, 2}, {0x03, 0, 0x94, 1},
    {0, 0, 0, 0},       {0, 0, 0, 0},       {0x04, 0, 1, 0},    {0x04, 0, 2, 0}};

// Flattens the codes in order, so sixteen codes give 64 bytes. Each value is cast to char, so 0xf4
// becomes the single byte f4. Callers compare the hex forms so that a mismatch prints readably.
QByteArray bytes(const QList<Code> &codes)
{
    QByteArray out;
    for (const Code &code : codes)
        for (int value : code)
            out.append(char(value));
    return out;
}

// The slot is stored plus one, so slot 0 is written as 1 and slot 11 as 12. For example,
// macroCode(2, 4) gives {0x09, 2, 5, 0}.
Code macroCode(int mode, int slot) { return {0x09, mode, slot + 1, 0}; }

// A press and a release of A, as the mouse takes it with the given play count.
QByteArray encodedA(int count)
{
    QByteArray block = QByteArray::fromHex("0000010481040000");
    // Only the second byte varies with the play count. encodedA(3) is the same eight bytes with 03
    // in position 1.
    block[1] = char(count);
    // Pads with zero bytes to the 128-byte block that device.block(0x13, n) returns, so the two
    // compare whole.
    return block.leftJustified(128, '\0');
}

}  // namespace

class SceneKeydefineTest : public QObject {
    Q_OBJECT

private:
    // It is made the current directory before the scene exists, so the relative modules/macro
    // folder that init clears lies inside it.
    QTemporaryDir m_dir;
    // One scene serves every test in the case. init returns it to the reset codes, and
    // cleanupTestCase destroys it.
    std::unique_ptr<Scene> m_scene;

    myQQuickView &view() { return m_scene->view(); }
    QObject *item(const QString &objectName) { return m_scene->find(objectName); }
    // Runs script with the named item as its scope, as the item's own
    // handlers would.
    QVariant on(const QString &objectName, const QString &script) { return m_scene->on(objectName, script); }
    // Runs the script in the page's own scope, where keyCodes, playMode, initUI and pageApply
    // resolve.
    QVariant page(const QString &script) { return on(QStringLiteral("pageKeydefine"), script); }
    // A value or a list of them as text, "1,0,244,0".
    QString text(const QString &objectName, const QString &script)
    {
        // Wrapping in String() turns a script array into comma-joined text. For example,
        // keyCodes[3] at its reset value reads "1,0,244,0".
        return on(objectName, QStringLiteral("String(%1)").arg(script)).toString();
    }
    // Captured key events enter the scene at its root.
    void keyEvent(bool isDown, int usbCode)
    {
        // Builds a call such as "detectKeyboard(true, 4)" on the root item. NO_SCRIPT_ERRORS then
        // fails the test at once if that handler threw.
        m_scene->onRoot(QStringLiteral("detectKeyboard(%1, %2)").arg(isDown ? "true" : "false").arg(usbCode));
        NO_SCRIPT_ERRORS(*m_scene);
    }

    // False when the scene does not settle. Every caller either QVERIFYs it or turns it into a
    // value that cannot match.
    bool waitIdle() { return m_scene->waitIdle(); }

    // The profile's sixteen codes, as the page reads them on initUI.
    void storeCodes(const QList<Code> &codes)
    {
        // The matrix takes one flat list, here 64 values for sixteen codes.
        QVariantList flat;
        for (const Code &code : codes)
            for (int value : code)
                flat << value;
        view().ui_12H_SetKeyMatrix(flat);
        // Waits for the write to reach the virtual mouse before its records are cleared.
        QVERIFY(waitIdle());
        // Clearing here means later checks see only the reports caused by the test's own steps.
        // The page reads the codes only on initUI, so callers run initUI afterwards.
        m_scene->device.clearRecords();
    }

    QString addMacro(int slot, int count)
    {
        // Each call creates a file with a fresh name and returns it. A test can therefore add
        // several macros and tell them apart.
        const QString name = view().createMacroIni().toString();
        view().saveMacroIni(name, {QStringLiteral("A    [Down]"), QStringLiteral("A      [Up]")});
        // The config pair is {slot, count}, and slot -1 means no slot is held. Freed macros read
        // back as {-1, 1}.
        view().setMacroIniConfig(name, {slot, count});
        return name;
    }

    QVariantList config(const QString &name) { return view().loadMacroIniConfig(name); }

    // Stored button codes of a profile other than the one shown.
    void storeOtherProfile(int profile, const QMap<int, Code> &codes)
    {
        // Writes the keydefine_J2 entries of a profile that is not shown. Together with the shown
        // profile's codes, they decide which macro slots are taken.
        QSettings &stored = view().profiles().profile(profile);
        for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
            QVariantList values;
            for (int value : it.value())
                values << value;
            stored.setValue(QStringLiteral("keydefine_J2/%1").arg(it.key()), values);
        }
        // Syncs so that the page's next initUI or slot search reads these values. init removes the
        // group again for every profile from index 1.
        stored.sync();
    }

    QList<int> uploadedSlots()
    {
        // Returns {-1} on a timeout, so a comparison with an empty list or a slot list fails
        // instead of passing.
        if (!waitIdle())
            return {-1};
        QList<int> found;
        for (const QByteArray &report : m_scene->device.commandReports())
            if (uchar(report.at(1)) == 0x13)
                found << uchar(report.at(2));
        return found;
    }

    QByteArray applied()
    {
        // Applying sends the whole matrix. The stored entries are then read back as device block
        // 0x12, index 1.
        page(QStringLiteral("pageApply()"));
        if (!waitIdle())
            return {};
        return m_scene->device.block(0x12, 1);
    }

    // Chooses the button whose entry the page edits. In these tests, buttons 0 to 5 map to entries
    // 0 to 5, button 7 to entry 14 and button 8 to entry 15.
    void selectButton(int index) { on(QStringLiteral("_menu_matrix"), QStringLiteral("choose(%1)").arg(index)); }
    void chooseAction(int index) { on(QStringLiteral("_menu1"), QStringLiteral("choose(%1)").arg(index)); }

    int macroIndex(const QString &name)
    {
        // Gives -1 when no macro in the page's list has that name.
        return page(QStringLiteral("macroFiles.findIndex(f => f.name === '%1')").arg(name)).toInt();
    }
    void chooseMacro(const QString &name)
    {
        // Refreshes the list first, so macros that addMacro created after initUI can be offered
        // and found by index.
        on(QStringLiteral("menuMacroFile"), QStringLiteral("requestToUpdateList()"));
        on(QStringLiteral("menuMacroFile"), QStringLiteral("choose(%1)").arg(macroIndex(name)));
    }

private slots:
    void initTestCase()
    {
        // Must come before the scene is built, so that the relative macro folder resolves inside
        // the temporary directory.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_scene = std::make_unique<Scene>(m_dir.path());
        QVERIFY(item(QStringLiteral("pageKeydefine")));
        // The page starts on button 3, and init selects it again after each initUI.
        QCOMPARE(on(QStringLiteral("_menu_matrix"), QStringLiteral("curIndex")).toInt(), 3);  // "KEY ４"
    }

    void cleanup()
    {
        // Takes the errors and leaves the list empty, so script errors from one test are reported
        // there and do not fail the next one.
        const QStringList errors = std::exchange(m_scene->errors, {});
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }

    void init()
    {
        // Removes every macro file, so slot and count checks see only the macros this test adds.
        QDir(QStringLiteral("modules/macro")).removeRecursively();
        for (int profile = 1; profile < ProfileStore::profileCount; ++profile)
            view().profiles().profile(profile).remove(QStringLiteral("keydefine_J2"));
        m_scene->dialogs.warnings.clear();
        // Stores and reads the reset codes before each test, so no entry changed by an earlier
        // test survives.
        storeCodes(resetCodes);
        page(QStringLiteral("initUI()"));
        selectButton(3);
    }

    void showingACode_data()
    {
        QTest::addColumn<Code>("code");
        QTest::addColumn<int>("action");
        // Each probe part names an item and an expression evaluated in its scope. Their texts are
        // joined with commas and compared with expected.
        QTest::addColumn<QString>("probe");  // "object|expression", several joined by ";"
        QTest::addColumn<QString>("expected");

        QTest::newRow("key") << Code{0, 0, 0x04, 0} << 0 << "keyInput|tmpKeycodeUSB" << "4";
        QTest::newRow("combination without modifier")
            << Code{0, 0, 0x04, 0x05} << 3 << "menuModifier|curIndex;comboKey2|tmpKeycodeUSB" << "0,5";
        QTest::newRow("combination R Alt") << Code{0, 0x40, 0x06, 0} << 3 << "menuModifier|curIndex" << "7";
        QTest::newRow("all zero") << Code{0, 0, 0, 0} << 3 << "comboKey1|tmpKeycodeUSB" << "0";
        QTest::newRow("button 5") << Code{0x01, 0, 0xf4, 0} << 1 << "menuMouse|curIndex" << "4";
        QTest::newRow("triple click") << Code{0x0a, 0xf0, 0x21, 3} << 1 << "menuMouse|curIndex" << "5";
        QTest::newRow("DPI switch") << Code{0x07, 0, 3, 0} << 1 << "menuMouse|curIndex" << "6";
        QTest::newRow("scroll down") << Code{0x04, 0, 2, 0} << 1 << "menuMouse|curIndex" << "8";
        QTest::newRow("mail") << Code{0x03, 0, 0x8a, 1} << 2 << "menuMedia|curIndex" << "8";
        // A media code the menu does not list leaves the media menu with no selection.
        QTest::newRow("unlisted media") << Code{0x03, 0, 0x99, 0} << 2 << "menuMedia|curIndex" << "-1";
        // The third value, 0, is below 10. The fire speed still shows index 7, and the shot count
        // shows 7.
        QTest::newRow("fire interval below 10")
            << Code{0x0a, 0xf1, 0, 7} << 5 << "menuFireMouse|curIndex;fireSpeed|curIndex;fireShots|value"
            << "1,7,7";
        QTest::newRow("fire on a key")
            << Code{0x0a, 0x04, 0x69, 0xff} << 5
            << "menuFireMouse|curIndex;fireKey|tmpKeycodeUSB;fireSpeed|curIndex;fireShots|value"
            << "-1,4,4,255";
        QTest::newRow("lighting switch") << Code{0x0b, 0, 0, 0} << 6 << "pageKeydefine|selectedEntry" << "3";
        // Entry 8's reset code placed in entry 3 selects no action, yet the page still reports
        // entry 3 as selected.
        QTest::newRow("entry 8's reset value") << Code{0x05, 0, 3, 0} << -1 << "pageKeydefine|selectedEntry" << "3";
    }

    void showingACode()
    {
        QFETCH(Code, code);
        QFETCH(int, action);
        QFETCH(QString, probe);
        QFETCH(QString, expected);

        QList<Code> codes = resetCodes;
        // Entry 3 is the one button 3 shows, and init selects button 3.
        codes[3] = code;
        storeCodes(codes);
        // Re-reading after the store is needed, because the page took its codes on the earlier
        // initUI.
        page(QStringLiteral("initUI()"));
        QCOMPARE(on(QStringLiteral("_menu1"), QStringLiteral("curIndex")).toInt(), action);
        QStringList values;
        for (const QString &part : probe.split(';')) {
            const QStringList where = part.split('|');
            values << text(where[0], where[1]);
        }
        QCOMPARE(values.join(','), expected);
    }

    void showingAMacroFindsItsFile()
    {
        addMacro(-1, 1);
        // The first macro holds no slot, so the page has to match by slot and not take the first
        // file.
        const QString placed = addMacro(4, 7);
        QList<Code> codes = resetCodes;
        codes[14] = macroCode(2, 4);
        storeCodes(codes);
        page(QStringLiteral("initUI()"));
        // Button 7 shows entry 14, which holds macroCode(2, 4). This should bring up the macro in
        // slot 4 with play mode 2 and its count of 7.
        selectButton(7);
        QCOMPARE(on(QStringLiteral("_menu1"), QStringLiteral("curIndex")).toInt(), 4);
        QCOMPARE(page(QStringLiteral("chosenMacroName()")).toString(), placed);
        QCOMPARE(page(QStringLiteral("playMode")).toInt(), 2);
        QCOMPARE(on(QStringLiteral("macroCount"), QStringLiteral("value")).toInt(), 7);
    }

    void choosingWritesCodesAndApplyKeepsHiddenEntries()
    {
        QList<Code> codes = resetCodes;
        // Entries 7, 8, 12 and 13 are not touched below. Apply must write them back unchanged,
        // even though the page never edits them.
        codes[7] = {0x03, 0, 0xe2, 0};
        codes[8] = {0x0a, 0xf2, 0x50, 9};
        codes[12] = {0x00, 0x02, 0x04, 0x05};
        codes[13] = macroCode(1, 11);
        storeCodes(codes);
        page(QStringLiteral("initUI()"));

        selectButton(0);  // key A, captured anywhere on the desktop
        chooseAction(0);
        on(QStringLiteral("keyInput"), QStringLiteral("isArmed = true"));
        keyEvent(true, 0x04);
        // A press of usage code 0x04 fills the button with {0, 0, 0x04, 0}.
        codes[0] = {0, 0, 0x04, 0};

        selectButton(1);  // a key without a name keeps the button as it was
        chooseAction(0);
        on(QStringLiteral("keyInput"), QStringLiteral("isArmed = true"));
        // A release of a code with no name disarms the field, but entry 1 keeps its reset code.
        keyEvent(false, 0x31);
        QVERIFY(!on(QStringLiteral("keyInput"), QStringLiteral("isArmed")).toBool());

        selectButton(2);  // L Ctrl + C
        chooseAction(3);
        on(QStringLiteral("menuModifier"), QStringLiteral("choose(1)"));
        on(QStringLiteral("comboKey1"), QStringLiteral("isArmed = true"));
        keyEvent(true, 0x06);
        codes[2] = {0, 0x01, 0x06, 0};

        selectButton(3);  // right button, speed step 5, 20 shots
        chooseAction(5);
        // A release before any fire source is chosen writes nothing, as the next check shows.
        on(QStringLiteral("fireSpeed"), QStringLiteral("release(-1)"));  // no source yet: nothing written
        QCOMPARE(text(QStringLiteral("pageKeydefine"), QStringLiteral("keyCodes[3]")), QStringLiteral("1,0,244,0"));
        on(QStringLiteral("menuFireMouse"), QStringLiteral("choose(1)"));
        on(QStringLiteral("fireSpeed"), QStringLiteral("setCurIndex(5); sliderClicked(5)"));
        on(QStringLiteral("fireShots"), QStringLiteral("inputComplete(20)"));
        // The speed step and the shot count end up in the third and fourth values.
        codes[3] = {0x0a, 0xf1, 0x50, 20};

        selectButton(4);
        chooseAction(2);
        on(QStringLiteral("menuMedia"), QStringLiteral("choose(17)"));
        codes[4] = {0x03, 0, 0x2a, 2};

        selectButton(5);
        chooseAction(1);
        on(QStringLiteral("menuMouse"), QStringLiteral("choose(5)"));
        codes[5] = {0x0a, 0xf0, 0x21, 3};

        selectButton(8);
        chooseAction(6);
        codes[15] = {0x0b, 0, 0, 0};

        // Scroll swap is sent along with apply. It shows in the last command report and as bit
        // 0x40 in byte 2 of device value 0x03.
        on(QStringLiteral("_ScrollSwap_CHK"), QStringLiteral("isSelect = true"));
        QCOMPARE(applied().toHex(), bytes(codes).toHex());
        QCOMPARE(m_scene->device.commandReports().last(), hex("0012014008000000a4"));
        QVERIFY(m_scene->device.values(0x03).at(2) & 0x40);
        // No macro was chosen, so apply uploads no macro.
        QVERIFY(uploadedSlots().isEmpty());
    }

    void assigningAMacroTakesTheLowestFreeSlot()
    {
        QList<Code> codes = resetCodes;
        // Entries 0 and 10 hold slots 0 and 2.
        codes[0] = macroCode(0, 0);
        codes[10] = macroCode(0, 2);  // an entry the page does not offer still holds its slot
        storeCodes(codes);
        const QString first = addMacro(0, 1);
        const QString second = addMacro(-1, 1);
        // Its config claims slot 1, but no entry uses it, so slot 1 counts as free.
        const QString stale = addMacro(1, 6);  // assigned once, never applied
        page(QStringLiteral("initUI()"));

        chooseAction(4);
        chooseMacro(second);
        // The lowest free slot is 1, which shows as 2 in the report. The stale macro loses its
        // claim and reads {-1, 1}.
        QCOMPARE(uploadedSlots(), QList<int>({2}));
        QCOMPARE(config(second), QVariantList({1, 1}));
        QCOMPARE(config(stale), QVariantList({-1, 1}));

        // A new count and a new mode each upload the slot again, so three reports to slot 1 are
        // recorded in all. The first macro keeps slot 0.
        on(QStringLiteral("macroCount"), QStringLiteral("inputComplete(3)"));
        page(QStringLiteral("chooseMode(1)"));
        QCOMPARE(uploadedSlots(), QList<int>({2, 2, 2}));
        QCOMPARE(config(second), QVariantList({1, 3}));
        QCOMPARE(config(first), QVariantList({0, 1}));

        codes[3] = macroCode(1, 1);
        QCOMPARE(applied().toHex(), bytes(codes).toHex());
        // Slot 1 holds the press and release of A with the count of 3 set above.
        QCOMPARE(m_scene->device.block(0x13, 2).toHex(), encodedA(3).toHex());
    }

    // P02's KEY 5 plays the first macro from slot 0; P01 is on show.
    void macroSlotsAreSharedByAllProfiles()
    {
        const QString first = addMacro(0, 1);
        const QString second = addMacro(-1, 1);
        // Profile 1's entry 4 uses slot 0, so the new macro gets slot 1 even though the shown
        // profile leaves slot 0 unused.
        storeOtherProfile(1, {{4, macroCode(0, 0)}});
        page(QStringLiteral("initUI()"));

        selectButton(4);
        chooseAction(4);
        chooseMacro(second);
        QCOMPARE(uploadedSlots(), QList<int>({2}));
        QCOMPARE(config(second), QVariantList({1, 1}));
        QCOMPARE(config(first), QVariantList({0, 1}));

        on(QStringLiteral("btnKeyReset"), QStringLiteral("clicked()"));
        // A key reset on button 4 frees the macro that only this button used.
        QCOMPARE(config(second), QVariantList({-1, 1}));
        on(QStringLiteral("btnAllReset"), QStringLiteral("clicked()"));
        // All reset leaves slot 0 with the first macro, because the other profile still plays it,
        // and it raises no warning.
        QCOMPARE(config(first), QVariantList({0, 1}));
        QVERIFY(m_scene->dialogs.warnings.isEmpty());
    }

    void aThirteenthMacroIsRefusedAndChangesNothing()
    {
        QList<Code> codes = resetCodes;
        QMap<int, Code> elsewhere;
        // The shown profile takes the odd slots in entries 1, 3, …, 11. Profile 6 takes the even
        // slots in entries 0, 2, …, 10, so all 12 slots are in use.
        for (int slot = 0; slot < 12; ++slot) {
            if (slot % 2)
                codes[slot] = macroCode(0, slot);
            else
                elsewhere.insert(slot, macroCode(1, slot));
        }
        storeOtherProfile(6, elsewhere);
        storeCodes(codes);
        const QString extra = addMacro(-1, 1);
        const QString placed = addMacro(3, 2);
        page(QStringLiteral("initUI()"));

        selectButton(7);
        chooseAction(4);
        chooseMacro(extra);
        // A refused choice uploads nothing and leaves both configs as they were. It shows one
        // warning that mentions 12.
        QVERIFY(uploadedSlots().isEmpty());
        QCOMPARE(config(extra), QVariantList({-1, 1}));
        QCOMPARE(config(placed), QVariantList({3, 2}));
        QCOMPARE(m_scene->dialogs.warnings.size(), 1);
        QVERIFY2(m_scene->dialogs.warnings.first().contains(QLatin1String("12")), qPrintable(m_scene->dialogs.warnings.first()));
        // Button 7's entry 14 keeps its reset code, so the page still shows it as a mouse
        // function.
        QCOMPARE(on(QStringLiteral("_menu1"), QStringLiteral("curIndex")).toInt(), 1);  // still a mouse function
        QCOMPARE(applied().toHex(), bytes(codes).toHex());
    }

    void clearingAMacroFreesItsSlotOnceNoButtonUsesIt()
    {
        const QString shared = addMacro(0, 4);
        QList<Code> codes = resetCodes;
        codes[0] = macroCode(0, 0);
        // Two entries share slot 0 with different modes.
        codes[1] = macroCode(2, 0);
        storeCodes(codes);
        page(QStringLiteral("initUI()"));

        selectButton(0);
        chooseAction(0);
        // Moving entry 0 to a key action zeroes it. The slot stays assigned, because entry 1 still
        // plays it.
        QCOMPARE(text(QStringLiteral("pageKeydefine"), QStringLiteral("keyCodes[0]")), QStringLiteral("0,0,0,0"));
        QCOMPARE(config(shared), QVariantList({0, 4}));

        selectButton(1);
        on(QStringLiteral("btnKeyReset"), QStringLiteral("clicked()"));
        // Once the last user is reset, the slot is freed and the count returns to 1.
        QCOMPARE(config(shared), QVariantList({-1, 1}));
        QCOMPARE(on(QStringLiteral("menuMouse"), QStringLiteral("curIndex")).toInt(), 1);  // RIGHT
        // No reset here reaches the mouse until apply, so no command report is recorded.
        QVERIFY(m_scene->device.commandReports().isEmpty());
    }

    void allResetRestoresEveryEntryAndFreesTheSlots()
    {
        const QString placed = addMacro(0, 3);
        const QString hidden = addMacro(6, 2);
        const QString unplaced = addMacro(-1, 5);
        QList<Code> codes = resetCodes;
        codes[0] = macroCode(0, 0);
        // Entry 9 is a hidden entry, yet its slot is freed by all reset too.
        codes[9] = macroCode(0, 6);
        codes[12] = {0, 0x10, 0x04, 0};
        storeCodes(codes);
        page(QStringLiteral("initUI()"));

        on(QStringLiteral("btnAllReset"), QStringLiteral("clicked()"));
        QCOMPARE(config(placed), QVariantList({-1, 1}));
        QCOMPARE(config(hidden), QVariantList({-1, 1}));
        // The macro without a slot keeps its count of 5. Only the freed macros drop back to 1.
        QCOMPARE(config(unplaced), QVariantList({-1, 5}));
        QCOMPARE(on(QStringLiteral("_menu1"), QStringLiteral("curIndex")).toInt(), 1);
        QVERIFY(waitIdle());
        QVERIFY(uploadedSlots().isEmpty());
        // Clears the reset's records, so applied() reads only the write made by this apply.
        m_scene->device.clearRecords();
        QCOMPARE(applied().toHex(), bytes(resetCodes).toHex());
    }

    // Destroys the scene while the temporary directory still exists.
    void cleanupTestCase() { m_scene.reset(); }
};

QTEST_MAIN(SceneKeydefineTest)
#include "tst_scene_keydefine.moc"
