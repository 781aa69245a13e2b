// SPDX-License-Identifier: GPL-2.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import "../basic"

// A scrolling list with a current item. Items are texts or { textX: "label" }.
// One Tab stop: the arrows pick an item, the Menu key or Shift+F10 asks for
// the current item's menu as a right click does.
Item {
    id: fileList
    property var model: []
    property alias lvItems: items
    property string accessibleName
    readonly property int rowHeight: 22

    signal listElementClicked(int index)
    signal listElementRightBtnClicked(int index)

    implicitWidth: 170
    implicitHeight: 200
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: accessibleName
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        const count = items.count
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            event.accepted = true
            if (count === 0)
                return
            const next = items.currentIndex < 0 ? 0
                       : Math.min(Math.max(items.currentIndex + (event.key === Qt.Key_Up ? -1 : 1), 0), count - 1)
            items.currentIndex = next
            items.positionViewAtIndex(next, ListView.Contain)
            listElementClicked(next)
        } else if (SceneGlobals.isMenuKey(event) && items.currentIndex >= 0) {
            event.accepted = true
            listElementRightBtnClicked(items.currentIndex)
        }
    }

    function itemText(item) {
        return typeof item === "object" && item !== null ? item.textX : String(item)
    }

    BorderImage {
        anchors.fill: parent
        source: SceneGlobals.skinImage("common/listBackground")
        border { left: 8; top: 8; right: 8; bottom: 8 }
    }
    ListView {
        id: items
        anchors.fill: parent
        anchors.margins: 4
        clip: true
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        model: fileList.model
        delegate: Item {
            id: row
            required property var modelData
            required property int index
            width: items.width
            height: fileList.rowHeight
            Accessible.role: Accessible.ListItem
            Accessible.name: fileList.itemText(row.modelData)
            Accessible.selected: row.index === items.currentIndex

            Rectangle {
                anchors.fill: parent
                anchors.margins: 1
                radius: 3
                color: SceneGlobals.globalSetting_color
                opacity: row.index === items.currentIndex ? 0.3 : rowMouse.containsMouse ? 0.15 : 0
            }
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: fileList.itemText(row.modelData)
                color: row.index === items.currentIndex ? SceneGlobals.globalSetting_color
                                                        : SceneGlobals.globalSetting_color_enable
                font.family: SceneGlobals.globalSetting_fontFamily
                font.pixelSize: SceneGlobals.globalSetting_size
            }
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: (mouse) => {
                    if (mouse.button === Qt.RightButton) {
                        fileList.listElementRightBtnClicked(row.index)
                    } else {
                        items.currentIndex = row.index
                        fileList.listElementClicked(row.index)
                    }
                }
            }
        }
    }
    FocusFrame {}
}
