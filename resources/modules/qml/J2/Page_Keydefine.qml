// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"
import "../common"
import modules

// What each of the mouse's buttons does. Choices change the sixteen codes in
// memory and APPLY sends them all at once; a macro goes into one of the
// mouse's twelve slots as soon as it is put on a button.
Item {
    id: page
    // Images are decoded when the page is first shown, not at start.
    property bool shownOnce: false
    function pageImage(name) {
        return shownOnce ? SceneGlobals.skinImage(name) : ""
    }
    // The sixteen four-byte codes, matrix entry 0 first.
    property var keyCodes: MouseTables.resetCodes.map(code => code.slice())
    // The macro library as last read: { name, slot, count, readable } per
    // file; slot is -1 for a macro that occupies no slot.
    property var macroFiles: []
    property int playMode: 0
    // Kept apart from the key field, which empties itself while armed.
    property int fireSource: 0
    readonly property int selectedEntry: _menu_matrix.curIndex >= 0 ? MouseTables.buttonEntries[_menu_matrix.curIndex] : -1
    readonly property var keyFields: [keyInput, comboKey1, comboKey2, fireKey]

    signal msg_KB(bool isDown, int usbCode)

    width: 700
    height: 470

    // A field left armed on a hidden page would take keys meant elsewhere.
    onVisibleChanged: {
        if (visible)
            shownOnce = true
        else
            disarm()
    }
    onMsg_KB: (isDown, usbCode) => {
        for (const field of keyFields)
            field.detectKeyboard(isDown, usbCode)
    }

    function initUI() {
        reloadMacroFiles()
        _ScrollSwap_CHK.isSelect = ui_View.getScrollPinSwap()
        const codes = []
        for (let entry = 0; entry < MouseTables.matrixEntries; ++entry)
            codes.push(storedCode(entry))
        keyCodes = codes
        showCode()
    }

    // Every text follows the string table.
    function translateStrings(code) {
    }

    function pageApply() {
        loseFocus()
        ui_View.setScrollPinSwap(_ScrollSwap_CHK.isSelect)
        ui_View.ui_12H_SetKeyMatrix(MouseTables.flattenCodes(keyCodes))
    }

    // ALL RESET: every entry, offered or not.
    function pageReset() {
        loseFocus()
        keyCodes = MouseTables.resetCodes.map(code => code.slice())
        refreshSlots()
        showCode()
    }

    function resetSelected() {
        loseFocus()
        if (selectedEntry < 0)
            return
        clearMacro(selectedEntry)
        setCode(selectedEntry, MouseTables.resetCodes[selectedEntry].slice())
        showCode()
    }

    function loseFocus() {
        fireShots.loseFocus()
        macroCount.loseFocus()
    }

    // A profile entry that is missing or short reads as zeros.
    function storedCode(entry) {
        const stored = ui_View.getKeydefine(entry)
        const code = []
        for (let i = 0; i < 4; ++i)
            code.push(i < stored.length ? Number(stored[i]) & 0xff : 0)
        return code
    }

    function setCode(entry, code) {
        const codes = keyCodes.slice()
        codes[entry] = code
        keyCodes = codes
    }

    function isMacro(code) {
        return Number(code[0]) === MouseTables.actionType.macro
    }

    function clearMacro(entry) {
        if (!isMacro(keyCodes[entry]))
            return
        setCode(entry, [0, 0, 0, 0])
        refreshSlots()
    }

    function reloadMacroFiles() {
        const files = []
        for (const fileName of ui_View.getMacroIniNames()) {
            const name = fileName.slice(0, -4)
            const config = ui_View.loadMacroIniConfig(name)
            const readable = config.length >= 2
            files.push({ name: name, readable: readable,
                         slot: readable ? Number(config[0]) : -1, count: readable ? Number(config[1]) : 1 })
        }
        macroFiles = files
    }

    function chosenMacroName() {
        const file = macroFiles[menuMacroFile.curIndex]
        return file === undefined ? "" : file.name
    }

    function refreshMacroList() {
        const name = chosenMacroName()
        reloadMacroFiles()
        menuMacroFile.setCurIndex(macroFiles.findIndex(f => f.name === name))
    }

    // A macro whose slot no button of any profile uses any more gives it up.
    function refreshSlots() {
        ui_View.releaseMacroSlots(keyCodes)
        reloadMacroFiles()
    }

    function validSlot(slot) {
        return slot >= 0 && slot < MouseTables.macroSlots
    }

    // The button keeps its code when the macro cannot be placed.
    function assignMacro() {
        const entry = selectedEntry
        const name = chosenMacroName()
        if (entry < 0 || name === "")
            return
        const others = keyCodes.slice()
        others[entry] = [0, 0, 0, 0]
        const slot = ui_View.claimMacroSlot(name, macroCount.value, others)
        if (slot < 0) {
            showCode()
            return
        }
        setCode(entry, MouseTables.macroCode(playMode, slot))
        refreshSlots()
        menuMacroFile.setCurIndex(macroFiles.findIndex(f => f.name === name))
    }

    function chooseMode(mode) {
        playMode = mode
        assignMacro()
    }

    function disarm() {
        for (const field of keyFields)
            field.isArmed = false
    }

    function clearChoices() {
        disarm()
        for (const field of keyFields)
            field.setKeycodeUSB(0)
        menuMouse.setCurIndex(-1)
        menuMedia.setCurIndex(-1)
        menuModifier.setCurIndex(-1)
        menuFireMouse.setCurIndex(-1)
        fireSource = 0
        fireSpeed.setCurIndex(MouseTables.fireDefaultSpeed)
        fireShots.value = MouseTables.fireDefaultShots
        menuMacroFile.setCurIndex(-1)
        macroCount.value = 1
        playMode = 0
    }

    function showCode() {
        clearChoices()
        if (selectedEntry < 0) {
            _menu1.setCurIndex(-1)
            return
        }
        const shown = MouseTables.menusForCode(keyCodes[selectedEntry])
        _menu1.setCurIndex(shown.action)
        switch (shown.action) {
        case MouseTables.menuKeyboard:
            keyInput.setKeycodeUSB(shown.key)
            break
        case MouseTables.menuCombo:
            menuModifier.setCurIndex(shown.modifier)
            comboKey1.setKeycodeUSB(shown.key)
            comboKey2.setKeycodeUSB(shown.key2)
            break
        case MouseTables.menuMouse:
            menuMouse.setCurIndex(shown.mouse)
            break
        case MouseTables.menuMedia:
            menuMedia.setCurIndex(shown.media)
            break
        case MouseTables.menuFire:
            fireSource = shown.source
            menuFireMouse.setCurIndex(shown.mouseSource)
            fireKey.setKeycodeUSB(shown.mouseSource < 0 ? shown.source : 0)
            fireSpeed.setCurIndex(shown.speed)
            fireShots.value = shown.shots
            break
        case MouseTables.menuMacro: {
            reloadMacroFiles()
            const file = validSlot(shown.slot) ? macroFiles.findIndex(f => f.slot === shown.slot) : -1
            menuMacroFile.setCurIndex(file)
            if (file >= 0)
                macroCount.value = macroFiles[file].count
            playMode = shown.playMode
            break
        }
        }
    }

    function chooseAction(index) {
        const entry = selectedEntry
        clearChoices()
        if (entry < 0)
            return
        clearMacro(entry)
        if (index === MouseTables.menuLed)
            setCode(entry, MouseTables.ledCode())
    }

    function chooseKey() {
        if (keyInput.tmpKeycodeUSB !== 0)
            setCode(selectedEntry, MouseTables.keyCode(keyInput.tmpKeycodeUSB))
    }

    function writeCombo() {
        setCode(selectedEntry, MouseTables.comboCode(Math.max(menuModifier.curIndex, 0),
                                                     comboKey1.tmpKeycodeUSB, comboKey2.tmpKeycodeUSB))
    }

    // Speed and shots wait until the fire key has a source.
    function writeFire() {
        if (fireSource !== 0)
            setCode(selectedEntry, MouseTables.fireCode(fireSource, fireSpeed.curIndex, fireShots.value))
    }

    // One armed field at a time, so that one key lands in one place.
    function armOnly(field) {
        for (const other of keyFields) {
            if (other !== field)
                other.isArmed = false
        }
    }

    component Caption: Text {
        height: 22
        verticalAlignment: Text.AlignVCenter
        color: SceneGlobals.globalSetting_color_enable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
    }

    Model_KeyDefine_J2 {
        id: menus
    }

    Image {
        anchors.fill: parent
        source: page.pageImage("list_center/fnKeydefineBackground")
    }

    // The drawing of the mouse; a click on a numbered dot picks its button.
    Image {
        id: mouseDrawing
        x: 26
        y: 40
        width: 220
        height: 330
        source: page.pageImage("model_ms/model_J2_KeyDefine")

        Repeater {
            model: menus.dotPositions
            Item {
                id: dot
                required property var modelData
                required property int index
                readonly property bool current: index === _menu_matrix.curIndex
                x: modelData[0] - width / 2
                y: modelData[1] - height / 2
                width: 24
                height: 24
                // The list beside the drawing is the way in for the keyboard.
                Accessible.role: Accessible.Button
                Accessible.name: SceneGlobals.strArg(114, MouseTables.buttonLabels[dot.index].slice(-1))
                Accessible.onPressAction: _menu_matrix.choose(dot.index)

                Rectangle {
                    id: marker
                    anchors.centerIn: parent
                    width: dot.current ? 24 : 20
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: SceneGlobals.globalSetting_color
                    visible: dot.current || dotMouse.containsMouse
                    opacity: dot.current ? 1.0 : 0.5
                    SequentialAnimation on opacity {
                        // Only while the page is open: the blinking redraws the whole scene.
                        running: dot.current && marker.visible && SceneGlobals.windowShown
                        loops: Animation.Infinite
                        NumberAnimation { from: 1.0; to: 0.35; duration: 600 }
                        NumberAnimation { from: 0.35; to: 1.0; duration: 600 }
                    }
                }
                MouseArea {
                    id: dotMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        ui_View.playMedia_Index(4)
                        _menu_matrix.choose(dot.index)
                    }
                }
            }
        }
    }

    Heading {
        x: 270
        y: 24
        text: SceneGlobals.str(74)
    }
    // The offered buttons with what each does now.
    Item {
        id: _menu_matrix
        objectName: "_menu_matrix"
        property int curIndex: MouseTables.firstShownButton
        readonly property int rowHeight: 30

        signal listElementClicked(int index)

        x: 270
        y: 50
        // Wide enough for a button's name and its binding side by side.
        width: 192
        height: MouseTables.buttonLabels.length * rowHeight + 12
        activeFocusOnTab: true
        Accessible.role: Accessible.List
        Accessible.name: SceneGlobals.str(74)
        Accessible.focusable: true
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
                return
            event.accepted = true
            const next = curIndex + (event.key === Qt.Key_Up ? -1 : 1)
            if (next >= 0 && next < MouseTables.buttonLabels.length)
                choose(next)
        }

        function setCurIndex(index) {
            curIndex = index
        }

        function getCurIndex() {
            return curIndex
        }

        function choose(index) {
            curIndex = index
            listElementClicked(index)
        }

        onListElementClicked: page.showCode()

        BorderImage {
            anchors.fill: parent
            source: page.pageImage("common/listBackground")
            border { left: 8; top: 8; right: 8; bottom: 8 }
        }
        Column {
            x: 6
            y: 6
            Repeater {
                model: MouseTables.buttonLabels
                Item {
                    id: row
                    required property string modelData
                    required property int index
                    readonly property bool current: index === _menu_matrix.curIndex
                    width: _menu_matrix.width - 12
                    height: _menu_matrix.rowHeight
                    Accessible.role: Accessible.ListItem
                    Accessible.name: label.text
                    Accessible.description: summary.text
                    Accessible.selected: row.current
                    Accessible.onPressAction: _menu_matrix.choose(row.index)

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 1
                        radius: 3
                        color: SceneGlobals.globalSetting_color
                        opacity: rowMouse.containsMouse ? 0.25 : row.current ? 0.15 : 0
                    }
                    Text {
                        id: label
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: SceneGlobals.strArg(114, row.modelData.slice(-1))
                        color: row.current || rowMouse.containsMouse ? SceneGlobals.globalSetting_color
                                                                     : SceneGlobals.globalSetting_color_enable
                        font.family: SceneGlobals.globalSetting_fontFamily
                        font.pixelSize: SceneGlobals.globalSetting_size
                        font.bold: row.current
                    }
                    Text {
                        id: summary
                        // Starts after the button's name, however long it is,
                        // and shrinks before a long binding is cut.
                        anchors.left: label.right
                        anchors.leftMargin: 6
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        elide: Text.ElideRight
                        text: menus.summary(page.keyCodes[MouseTables.buttonEntries[row.index]], page.macroFiles)
                        color: SceneGlobals.globalSetting_color_enable
                        opacity: 0.8
                        font.family: SceneGlobals.globalSetting_fontFamily
                        font.pixelSize: SceneGlobals.globalSetting_size - 1
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            ui_View.playMedia_Index(4)
                            _menu_matrix.choose(row.index)
                        }
                    }
                    FocusFrame {
                        shown: _menu_matrix.activeFocus && row.current
                    }
                }
            }
        }
    }

    Heading {
        x: 476
        y: 24
        text: SceneGlobals.str(45)
    }
    DropdownList {
        id: _menu1
        objectName: "_menu1"
        accessibleName: SceneGlobals.str(45)
        x: 476
        y: 50
        width: 190
        model: menus.actionItems
        onListElementClicked: (index) => page.chooseAction(index)
    }

    Item {
        id: keyboardChoices
        x: 476
        y: 92
        width: 190
        height: 260
        visible: _menu1.curIndex === MouseTables.menuKeyboard

        KeyInput_2 {
            id: keyInput
            objectName: "keyInput"
            width: 190
            onIsArmedChanged: if (isArmed) page.armOnly(keyInput)
            onInputComplete: page.chooseKey()
        }
    }
    Item {
        id: mouseChoices
        x: 476
        y: 92
        width: 190
        height: 260
        visible: _menu1.curIndex === MouseTables.menuMouse

        DropdownList {
            id: menuMouse
            objectName: "menuMouse"
            accessibleName: SceneGlobals.str(47)
            width: 190
            model: menus.mouseItems
            onListElementClicked: (index) => page.setCode(page.selectedEntry, MouseTables.mouseMenu[index].code.slice())
        }
    }
    Item {
        id: mediaChoices
        x: 476
        y: 92
        width: 190
        height: 260
        visible: _menu1.curIndex === MouseTables.menuMedia

        DropdownList {
            id: menuMedia
            objectName: "menuMedia"
            accessibleName: SceneGlobals.str(48)
            width: 190
            model: menus.mediaItems
            onListElementClicked: (index) => page.setCode(page.selectedEntry, MouseTables.mediaCode(index))
        }
    }
    Item {
        id: comboChoices
        x: 476
        y: 92
        width: 190
        height: 260
        visible: _menu1.curIndex === MouseTables.menuCombo

        DropdownList {
            id: menuModifier
            objectName: "menuModifier"
            accessibleName: SceneGlobals.str(49)
            width: 190
            model: menus.modifierItems
            onListElementClicked: page.writeCombo()
        }
        KeyInput_2 {
            id: comboKey1
            objectName: "comboKey1"
            width: 190
            onIsArmedChanged: if (isArmed) page.armOnly(comboKey1)
            y: 34
            onInputComplete: page.writeCombo()
        }
        KeyInput_2 {
            id: comboKey2
            objectName: "comboKey2"
            width: 190
            onIsArmedChanged: if (isArmed) page.armOnly(comboKey2)
            y: 68
            onInputComplete: page.writeCombo()
        }
    }
    Item {
        id: macroChoices
        x: 476
        y: 92
        width: 190
        height: 260
        visible: _menu1.curIndex === MouseTables.menuMacro

        FileListButton {
            id: menuMacroFile
            objectName: "menuMacroFile"
            accessibleName: SceneGlobals.str(44)
            width: 190
            model: page.macroFiles.map(file => ({ textX: file.name }))
            onRequestToUpdateList: page.refreshMacroList()
            onListElementClicked: page.assignMacro()
        }
        Column {
            y: 40
            spacing: 8
            RadioButton {
                index: 0
                isSelect: page.playMode === index
                chkStr: SceneGlobals.str(96)
                onClicked: (mode) => page.chooseMode(mode)
            }
            Row {
                leftPadding: 26
                spacing: 8
                KeyInput {
                    id: macroCount
                    objectName: "macroCount"
                    accessibleName: SceneGlobals.str(97)
                    width: 60
                    minValue: 0
                    maxValue: 65535
                    maxLength: 5
                    value: 1
                    onInputComplete: (count) => {
                        macroCount.value = count
                        page.assignMacro()
                    }
                }
                Caption {
                    text: SceneGlobals.str(97)
                }
            }
            RadioButton {
                index: 1
                isSelect: page.playMode === index
                chkStr: SceneGlobals.str(98)
                onClicked: (mode) => page.chooseMode(mode)
            }
            RadioButton {
                index: 2
                isSelect: page.playMode === index
                chkStr: SceneGlobals.str(99)
                onClicked: (mode) => page.chooseMode(mode)
            }
        }
    }
    Item {
        id: fireChoices
        x: 476
        y: 92
        width: 190
        height: 260
        visible: _menu1.curIndex === MouseTables.menuFire

        DropdownList {
            id: menuFireMouse
            objectName: "menuFireMouse"
            accessibleName: SceneGlobals.str(93) + " " + SceneGlobals.str(47)
            y: 22
            width: 190
            model: menus.fireMouseItems
            onListElementClicked: (index) => {
                page.fireSource = MouseTables.fireMouseSources[index]
                fireKey.setKeycodeUSB(0)
                page.writeFire()
            }
        }
        Caption {
            text: SceneGlobals.str(47)
        }
        Caption {
            y: 56
            text: SceneGlobals.str(46)
        }
        KeyInput_2 {
            id: fireKey
            objectName: "fireKey"
            accessibleName: SceneGlobals.str(93)
            y: 78
            width: 190
            onIsArmedChanged: if (isArmed) page.armOnly(fireKey)
            onInputComplete: {
                if (fireKey.tmpKeycodeUSB === 0)
                    return
                page.fireSource = fireKey.tmpKeycodeUSB
                menuFireMouse.setCurIndex(-1)
                page.writeFire()
            }
        }
        Caption {
            y: 116
            text: SceneGlobals.str(3)
        }
        Slider {
            id: fireSpeed
            objectName: "fireSpeed"
            accessibleName: SceneGlobals.str(3)
            y: 140
            width: 160
            defaultIndex: MouseTables.fireDefaultSpeed
            onSliderClicked: page.writeFire()
        }
        Caption {
            x: 166
            y: 138
            width: 24
            horizontalAlignment: Text.AlignRight
            text: fireSpeed.curIndex
        }
        Row {
            y: 174
            spacing: 8
            KeyInput {
                id: fireShots
                objectName: "fireShots"
                accessibleName: SceneGlobals.str(97)
                width: 60
                minValue: 0
                maxValue: 255
                maxLength: 3
                value: MouseTables.fireDefaultShots
                onInputComplete: (shots) => {
                    fireShots.value = shots
                    page.writeFire()
                }
            }
            Caption {
                text: SceneGlobals.str(97)
            }
        }
    }

    Checkbox {
        id: _ScrollSwap_CHK
        objectName: "_ScrollSwap_CHK"
        x: 42
        y: 416
        chkStr: SceneGlobals.str(108)
    }

    ResetApply {
        resetName: "btnKeyReset"
        applyName: "btnKeyApply"
        imagesWanted: page.shownOnce
        onReset: page.resetSelected()
        onApply: page.pageApply()
    }
}
