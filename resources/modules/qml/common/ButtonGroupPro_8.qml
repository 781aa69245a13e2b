// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"

// Eight value buttons, one of them current. Each has a "▼" mark that opens
// a grid of the values it may take; a button whose value is 0 is off, shows
// "×" and cannot be made current. One Tab stop: Left and Right choose among
// the buttons that are on, Enter, Space or Down opens the grid of the current
// one.
Item {
    id: group
    property var values: [0, 0, 0, 0, 0, 0, 0, 0]
    property var choices: []
    property int curIndex: 0
    // The button whose grid is open, -1 for none.
    property int menuIndex: -1
    readonly property int buttonWidth: 70
    readonly property int buttonHeight: 28
    readonly property int spacing: 8
    property string accessibleName

    signal clicked(int index)
    signal valueChanged(int index, int value)

    implicitWidth: 8 * buttonWidth + 7 * spacing
    implicitHeight: buttonHeight
    z: menuIndex >= 0 ? 100 : 0
    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            event.accepted = true
            const step = event.key === Qt.Key_Left ? -1 : 1
            for (let i = curIndex + step; i >= 0 && i < 8; i += step) {
                if (values[i] !== 0) {
                    choose(i)
                    break
                }
            }
        } else if (SceneGlobals.isActivation(event) || event.key === Qt.Key_Down) {
            event.accepted = true
            toggleMenu(curIndex)
        }
    }

    function setValues(list) {
        values = list.slice(0, 8)
    }

    function getValues() {
        return values.slice()
    }

    function setCurIndex(index) {
        curIndex = index
    }

    function getCurIndex() {
        return curIndex
    }

    function valueText(value) {
        return value === 0 ? "×" : String(value)
    }

    function choose(index) {
        if (values[index] === 0)
            return
        curIndex = index
        clicked(index)
    }

    function toggleMenu(index) {
        menuIndex = menuIndex === index ? -1 : index
    }

    function closeMenu() {
        menuIndex = -1
        forceActiveFocus(Qt.PopupFocusReason)
    }

    function chooseValue(index, value) {
        const next = values.slice()
        next[index] = value
        values = next
        menuIndex = -1
        valueChanged(index, value)
    }

    onMenuIndexChanged: menuIndex >= 0 ? grid.open() : grid.close()

    Row {
        spacing: group.spacing
        Repeater {
            model: 8
            Item {
                id: button
                required property int index
                readonly property int value: group.values[index] === undefined ? 0 : group.values[index]
                readonly property bool current: index === group.curIndex && value !== 0
                width: group.buttonWidth
                height: group.buttonHeight
                Accessible.role: Accessible.RadioButton
                Accessible.name: group.valueText(button.value)
                Accessible.checkable: true
                Accessible.checked: button.current
                Accessible.onPressAction: group.choose(button.index)

                Image {
                    anchors.fill: parent
                    source: SceneGlobals.skinImage(mouse.containsMouse && button.value !== 0 || markMouse.containsMouse
                                                  ? "common/groupBase_1" : "common/groupBase_0")
                }
                Image {
                    anchors.fill: parent
                    source: SceneGlobals.skinImage("common/groupFiller")
                    visible: button.current
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.horizontalCenterOffset: -7
                    text: group.valueText(button.value)
                    color: button.value === 0 ? SceneGlobals.globalSetting_color_disable
                           : button.current || mouse.containsMouse ? SceneGlobals.globalSetting_color
                           : SceneGlobals.globalSetting_color_enable
                    font.family: SceneGlobals.globalSetting_fontFamily
                    font.pixelSize: button.value === 0 ? SceneGlobals.globalSetting_size + 3 : SceneGlobals.globalSetting_size
                    font.bold: button.current
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    anchors.rightMargin: mark.width
                    hoverEnabled: true
                    cursorShape: button.value !== 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: group.choose(button.index)
                }
                Item {
                    id: mark
                    anchors.right: parent.right
                    width: 18
                    height: parent.height

                    Rectangle {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1
                        height: parent.height - 10
                        color: SceneGlobals.globalSetting_color_enable
                        opacity: 0.35
                    }
                    Text {
                        anchors.centerIn: parent
                        text: "▼"
                        color: markMouse.containsMouse || group.menuIndex === button.index
                               ? SceneGlobals.globalSetting_color : SceneGlobals.globalSetting_color_enable
                        font.pixelSize: 8
                    }
                    MouseArea {
                        id: markMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: group.toggleMenu(button.index)
                    }
                }
                FocusFrame {
                    shown: group.activeFocus && button.current
                }
            }
        }
    }

    ButtonGroupPro_8_Menu {
        id: grid
        objectName: "choiceGrid"
        choices: group.choices
        currentValue: group.menuIndex >= 0 ? group.values[group.menuIndex] : -1
        x: Math.max(0, Math.min(group.menuIndex * (group.buttonWidth + group.spacing), group.width - width))
        y: group.buttonHeight + 4
        onChoiceClicked: (value) => {
            group.chooseValue(group.menuIndex, value)
            group.forceActiveFocus(Qt.PopupFocusReason)
        }
        onDismissed: group.closeMenu()
    }
}
