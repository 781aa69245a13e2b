// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"

// A small menu of string-table entries over what it acts on, named by its
// title. It fades in while open. It takes the keyboard focus while open and
// keeps it (arrows, Enter or Space, Escape) until it closes, and then hands it
// back to the item that had it.
Item {
    id: menu
    // String-table indexes of the entries.
    property var labels: []
    property string title
    // The title on a row of its own above the entries, else beside the first.
    property bool titleRow: false
    property bool open: false
    property bool imagesWanted: true
    property int highlightIndex: 0
    property Item returnFocus: null

    signal chosen(int index)
    signal dismissed

    width: 120
    height: menuColumn.height + 12
    opacity: 0
    visible: opacity > 0
    enabled: open
    Accessible.role: Accessible.PopupMenu
    Accessible.name: title !== "" ? title : SceneGlobals.str(1)

    onOpenChanged: {
        if (open) {
            fadeOut.stop()
            fadeIn.restart()
            highlightIndex = 0
            forceActiveFocus(Qt.PopupFocusReason)
        } else {
            fadeIn.stop()
            fadeOut.restart()
            if (activeFocus && returnFocus)
                returnFocus.forceActiveFocus(Qt.PopupFocusReason)
        }
    }

    Keys.onPressed: (event) => {
        event.accepted = true
        if (event.key === Qt.Key_Up)
            highlightIndex = Math.max(highlightIndex - 1, 0)
        else if (event.key === Qt.Key_Down)
            highlightIndex = Math.min(highlightIndex + 1, labels.length - 1)
        else if (event.key === Qt.Key_Escape)
            dismissed()
        else if (SceneGlobals.isActivation(event))
            chosen(highlightIndex)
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
                Accessible.role: Accessible.MenuItem
                Accessible.name: SceneGlobals.str(menuEntry.modelData)
                Accessible.onPressAction: menu.chosen(menuEntry.index)

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 3
                    color: SceneGlobals.globalSetting_color
                    opacity: entryMouse.containsMouse ? 0.25 : 0
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 3
                    color: "transparent"
                    border.width: 2
                    border.color: SceneGlobals.skinAccent
                    visible: menu.activeFocus && menuEntry.index === menu.highlightIndex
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
