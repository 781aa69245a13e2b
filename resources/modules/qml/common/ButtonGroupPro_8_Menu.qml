// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"

// The grid of values offered for one button of a ButtonGroupPro_8. While
// open it has the keyboard focus: the arrows move, Enter or Space chooses,
// Escape closes.
Item {
    id: menu
    property var choices: []
    property int currentValue: -1
    property int columns: 3
    property bool isOpen: false
    property int highlightIndex: 0
    readonly property int cellWidth: 56
    readonly property int cellHeight: 24

    signal choiceClicked(int value)
    signal dismissed

    width: columns * cellWidth + 12
    height: Math.ceil(choices.length / columns) * cellHeight + 12
    visible: isOpen
    opacity: 0

    function open() {
        isOpen = true
        highlightIndex = Math.max(choices.indexOf(currentValue), 0)
        fadeIn.restart()
        forceActiveFocus(Qt.PopupFocusReason)
    }

    function moveHighlight(step) {
        const next = highlightIndex + step
        if (next >= 0 && next < choices.length)
            highlightIndex = next
    }

    Accessible.role: Accessible.PopupMenu
    Accessible.name: SceneGlobals.str(104)
    Keys.onPressed: (event) => {
        event.accepted = true
        if (event.key === Qt.Key_Left)
            moveHighlight(-1)
        else if (event.key === Qt.Key_Right)
            moveHighlight(1)
        else if (event.key === Qt.Key_Up)
            moveHighlight(-columns)
        else if (event.key === Qt.Key_Down)
            moveHighlight(columns)
        else if (event.key === Qt.Key_Escape)
            dismissed()
        else if (SceneGlobals.isActivation(event))
            choiceClicked(choices[highlightIndex])
    }

    function close() {
        fadeIn.stop()
        isOpen = false
        opacity = 0
    }

    NumberAnimation {
        id: fadeIn
        target: menu
        property: "opacity"
        from: 0
        to: 1
        duration: SceneGlobals.animation_speed * 1.5
    }

    // Clicks between the cells stay in the menu.
    MouseArea {
        anchors.fill: parent
    }
    BorderImage {
        anchors.fill: parent
        source: SceneGlobals.skinImage("common/menuBackground")
        border { left: 8; top: 8; right: 8; bottom: 8 }
    }
    Grid {
        x: 6
        y: 6
        columns: menu.columns
        Repeater {
            model: menu.choices
            Item {
                id: cell
                required property int modelData
                required property int index
                width: menu.cellWidth
                height: menu.cellHeight
                Accessible.role: Accessible.MenuItem
                Accessible.name: cell.modelData === 0 ? SceneGlobals.str(32) : String(cell.modelData)
                Accessible.onPressAction: menu.choiceClicked(cell.modelData)

                Rectangle {
                    anchors.fill: parent
                    radius: 3
                    color: "transparent"
                    border.width: 2
                    border.color: SceneGlobals.skinAccent
                    visible: menu.activeFocus && cell.index === menu.highlightIndex
                }

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 3
                    color: SceneGlobals.globalSetting_color
                    opacity: cellMouse.containsMouse ? 0.3 : cell.modelData === menu.currentValue ? 0.15 : 0
                }
                Text {
                    anchors.centerIn: parent
                    text: cell.modelData === 0 ? "×" : String(cell.modelData)
                    color: cell.modelData === menu.currentValue || cellMouse.containsMouse
                           ? SceneGlobals.globalSetting_color : SceneGlobals.globalSetting_color_enable
                    font.family: SceneGlobals.globalSetting_fontFamily
                    font.pixelSize: SceneGlobals.globalSetting_size
                    font.bold: cell.modelData === menu.currentValue
                }
                MouseArea {
                    id: cellMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: menu.choiceClicked(cell.modelData)
                }
            }
        }
    }
}
