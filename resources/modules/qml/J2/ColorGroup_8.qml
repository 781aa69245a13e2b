// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"
import "../common"

// Eight colour slots, one of them current, edited with the palette or the
// R, G, B fields. Selecting a slot only shows it; clicked() reports a change
// of the current slot's colour.
Item {
    id: colorGroup
    property var colors: [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0],
                          [0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]
    property int curIndex: 0
    readonly property var currentColor: colors[curIndex]

    signal clicked(int index)

    implicitWidth: palette.width + 14 + Math.max(slots.width, fields.width)
    implicitHeight: palette.height

    function setCurIndex(index) {
        curIndex = index
    }

    function getCurIndex() {
        return curIndex
    }

    function setColors(list24) {
        const next = []
        for (let i = 0; i < 8; ++i)
            next.push([Number(list24[3 * i]), Number(list24[3 * i + 1]), Number(list24[3 * i + 2])])
        colors = next
    }

    function getColors() {
        const list24 = []
        for (let i = 0; i < 8; ++i)
            list24.push(colors[i][0], colors[i][1], colors[i][2])
        return list24
    }

    function setCurrentColor(r, g, b) {
        const old = colors[curIndex]
        if (old[0] === r && old[1] === g && old[2] === b)
            return
        const next = colors.slice()
        next[curIndex] = [r, g, b]
        colors = next
        clicked(curIndex)
    }

    function setChannel(channel, value) {
        const rgb = currentColor.slice()
        rgb[channel] = value
        setCurrentColor(rgb[0], rgb[1], rgb[2])
    }

    function loseFocus() {
        red.loseFocus()
        green.loseFocus()
        blue.loseFocus()
    }

    ColorPalette {
        id: palette
        width: 110
        height: 110
        onColorPicked: (r, g, b) => colorGroup.setCurrentColor(r, g, b)
    }
    // One Tab stop; the arrows pick the slot.
    Grid {
        id: slots
        anchors.left: palette.right
        anchors.leftMargin: 14
        columns: 4
        spacing: 8
        activeFocusOnTab: true
        Accessible.role: Accessible.Grouping
        Accessible.name: SceneGlobals.str(76)
        Accessible.focusable: true
        Keys.onPressed: (event) => {
            const step = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1
                       : event.key === Qt.Key_Up ? -slots.columns : event.key === Qt.Key_Down ? slots.columns : 0
            if (step === 0)
                return
            event.accepted = true
            const next = colorGroup.curIndex + step
            if (next >= 0 && next < 8)
                colorGroup.setCurIndex(next)
        }
        Repeater {
            model: 8
            Rectangle {
                id: slot
                required property int index
                readonly property var rgb: colorGroup.colors[index]
                width: 30
                height: 30
                Accessible.role: Accessible.RadioButton
                Accessible.name: SceneGlobals.str(35) + " " + (slot.index + 1)
                Accessible.description: String(slot.rgb)
                Accessible.checkable: true
                Accessible.checked: slot.index === colorGroup.curIndex
                Accessible.onPressAction: colorGroup.setCurIndex(slot.index)
                radius: 4
                color: Qt.rgba(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, 1)
                border.width: index === colorGroup.curIndex ? 2 : 1
                border.color: index === colorGroup.curIndex ? SceneGlobals.globalSetting_color
                                                           : slotMouse.containsMouse ? SceneGlobals.globalSetting_color_enable
                                                                                     : "#60FFFFFF"
                MouseArea {
                    id: slotMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: colorGroup.setCurIndex(slot.index)
                }
                FocusFrame {
                    shown: slots.activeFocus && slot.index === colorGroup.curIndex
                }
            }
        }
    }
    Row {
        id: fields
        anchors.left: slots.left
        anchors.bottom: palette.bottom
        spacing: 4

        ChannelLabel { text: "R" }
        KeyInput {
            id: red
            width: 38
            accessibleName: SceneGlobals.str(35) + " R"
            value: colorGroup.currentColor[0]
            onInputComplete: (value) => colorGroup.setChannel(0, value)
        }
        ChannelLabel { text: "G"; leftPadding: 10 }
        KeyInput {
            id: green
            width: 38
            accessibleName: SceneGlobals.str(35) + " G"
            value: colorGroup.currentColor[1]
            onInputComplete: (value) => colorGroup.setChannel(1, value)
        }
        ChannelLabel { text: "B"; leftPadding: 10 }
        KeyInput {
            id: blue
            width: 38
            accessibleName: SceneGlobals.str(35) + " B"
            value: colorGroup.currentColor[2]
            onInputComplete: (value) => colorGroup.setChannel(2, value)
        }
    }

    component ChannelLabel: Text {
        height: 22
        verticalAlignment: Text.AlignVCenter
        color: SceneGlobals.globalSetting_color
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size
        font.bold: true
    }
}
