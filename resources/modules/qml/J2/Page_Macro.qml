// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import "../basic"
import "../common"
import modules

// The macro library and the actions of the selected macro: recording from the
// keys captured on the whole desktop, and editing. Every change of the
// actions is saved at once; the save uploads a macro that sits in a device
// slot again, so the mouse never plays an outdated copy.
Item {
    id: page
    // Images are decoded when the page is first shown, not at start.
    property bool shownOnce: false
    function pageImage(name) {
        return shownOnce ? SceneGlobals.skinImage(name) : ""
    }

    // An action line is its value followed by one of these ten-character commands.
    readonly property string downCommand: "    [Down]"
    readonly property string upCommand: "      [Up]"
    readonly property string delayCommand: "   [Delay]"

    function commandLabel(command) {
        return SceneGlobals.str(command === downCommand ? 118 : command === upCommand ? 119 : 120)
    }
    readonly property int commandLength: 10

    // Library names without their file suffix.
    property var macroNames: []
    property int selectedMacro: -1
    readonly property string selectedName: selectedMacro >= 0 ? macroNames[selectedMacro] : ""
    property int actionIndex: -1
    property bool isRecordStart: false
    // Without desktop-wide capture only keys typed into this window arrive.
    property bool recordsOwnWindow: false
    // One action line, or empty; a copied line stays after a paste, a cut one does not.
    property string scrapbook: ""
    property bool scrapbookFromCopy: false
    property int delayValue: 1000
    // The library entry the context menu acts on.
    property int menuMacro: -1
    property bool isMenuOpen: false
    readonly property var menuLabels: [84, 85, 78]
    readonly property var mouseButtons: MouseTables.mouseMenu.filter(entry => entry.code[0] === MouseTables.actionType.mouse)

    signal msg_KB(bool isDown, int usbCode)

    width: 700
    height: 470

    onMsg_KB: (isDown, usbCode) => {
        keyField.detectKeyboard(isDown, usbCode)
        if (isRecordStart)
            recordKey(isDown, usbCode)
    }

    // Keys typed while another page is open must not end up in the macro.
    onVisibleChanged: {
        if (visible) {
            shownOnce = true
            return
        }
        closeMenu()
        stopRecord()
    }

    function initUI() {
        refreshMacroList()
        reloadActions()
    }

    // Every text follows the string table.
    function translateStrings(code) {
    }

    // Macros belong to no profile and are saved as they change: "ALL RESET"
    // and "ALL SAVE" leave them alone.
    function pageApply() {
    }

    function pageReset() {
    }

    function splitLine(line) {
        const text = String(line)
        return { value: text.slice(0, -commandLength), command: text.slice(-commandLength) }
    }

    function actionLine(index) {
        const action = actionModel.get(index)
        return action.value + action.command
    }

    function actionLines() {
        const lines = []
        for (let i = 0; i < actionModel.count; ++i)
            lines.push(actionLine(i))
        return lines
    }

    function showActions(lines) {
        actionModel.clear()
        for (let i = 0; i < lines.length; ++i)
            actionModel.append(splitLine(lines[i]))
        actionIndex = -1
    }

    function reloadActions() {
        showActions(selectedMacro >= 0 ? ui_View.loadMacroIni(selectedName) : [])
    }

    // What is shown must never claim to be saved when it is not.
    function saveActions() {
        if (!ui_View.saveMacroIni(selectedName, actionLines()))
            showActions([])
    }

    // ---- Library ----

    function refreshMacroList() {
        const kept = selectedName
        const names = []
        const files = ui_View.getMacroIniNames()
        for (let i = 0; i < files.length; ++i)
            names.push(String(files[i]).slice(0, -4))
        setMacroNames(names, kept === "" ? -1 : names.indexOf(kept))
    }

    function setMacroNames(names, selection) {
        selectedMacro = -1
        macroNames = names
        showMacro(selection)
    }

    function showMacro(index) {
        selectedMacro = index
        macroList.lvItems.currentIndex = index
        if (index >= 0)
            macroList.lvItems.positionViewAtIndex(index, ListView.Contain)
    }

    function selectMacro(index) {
        if (isRecordStart)
            return
        showMacro(index)
        reloadActions()
    }

    function addMacro() {
        if (isRecordStart)
            return
        const name = String(ui_View.createMacroIni())
        if (name === "")
            return
        setMacroNames(macroNames.concat([name]), macroNames.length)
        reloadActions()
    }

    function deleteMacro() {
        if (isRecordStart || selectedMacro < 0 || !ui_View.deleteMacroIni(selectedName))
            return
        const names = macroNames.slice()
        names.splice(selectedMacro, 1)
        setMacroNames(names, -1)
        reloadActions()
    }

    function openMenu(index) {
        const row = macroList.lvItems.itemAtIndex(index)
        if (!row)
            return
        const at = row.mapToItem(page, row.width - 16, row.height / 2)
        menuMacro = index
        contextMenu.x = Math.min(at.x, page.width - contextMenu.width - 4)
        contextMenu.y = Math.min(Math.max(at.y - 17, 4), page.height - contextMenu.height - 4)
        isMenuOpen = true
    }

    function closeMenu() {
        if (!isMenuOpen)
            return
        isMenuOpen = false
    }

    function menuAction(entry) {
        closeMenu()
        const name = macroNames[menuMacro]
        if (entry === 0) {
            ui_View.loadMacroIniFromFile(name)
            if (menuMacro === selectedMacro)
                reloadActions()
        } else if (entry === 1) {
            ui_View.saveMacroIniToFile(name)
        }
    }

    // ---- Recording ----

    function startRecord() {
        if (selectedMacro < 0 || isRecordStart)
            return
        recordsOwnWindow = !ui_View.recordsWholeDesktop()
        showActions([])
        isRecordStart = true
    }

    // A recording that caught nothing leaves the macro as it was.
    function stopRecord() {
        if (!isRecordStart)
            return
        isRecordStart = false
        if (actionModel.count === 0)
            reloadActions()
        else
            saveActions()
    }

    // Pauses are not recorded: the user adds the ones the macro needs.
    function recordKey(isDown, usbCode) {
        const name = MouseTables.keyName(usbCode)
        if (name === "")
            return
        actionModel.append({ value: name, command: isDown ? downCommand : upCommand })
        actionView.positionViewAtEnd()
    }

    // ---- Editing ----

    // A click on the selected action lets new actions go to the end again.
    function selectAction(index) {
        actionIndex = index === actionIndex ? -1 : index
    }

    // Before the selected action, which stays selected, or at the end.
    function insertActions(actions) {
        if (selectedMacro < 0)
            return
        const at = actionIndex >= 0 ? actionIndex : actionModel.count
        for (let i = 0; i < actions.length; ++i)
            actionModel.insert(at + i, actions[i])
        if (actionIndex >= 0)
            actionIndex += actions.length
        actionView.positionViewAtIndex(at + actions.length - 1, ListView.Contain)
        saveActions()
    }

    function removeSelectedAction() {
        actionModel.remove(actionIndex)
        actionIndex = Math.min(actionIndex, actionModel.count - 1)
        saveActions()
    }

    function deleteAction() {
        if (actionIndex >= 0)
            removeSelectedAction()
    }

    function cutAction() {
        if (actionIndex < 0)
            return
        scrapbook = actionLine(actionIndex)
        scrapbookFromCopy = false
        removeSelectedAction()
    }

    function copyAction() {
        if (actionIndex < 0)
            return
        scrapbook = actionLine(actionIndex)
        scrapbookFromCopy = true
        saveActions()
    }

    function pasteAction() {
        if (scrapbook === "" || selectedMacro < 0)
            return
        insertActions([splitLine(scrapbook)])
        if (!scrapbookFromCopy)
            scrapbook = ""
    }

    function pressAndRelease(name) {
        insertActions([{ value: name, command: downCommand }, { value: name, command: upCommand }])
    }

    function addKey() {
        const name = MouseTables.keyName(keyField.tmpKeycodeUSB)
        if (name !== "")
            pressAndRelease(name)
    }

    function addMouseButton() {
        const entry = page.mouseButtons[mouseList.getCurIndex()]
        if (entry !== undefined)
            pressAndRelease(MouseTables.mouseButtonName(entry.code[2]))
    }

    function addDelay() {
        delayField.loseFocus()
        insertActions([{ value: String(delayValue), command: delayCommand }])
    }

    component IconButton: Button_2state {
        required property string icon
        width: 30
        height: 30
        source0: SceneGlobals.skinImage("common/" + icon + "_0")
        source1: SceneGlobals.skinImage("common/" + icon + "_1")
    }

    // An editing tool: its icon with the string-table label beside it.
    component ToolButton: Item {
        id: tool
        required property string icon
        required property int label
        signal clicked
        width: 176
        height: 30

        IconButton {
            id: toolIcon
            icon: tool.icon
            accessibleName: SceneGlobals.str(tool.label)
            onClicked: tool.clicked()
        }
        Text {
            anchors.left: toolIcon.right
            anchors.leftMargin: 6
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: SceneGlobals.str(tool.label)
            color: !tool.enabled ? SceneGlobals.globalSetting_color_disable
                                 : toolIcon.hovered ? SceneGlobals.globalSetting_color : SceneGlobals.globalSetting_color_enable
            font.family: SceneGlobals.globalSetting_fontFamily
            font.pixelSize: SceneGlobals.globalSetting_size
        }
    }

    ListModel {
        id: actionModel
    }

    Image {
        anchors.fill: parent
        source: page.pageImage("list_center/fnMacroBackground")
    }

    // ---- Library column ----

    Heading {
        x: 30
        y: 24
        text: SceneGlobals.str(44)
    }
    IconButton {
        objectName: "btnMacroAdd"
        accessibleName: SceneGlobals.str(44) + " +"
        icon: "add"
        x: 30 + 170 - 2 * width - 6
        y: 19
        enabled: !page.isRecordStart
        onClicked: page.addMacro()
    }
    IconButton {
        objectName: "btnMacroDelete"
        accessibleName: SceneGlobals.str(80) + " " + SceneGlobals.str(44)
        icon: "delete"
        x: 30 + 170 - width
        y: 19
        enabled: !page.isRecordStart && page.selectedMacro >= 0
        onClicked: page.deleteMacro()
    }
    FileList {
        id: macroList
        objectName: "macroList"
        accessibleName: SceneGlobals.str(44)
        x: 30
        y: 56
        width: 170
        height: 384
        model: page.macroNames
        enabled: !page.isRecordStart
        opacity: enabled ? 1.0 : 0.5
        onListElementClicked: (index) => page.selectMacro(index)
        onListElementRightBtnClicked: (index) => {
            contextMenu.returnFocus = macroList.activeFocus ? macroList : null
            page.openMenu(index)
        }
    }

    // ---- Action column ----

    Heading {
        id: actionHeading
        x: 222
        y: 24
        text: SceneGlobals.str(45)
    }
    Rectangle {
        id: recordingMark
        anchors.left: actionHeading.right
        anchors.leftMargin: 10
        anchors.verticalCenter: actionHeading.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: "#FFFF3030"
        visible: page.isRecordStart
        SequentialAnimation on opacity {
            running: recordingMark.visible && SceneGlobals.windowShown
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
        }
    }
    IconButton {
        objectName: "btnRecord"
        accessibleName: SceneGlobals.str(44) + " ●"
        icon: "record"
        x: 222 + 250 - 2 * width - 6
        y: 19
        enabled: page.selectedMacro >= 0 && !page.isRecordStart
        onClicked: page.startRecord()
    }
    IconButton {
        objectName: "btnStop"
        accessibleName: SceneGlobals.str(58)
        icon: "stop"
        x: 222 + 250 - width
        y: 19
        enabled: page.isRecordStart
        onClicked: page.stopRecord()
    }
    Text {
        objectName: "recordingScope"
        x: 222
        y: 444
        width: 250
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight
        visible: page.isRecordStart && page.recordsOwnWindow
        text: SceneGlobals.str(134)
        color: "#FFFF3030"
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
    }
    // One Tab stop; the arrows select an action, Delete removes it.
    Item {
        id: actionBox
        objectName: "actionBox"
        x: 222
        y: 56
        width: 250
        height: 384
        activeFocusOnTab: true
        Accessible.role: Accessible.List
        Accessible.name: SceneGlobals.str(45)
        Accessible.focusable: true
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                event.accepted = true
                if (actionModel.count === 0)
                    return
                const next = page.actionIndex < 0 ? 0 : page.actionIndex + (event.key === Qt.Key_Up ? -1 : 1)
                page.actionIndex = Math.min(Math.max(next, 0), actionModel.count - 1)
                actionView.positionViewAtIndex(page.actionIndex, ListView.Contain)
            } else if (event.key === Qt.Key_Delete && !page.isRecordStart) {
                event.accepted = true
                page.deleteAction()
            }
        }

        BorderImage {
            anchors.fill: parent
            source: page.pageImage("common/listBackground")
            border { left: 8; top: 8; right: 8; bottom: 8 }
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "transparent"
            border.width: 1
            border.color: "#FFFF3030"
            visible: page.isRecordStart
            opacity: recordingMark.opacity
        }
        ListView {
            id: actionView
            objectName: "actionList"
            readonly property int rowHeight: 22
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: actionModel
            delegate: Item {
                id: actionRow
                required property int index
                required property string value
                required property string command
                readonly property bool selected: index === page.actionIndex
                width: actionView.width
                height: actionView.rowHeight
                Accessible.role: Accessible.ListItem
                Accessible.name: actionRow.value + " " + commandText.text
                Accessible.selected: actionRow.selected

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 3
                    color: SceneGlobals.globalSetting_color
                    opacity: actionRow.selected ? 0.3 : rowMouse.containsMouse ? 0.15 : 0
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.right: commandText.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: actionRow.value
                    color: actionRow.selected ? SceneGlobals.globalSetting_color : SceneGlobals.globalSetting_color_enable
                    font.family: SceneGlobals.globalSetting_fontFamily
                    font.pixelSize: SceneGlobals.globalSetting_size
                }
                Text {
                    id: commandText
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 70
                    horizontalAlignment: Text.AlignRight
                    // The stored words stay English; the list shows the language's.
                    text: page.commandLabel(actionRow.command)
                    color: actionRow.command === page.delayCommand ? SceneGlobals.globalSetting_color
                                                                   : SceneGlobals.globalSetting_color_enable
                    opacity: actionRow.command === page.upCommand ? 0.7 : 1.0
                    font.family: SceneGlobals.globalSetting_fontFamily
                    font.pixelSize: SceneGlobals.globalSetting_size
                }
                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: page.selectAction(actionRow.index)
                }
            }
        }
        // A click below the last action clears the selection.
        MouseArea {
            x: actionView.x
            y: actionView.y + Math.min(actionModel.count * actionView.rowHeight, actionView.height)
            width: actionView.width
            height: actionView.y + actionView.height - y
            onClicked: page.actionIndex = -1
        }
        FocusFrame {}
    }

    // ---- Insert and edit column ----

    Heading {
        x: 494
        y: 24
        text: SceneGlobals.str(46)
    }
    KeyInput_2 {
        id: keyField
        objectName: "keyField"
        accessibleName: SceneGlobals.str(46)
        x: 494
        y: 50
        width: 138
    }
    IconButton {
        objectName: "btnAddKey"
        accessibleName: SceneGlobals.str(46) + " +"
        icon: "add"
        x: 494 + 176 - width
        y: 48
        enabled: page.selectedMacro >= 0 && MouseTables.keyName(keyField.tmpKeycodeUSB) !== ""
        onClicked: page.addKey()
    }

    Heading {
        x: 494
        y: 96
        text: SceneGlobals.str(47)
    }
    DropdownList {
        id: mouseList
        objectName: "mouseButtonList"
        accessibleName: SceneGlobals.str(47)
        x: 494
        y: 122
        width: 138
        defaultIndex: 0
        model: page.mouseButtons.map(entry => ({ textX: SceneGlobals.str(entry.label) }))
    }
    IconButton {
        objectName: "btnAddMouse"
        accessibleName: SceneGlobals.str(47) + " +"
        icon: "add"
        x: 494 + 176 - width
        y: 120
        enabled: page.selectedMacro >= 0 && mouseList.curIndex >= 0
        onClicked: page.addMouseButton()
    }

    Heading {
        x: 494
        y: 168
        text: SceneGlobals.str(115)
    }
    KeyInput {
        id: delayField
        objectName: "delayField"
        accessibleName: SceneGlobals.str(115)
        x: 494
        y: 194
        width: 80
        height: 26
        value: page.delayValue
        minValue: 10
        maxValue: 65535
        maxLength: 5
        onInputComplete: (value) => page.delayValue = value
    }
    Text {
        anchors.left: delayField.right
        anchors.leftMargin: 8
        anchors.verticalCenter: delayField.verticalCenter
        text: SceneGlobals.str(122)
        color: SceneGlobals.globalSetting_color_enable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
    }
    IconButton {
        objectName: "btnAddDelay"
        accessibleName: SceneGlobals.str(115) + " +"
        icon: "add"
        x: 494 + 176 - width
        y: 192
        enabled: page.selectedMacro >= 0
        onClicked: page.addDelay()
    }

    Rectangle {
        x: 494
        y: 244
        width: 176
        height: 1
        color: SceneGlobals.globalSetting_color_disable
        opacity: 0.4
    }
    // One tool a row: the labels have the column's width in every language.
    Column {
        x: 494
        y: 256
        spacing: 6
        ToolButton {
            objectName: "btnActionDelete"
            icon: "solid-delete"
            label: 80
            enabled: page.actionIndex >= 0
            onClicked: page.deleteAction()
        }
        ToolButton {
            objectName: "btnActionCut"
            icon: "solid-cut"
            label: 81
            enabled: page.actionIndex >= 0
            onClicked: page.cutAction()
        }
        ToolButton {
            objectName: "btnActionCopy"
            icon: "solid-copy"
            label: 83
            enabled: page.actionIndex >= 0
            onClicked: page.copyAction()
        }
        ToolButton {
            objectName: "btnActionPaste"
            icon: "solid-paste"
            label: 82
            enabled: page.scrapbook !== "" && page.selectedMacro >= 0
            onClicked: page.pasteAction()
        }
    }
    // The clipboard's line, so that a paste holds no surprise.
    Item {
        x: 494
        y: 404
        width: 176
        height: 24
        visible: page.scrapbook !== ""

        Rectangle {
            anchors.fill: parent
            radius: 3
            color: "transparent"
            border.width: 1
            border.color: SceneGlobals.globalSetting_color_disable
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.right: scrapCommand.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: page.splitLine(page.scrapbook).value
            color: SceneGlobals.globalSetting_color_enable
            font.family: SceneGlobals.globalSetting_fontFamily
            font.pixelSize: SceneGlobals.globalSetting_size
        }
        Text {
            id: scrapCommand
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            // In the language's words, as in the action list.
            text: page.commandLabel(page.splitLine(page.scrapbook).command)
            color: SceneGlobals.globalSetting_color_enable
            font.family: SceneGlobals.globalSetting_fontFamily
            font.pixelSize: SceneGlobals.globalSetting_size
        }
    }


    // ---- Context menu of a library entry ----

    MouseArea {
        anchors.fill: parent
        visible: page.isMenuOpen
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: page.closeMenu()
    }
    ContextMenu {
        id: contextMenu
        objectName: "macroContextMenu"
        imagesWanted: page.shownOnce
        title: page.menuMacro >= 0 ? page.macroNames[page.menuMacro] : ""
        titleRow: true
        labels: page.menuLabels
        open: page.isMenuOpen
        onChosen: (index) => page.menuAction(index)
        onDismissed: page.closeMenu()
    }
}
