// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"

// Four buttons of which one is current; one Tab stop, the arrows choose.
Item {
    id: group
    property var valueForIndex: ["", "", "", ""]
    property int curIndex: 0
    property string accessibleName
    readonly property int buttonWidth: 70
    readonly property int buttonHeight: 28

    signal clicked(int index)

    implicitWidth: row.implicitWidth
    implicitHeight: buttonHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Left || event.key === Qt.Key_Up)
            choose(Math.max(curIndex - 1, 0))
        else if (event.key === Qt.Key_Right || event.key === Qt.Key_Down)
            choose(Math.min(curIndex + 1, 3))
        else
            return
        event.accepted = true
    }

    function setCurIndex(index) {
        curIndex = index
    }

    function getCurIndex() {
        return curIndex
    }

    function choose(index) {
        curIndex = index
        clicked(index)
    }

    Row {
        id: row
        spacing: 6
        Repeater {
            model: 4
            Item {
                id: button
                required property int index
                readonly property bool current: index === group.curIndex
                width: group.buttonWidth
                height: group.buttonHeight
                Accessible.role: Accessible.RadioButton
                Accessible.name: group.valueForIndex[button.index]
                Accessible.checkable: true
                Accessible.checked: button.current
                Accessible.onPressAction: group.choose(button.index)

                Image {
                    anchors.fill: parent
                    source: SceneGlobals.skinImage(mouse.containsMouse ? "common/groupBase_1" : "common/groupBase_0")
                }
                Image {
                    anchors.fill: parent
                    source: SceneGlobals.skinImage("common/groupFiller")
                    visible: button.current
                }
                Text {
                    anchors.centerIn: parent
                    text: group.valueForIndex[button.index]
                    color: button.current || mouse.containsMouse ? SceneGlobals.globalSetting_color
                                                                 : SceneGlobals.globalSetting_color_enable
                    font.family: SceneGlobals.globalSetting_fontFamily
                    font.pixelSize: SceneGlobals.globalSetting_size
                    font.bold: button.current
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: group.choose(button.index)
                }
                FocusFrame {
                    shown: group.activeFocus && button.current
                }
            }
        }
    }
}
