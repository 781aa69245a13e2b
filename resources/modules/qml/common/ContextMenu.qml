pragma ComponentBehavior: Bound
import QtQuick
import "../basic"

// A small menu of string-table entries over what it acts on, named by its
// title. It fades in while open.
Item {
    id: menu
    // String-table indexes of the entries.
    property var labels: []
    property string title
    // The title on a row of its own above the entries, else beside the first.
    property bool titleRow: false
    property bool open: false
    property bool imagesWanted: true

    signal chosen(int index)

    width: 120
    height: menuColumn.height + 12
    opacity: 0
    visible: opacity > 0
    enabled: open

    onOpenChanged: {
        if (open) {
            fadeOut.stop()
            fadeIn.restart()
        } else {
            fadeIn.stop()
            fadeOut.restart()
        }
    }

    BorderImage {
        anchors.fill: parent
        source: menu.imagesWanted ? SceneGlobals.skinImage("common/menuBackground") : ""
        border { left: 8; top: 8; right: 8; bottom: 8 }
    }
    Text {
        visible: !menu.titleRow
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 6
        height: 26
        verticalAlignment: Text.AlignVCenter
        text: menu.title
        color: SceneGlobals.globalSetting_color_disable
        font.family: SceneGlobals.globalSetting_fontFamily
        font.pixelSize: SceneGlobals.globalSetting_size - 1
    }
    Column {
        id: menuColumn
        x: 6
        y: 6
        Text {
            visible: menu.titleRow
            width: menu.width - 12
            height: 22
            leftPadding: 10
            rightPadding: 6
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: menu.title
            color: SceneGlobals.globalSetting_color_disable
            font.family: SceneGlobals.globalSetting_fontFamily
            font.pixelSize: SceneGlobals.globalSetting_size - 1
        }
        Repeater {
            model: menu.labels
            Item {
                id: menuEntry
                required property int modelData
                required property int index
                width: menu.width - 12
                height: 26

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 3
                    color: SceneGlobals.globalSetting_color
                    opacity: entryMouse.containsMouse ? 0.25 : 0
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: SceneGlobals.str(menuEntry.modelData)
                    color: entryMouse.containsMouse ? SceneGlobals.globalSetting_color
                                                    : SceneGlobals.globalSetting_color_enable
                    font.family: SceneGlobals.globalSetting_fontFamily
                    font.pixelSize: SceneGlobals.globalSetting_size
                }
                MouseArea {
                    id: entryMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: menu.chosen(menuEntry.index)
                }
            }
        }
    }

    NumberAnimation {
        id: fadeIn
        target: menu
        property: "opacity"
        to: 1
        duration: SceneGlobals.animation_speed * 1.5
    }
    NumberAnimation {
        id: fadeOut
        target: menu
        property: "opacity"
        to: 0
        duration: SceneGlobals.animation_speed
    }
}
