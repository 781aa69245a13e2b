pragma ComponentBehavior: Bound
import QtQuick
import "../basic"

// Four buttons of which one is current.
Item {
    id: group
    property var valueForIndex: ["", "", "", ""]
    property int curIndex: 0
    readonly property int buttonWidth: 70
    readonly property int buttonHeight: 28

    signal clicked(int index)

    implicitWidth: row.implicitWidth
    implicitHeight: buttonHeight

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
            }
        }
    }
}
